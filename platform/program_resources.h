// The program's own resources: the embedded "blokka.rc", parsed once on first use.
// A script that does not parse gives an empty set, so every lookup then fails.
#pragma once

#include "dialog_template.h"
#include "win_types.h"

const ResourceScript& ProgramResources();

// A name as the USER calls take it: text, or MAKEINTRESOURCE(number).
ResourceName ToResourceName(LPCSTR name);
