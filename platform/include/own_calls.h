// The layer's own calls, which the Windows API never had: what the program and a control
// library need from a port that runs on Qt. Everything else they call is the imitation.
#pragma once

#include <functional>

#include "win_types.h"

class QWidget;

// The handle of the program's one module; resource calls take it.
HINSTANCE GetModuleInstance();

// The program's message pre-processing: each keyboard message for one of its windows is first
// offered to hook (outside modal runs, which offer it to their own dialog), and is consumed
// when hook returns TRUE. A null hook offers nothing.
using MessageHook = BOOL (*)(MSG* message, void* context);
void SetMessageHook(MessageHook hook, void* context);
// Runs the message loop until PostQuitMessage; returns the code given to it. A quit posted
// while no loop runs ends the next loop at once.
int RunMessageLoop();

// One pointer per dialog window for its dialog procedure; null until set.
void SetDialogData(HWND dialog, void* data);
void* GetDialogData(HWND dialog);

// The Qt widget that shows window, for a library that draws it; null when window is none.
QWidget* GetWindowWidget(HWND window);

// Runs work on a second thread while the message loop goes on: the windows are repainted and
// answer the window system, and calls posted with PostToWindowThread run. Every user input to
// the program's windows (keys, clicks, the wheel, drops) is discarded meanwhile. Returns TRUE
// once work has returned; FALSE as soon as the user asks to close window, work still running.
// The thread owns work until work returns; whatever work refers to is the caller's to keep
// alive as long as work may run.
BOOL RunBesideMessageLoop(HWND window, std::function<void()> work);

// From any thread: call runs on the message loop's thread, after the calls posted before it.
void PostToWindowThread(std::function<void()> call);
