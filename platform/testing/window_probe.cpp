// The tests' view inside windows, answered from the layer's own handles.
// Keeps nothing.
#include "window_probe.h"

#include "qt/icon.h"
#include "qt/window.h"

HWND WindowOfWidget(const QWidget* widget) {
  return FindWindowOfWidget(widget);
}

std::vector<HWND> ControlsOf(HWND dialog) {
  return dialog ? dialog->Children : std::vector<HWND>{};
}

WNDPROC ProcedureOf(HWND window) {
  return window ? window->Procedure : nullptr;
}

bool InModalRun(HWND dialog) {
  return dialog && dialog->ModalLoop;
}

int CountOpenWindows() {
  return CountLiveWindows();
}

QString WidgetText(LPCSTR text) {
  return FromAnsi(text);
}

QPixmap IconPicture(HICON icon) {
  return IconPixmap(icon);
}
