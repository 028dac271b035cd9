// The program's own resources: the embedded "blokka.rc" with the embedded headers it includes.
// Parsed once on first use; a script that does not parse gives an empty set, so lookups fail.
#pragma once

#include "dialog_template.h"
#include "win_types.h"

const ResourceScript& ProgramResources();

// A name as the USER calls take it: text, or MAKEINTRESOURCE(number).
ResourceName ToResourceName(LPCSTR name);
