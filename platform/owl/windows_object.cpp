// TWindowsObject: class registration and response-table dispatch.
// Keeps no state beyond the object's own members.
#include "owl/windows_object.h"

#include "owl/application.h"
#include "win_user.h"

TWindowsObject::TWindowsObject(TWindowsObject* parent, TModule* module)
    : Parent(parent), Module(module ? module : TApplication::Current()) {}

TApplication* TWindowsObject::GetApplication() const {
  return TApplication::Current();
}

BOOL TWindowsObject::Register() {
  WNDCLASS existing;
  HINSTANCE instance = Module ? Module->hInstance : nullptr;
  if (GetClassInfo(instance, GetClassName(), &existing)) return TRUE;
  WNDCLASS windowClass;
  GetWindowClass(windowClass);
  windowClass.lpszClassName = GetClassName();
  return RegisterClass(&windowClass);
}

void TWindowsObject::Show(int showCommand) {
  if (HWindow) ShowWindow(HWindow, showCommand);
}

BOOL TWindowsObject::DispatchCommand(RTMessage message) {
  WORD id = LOWORD(message.WParam);
  for (const TResponseEntry& entry : ResponseTable()) {
    if (static_cast<WORD>(entry.Id) == id) {
      // The handler may delete this object; nothing here touches it afterwards.
      (this->*entry.Handler)(message);
      return TRUE;
    }
  }
  return FALSE;
}
