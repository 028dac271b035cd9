// TDialog: a dialog object made from a template name or number: modeless (Create) or modal
// (Execute, usually through TModule::ExecDialog), with the default Ok and Cancel handling.
#pragma once

#include <string>

#include "windows_object.h"

class TDialog : public TWindowsObject {
 public:
  TDialog(TWindowsObject* parent, LPCSTR templateName, TModule* module = nullptr);
  TDialog(TWindowsObject* parent, int templateNumber, TModule* module = nullptr);
  // Destroys the window if it still exists.
  ~TDialog() override;

  BOOL IsModal = FALSE;

  // The built-in dialog class; a derived class with a class of its own answers its name.
  LPCSTR GetClassName() override;
  // The dialog class's attributes: redrawn on resizing, DefDlgProc with DLGWINDOWEXTRA bytes,
  // the arrow cursor, the window colour as background, no icon, no menu.
  void GetWindowClass(WNDCLASS& windowClass) override;
  // Modeless: registers the class and creates the window through the module's
  // CreateDialogFunction; FALSE (with Status set) on failure.
  BOOL Create() override;
  // Modal, through the module's DialogBoxFunction: returns the result the dialog ends with,
  // or -1 (with Status set) when its window cannot be created.
  virtual int Execute();

  // The handlers for controls 1 and 2 when the response table binds none. Ok ends the dialog
  // with IDOK; Cancel with IDCANCEL, and a modeless dialog is destroyed and deleted at once.
  virtual void Ok(RTMessage message);
  virtual void Cancel(RTMessage message);
  virtual BOOL CanClose() { return TRUE; }
  // WM_DROPFILES, for a window that accepts dropped files (DragAcceptFiles); the message's
  // WParam is the HDROP. The dialog ignores a drop unless a derived class takes it.
  virtual void HandleDropFiles(RTMessage) {}
  // Ends a modal dialog with result, or destroys a modeless one and deletes this object.
  void ShutDownWindow(int result);

  LPCSTR TemplateName() const;

 private:
  static BOOL DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void HandleDestroy();

  std::string Name;
  int Number = -1;
};
