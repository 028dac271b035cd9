// TDialog: creation from templates, the dialog procedure that ties the window to this object,
// and the default Ok and Cancel handling.
#include "owl/dialog.h"

#include "owl/application.h"
#include "own_calls.h"
#include "win_messages.h"
#include "win_user.h"

// Name is used by TemplateName only while Number is negative; a null template name is kept as an
// empty string.
TDialog::TDialog(TWindowsObject* parent, LPCSTR templateName, TModule* module)
    : TWindowsObject(parent, module), Name(templateName ? templateName : "") {}

TDialog::TDialog(TWindowsObject* parent, int templateNumber, TModule* module)
    : TWindowsObject(parent, module), Number(templateNumber) {}

// HandleDestroy clears HWindow and drops the application's pointers to this object first. The
// dialog data is cleared before DestroyWindow, so the WM_DESTROY that follows finds no object and
// DialogProcedure returns FALSE without calling back into an object being destroyed.
TDialog::~TDialog() {
  if (HWindow) {
    HWND window = HWindow;
    HandleDestroy();
    SetDialogData(window, nullptr);
    DestroyWindow(window);
  }
}

LPCSTR TDialog::TemplateName() const {
  // A number of 0 or more is passed in the pointer itself, as MAKEINTRESOURCE(32512) for template
  // 32512; otherwise the name's text is used.
  return Number >= 0 ? MAKEINTRESOURCE(static_cast<WORD>(Number)) : Name.c_str();
}

LPCSTR TDialog::GetClassName() {
  return DIALOG_CLASS_NAME;
}

void TDialog::GetWindowClass(WNDCLASS& windowClass) {
  // Register names the class afterwards, with GetClassName.
  windowClass = DefaultDialogClass(nullptr, DefDlgProc);
  windowClass.hInstance = Module ? Module->hInstance : nullptr;
}

// An existing nonzero Status stops creation before any window exists. The object reaches the
// dialog procedure as its creation parameter and is attached there on WM_INITDIALOG.
BOOL TDialog::Create() {
  IsModal = FALSE;
  if (Status == 0 && !Register()) Status = EM_INVALIDWINDOW;
  if (Status != 0) return FALSE;
  // The module's creation function is preferred, so a module may supply its own; without a module
  // the layer's call is used.
  ModelessDialogFunction create = Module ? Module->CreateDialogFunction : CreateDialogParam;
  HWND window =
      create(Module ? Module->hInstance : nullptr, TemplateName(),
             Parent ? Parent->HWindow : nullptr, DialogProcedure, reinterpret_cast<LPARAM>(this));
  if (!window) {
    Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  // As keyboard handler, the dialog gets Tab, Enter and Escape from the message loop through
  // ProcessDlgMsg.
  if (TApplication* application = GetApplication()) application->SetKBHandler(this);
  return TRUE;
}

// Returns the EndDialog result, the nonzero Status when the dialog is never started, or -1 after a
// failed creation, which also sets Status.
int TDialog::Execute() {
  IsModal = TRUE;
  if (Status == 0 && !Register()) Status = EM_INVALIDWINDOW;
  if (Status != 0) return Status;
  ModalDialogFunction run = Module ? Module->DialogBoxFunction : DialogBoxParam;
  int result =
      run(Module ? Module->hInstance : nullptr, TemplateName(), Parent ? Parent->HWindow : nullptr,
          DialogProcedure, reinterpret_cast<LPARAM>(this));
  if (result == -1) Status = EM_INVALIDWINDOW;
  return result;
}

// Ok closes only when CanClose agrees; Cancel always closes.
void TDialog::Ok(RTMessage) {
  if (CanClose()) ShutDownWindow(IDOK);
}

void TDialog::Cancel(RTMessage) {
  ShutDownWindow(IDCANCEL);
}

// A modeless dialog deletes itself, and its destructor destroys the window, so callers must not
// touch the object after this returns.
void TDialog::ShutDownWindow(int result) {
  if (IsModal) {
    EndDialog(HWindow, result);
    return;
  }
  delete this;
}

void TDialog::HandleDestroy() {
  HWindow = nullptr;
  TApplication* application = GetApplication();
  if (!application) return;
  if (application->KBHandlerWnd == this) application->SetKBHandler(nullptr);
  if (application->MainWindow == this) {
    application->MainWindow = nullptr;
    // Posting the quit message with the application's Status ends RunMessageLoop when the main
    // dialog goes away.
    PostQuitMessage(application->Status);
  }
}

// WM_INITDIALOG arrives inside the creating call with the object in lParam, before any other
// message that this procedure handles.
BOOL TDialog::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TDialog*>(lParam);
    SetDialogData(window, self);
    self->HWindow = window;
    self->SetupWindow();
    return TRUE;
  }
  auto* self = static_cast<TDialog*>(GetDialogData(window));
  // Messages before attachment or after detachment get the default dialog handling.
  if (!self) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      TMessage command{window, message, wParam, lParam, 0};
      // A handler may delete self: each branch returns without touching it again.
      if (self->DispatchCommand(command)) return TRUE;
      // Ids 1 and 2 fall back to Ok and Cancel only when the response table has no entry for them.
      if (LOWORD(wParam) == IDOK) {
        self->Ok(command);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        self->Cancel(command);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DROPFILES: {
      TMessage drop{window, message, wParam, lParam, 0};
      self->HandleDropFiles(drop);
      return TRUE;
    }
    case WM_DESTROY:
      // The dialog is detached before HandleDestroy, and FALSE lets the default destroy handling
      // run.
      SetDialogData(window, nullptr);
      self->HandleDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}
