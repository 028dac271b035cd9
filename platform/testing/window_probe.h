// What the tests of the layer, of libbwcc and of the program look at inside a window that no
// program call shows: its widget's handle, its controls, its procedure, its modal run.
// Keeps nothing; every answer is read from the window at the time of the call.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

#include "win_types.h"

class QWidget;

// The handle of a widget that is itself a window of the layer; null for any other widget.
HWND WindowOfWidget(const QWidget* widget);
// The controls of a dialog in template order.
std::vector<HWND> ControlsOf(HWND dialog);
// The procedure that the window's class gave it.
WNDPROC ProcedureOf(HWND window);
// Whether the dialog runs modally now, inside DialogBoxParam.
bool InModalRun(HWND dialog);
// The count of windows created and not yet destroyed.
int CountOpenWindows();
// How a widget shows program text, stray bytes as the layer carries them.
QString WidgetText(LPCSTR text);
// The picture of an icon handle.
QPixmap IconPicture(HICON icon);
