// What a window handle holds: its Qt widget, class, id, style, children and dialog state.
// A handle is a child object of its widget, so it lives exactly as long as the widget.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "dialog_units.h"
#include "win_types.h"

class QEventLoop;

struct HWND__ : QObject {
  QPointer<QWidget> Widget;
  HWND Parent = nullptr;  // a control's dialog; a dialog's owner
  int Id = 0;
  std::string ClassName;
  WNDPROC Procedure = nullptr;
  DWORD Style = 0;
  bool Destroyed = false;
  QString Text;  // the window text as set, where the widget shows it transformed

  // Dialogs only.
  std::vector<HWND> Children;  // controls in template order
  DLGPROC DialogProcedure = nullptr;
  void* DialogData = nullptr;
  DialogBaseUnits BaseUnits;
  bool Ended = false;
  int Result = 0;
  QEventLoop* ModalLoop = nullptr;

  HWND__(QWidget* widget, HWND parent, int id, std::string className, WNDPROC procedure,
         DWORD style);
  ~HWND__() override;
};

// The handle of widget itself, or null when it has none.
HWND FindWindowOfWidget(const QWidget* widget);
// The handle of widget or of its nearest ancestor that has one.
HWND FindEnclosingWindow(const QWidget* widget);
// The dialog a window belongs to: itself for a dialog, its parent for a control.
HWND DialogOf(HWND window);

// The one place that sends WM_COMMAND notifications to a dialog; control may be null.
void SendCommand(HWND dialog, int id, HWND control, WORD code);
// A control's notification to its dialog.
void NotifyParent(HWND control, WORD code);
// An edit field's text changed: EN_UPDATE, then EN_CHANGE, unless a handler destroyed it.
void NotifyTextChanged(HWND edit);

// 8-bit program text is UTF-8. A byte outside any well-formed sequence (a name from a disk
// written in another encoding) becomes the lone surrogate STRAY_BYTE_BASE + byte, which no
// well-formed text holds and which Qt draws as a replacement mark; written back, it is that
// byte again, so a name shown in a window still opens.
constexpr char16_t STRAY_BYTE_BASE = 0xDC00;
QString FromAnsi(LPCSTR text);
// The bytes of text, of whole characters only while they fit in limit bytes.
std::string ToAnsi(const QString& text, std::size_t limit = std::string::npos);
// The count of bytes ToAnsi gives for text.
int AnsiLength(const QString& text);
// Copies the bytes of as many whole characters as fit in size - 1 bytes, and a NUL; returns
// the number of bytes copied.
int CopyAnsi(const QString& text, LPSTR buffer, int size);

// The count of windows created and not yet destroyed.
int CountLiveWindows();
