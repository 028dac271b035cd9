// How keyboard events become messages offered to the dialog keyboard interface, and which
// hook they are offered to: the application's, or that of the innermost modal run.
#pragma once

#include "own_calls.h"
#include "win_user.h"

// A modal run offers keyboard messages to its own hook while it lasts; a null hook (a message
// box) offers them to nothing. Runs nest; Pop ends the innermost.
void PushModalHook(MessageHook hook, void* context);
void PopModalHook();

// Installs the translation of Qt key events into messages, once.
void InstallKeyTranslator();
