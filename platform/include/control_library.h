// The calls through which a control library adds window classes and draws their windows with Qt.
// Keeps nothing itself: a class and its factory live in the one class registry of window_class.h.
#pragma once

#include "dialog_template.h"
#include "own_calls.h"
#include "widget_text.h"
#include "win_types.h"
#include "window_class.h"

class QPixmap;
class QWidget;

// Makes the widget of one control, a child of dialog, from its template row. The dialog
// builder gives it its geometry, handle, visibility and enabled state afterwards.
using ControlFactory = QWidget* (*)(const ControlTemplate& control, QWidget* dialog);

// Registers a control class as RegisterClass does, with the factory that makes the widget of
// each of its controls; FALSE, registering nothing, where RegisterClass would fail or when
// factory is null.
BOOL RegisterControlClass(const WNDCLASS* windowClass, ControlFactory factory);
// The factory registered with a class; null for an unknown class and for one registered
// without a factory, such as a dialog class. Names match without regard to ASCII case.
ControlFactory GetClassFactory(LPCSTR className);

// The processing that a window procedure passes on what it does not handle itself: it keeps
// the window text of WM_SETTEXT and answers WM_GETTEXT and WM_GETTEXTLENGTH from it, starting
// from the control's template text; every other message returns 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window that widget shows; null for a widget that shows none, or whose window is being
// destroyed, so that a widget's last signals notify nobody.
HWND FindWindowOfWidget(const QWidget* widget);
// A control's notification to its dialog: WM_COMMAND, packed as win_messages.h says, sent
// before the call returns; nothing when the control or its dialog is gone.
void NotifyParent(HWND control, WORD code);
// The picture of an icon that LoadIcon gave, for a control that shows one.
QPixmap IconPixmap(HICON icon);
