// TWindowsObject: a window object, the C++ side of one window: its handle, parent, module,
// fitness status, window class and response table.
#pragma once

#include <span>

#include "../win_types.h"
#include "../window_class.h"
#include "message.h"

class TModule;
class TApplication;

class TWindowsObject {
 public:
  TWindowsObject(TWindowsObject* parent, TModule* module);
  virtual ~TWindowsObject() = default;
  TWindowsObject(const TWindowsObject&) = delete;
  TWindowsObject& operator=(const TWindowsObject&) = delete;

  HWND HWindow = nullptr;  // null until the window exists and after it is destroyed
  TWindowsObject* Parent;
  int Status = 0;  // 0 while the object is fit; a negative EM_ code otherwise

  TModule* GetModule() const { return Module; }
  TApplication* GetApplication() const;

  virtual LPCSTR GetClassName() = 0;
  virtual void GetWindowClass(WNDCLASS& windowClass) = 0;
  // Registers the class named by GetClassName unless a class of that name exists already.
  BOOL Register();
  virtual BOOL Create() = 0;
  virtual void SetupWindow() {}
  virtual void Show(int showCommand);

  // The handlers bound to control IDs; each runs for every notification of its control.
  virtual std::span<const TResponseEntry> ResponseTable() const { return {}; }
  // Runs the handler bound to the control of a WM_COMMAND; FALSE when none is bound.
  BOOL DispatchCommand(RTMessage message);

 protected:
  TModule* Module;
};
