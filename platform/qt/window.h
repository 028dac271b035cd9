// What a window handle holds: its Qt widget, class, id, style, children and dialog state.
// A handle is a child object of its widget, so it lives exactly as long as the widget.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "control_library.h"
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

// The handle of widget or of its nearest ancestor that has one.
HWND FindEnclosingWindow(const QWidget* widget);
// The dialog a window belongs to: itself for a dialog, its parent for a control.
HWND DialogOf(HWND window);

// The one place that sends WM_COMMAND notifications to a dialog; control may be null.
void SendCommand(HWND dialog, int id, HWND control, WORD code);

// The count of windows created and not yet destroyed.
int CountLiveWindows();
