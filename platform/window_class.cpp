// The one registry of window classes, keyed by name without regard to ASCII case, and the
// class defaults. Keeps each class with its own copy of the name and its control factory.
#include "window_class.h"

#include <list>
#include <string>

#include "ascii_case.h"
#include "control_library.h"
#include "controls/builtin_controls.h"
#include "win_user.h"

namespace {

struct RegisteredClass {
  std::string Name;
  WNDCLASS Attributes;
  ControlFactory Factory;
};

// A list, so that the names handed out by GetClassInfo stay where they are. The built-in
// controls are in it from its first use on, as if registered at start: GetClassInfo answers
// for "Edit" before any dialog is made. They register through RegisterControlClass, which
// finds them marked as added already.
std::list<RegisteredClass>& Registry() {
  static std::list<RegisteredClass> registry;
  static bool builtinsAdded = false;
  if (!builtinsAdded) {
    builtinsAdded = true;
    RegisterBuiltinControls();
  }
  return registry;
}

std::list<RegisteredClass>::iterator FindClass(LPCSTR name) {
  auto& registry = Registry();
  for (auto it = registry.begin(); it != registry.end(); ++it) {
    if (EqualIgnoringAsciiCase(it->Name, name)) return it;
  }
  return registry.end();
}

BOOL AddClass(const WNDCLASS* windowClass, ControlFactory factory) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpszClassName[0] ||
      !windowClass->lpfnWndProc) {
    return FALSE;
  }
  if (FindClass(windowClass->lpszClassName) != Registry().end()) return FALSE;
  RegisteredClass& added =
      Registry().emplace_back(RegisteredClass{windowClass->lpszClassName, *windowClass, factory});
  added.Attributes.lpszClassName = added.Name.c_str();
  added.Attributes.lpszMenuName = nullptr;
  return TRUE;
}

}  // namespace

WNDCLASS DefaultWindowClass(LPCSTR className, WNDPROC procedure) {
  WNDCLASS windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = COLOR_WINDOW + 1;
  windowClass.lpszClassName = className;
  return windowClass;
}

WNDCLASS DefaultDialogClass(LPCSTR className, WNDPROC procedure) {
  WNDCLASS windowClass = DefaultWindowClass(className, procedure);
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  return windowClass;
}

BOOL RegisterClass(const WNDCLASS* windowClass) {
  return AddClass(windowClass, nullptr);
}

BOOL RegisterControlClass(const WNDCLASS* windowClass, ControlFactory factory) {
  return factory ? AddClass(windowClass, factory) : FALSE;
}

ControlFactory GetClassFactory(LPCSTR className) {
  if (!className) return nullptr;
  auto it = FindClass(className);
  return it == Registry().end() ? nullptr : it->Factory;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto it = FindClass(className);
  if (it == Registry().end()) return FALSE;
  Registry().erase(it);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* windowClass) {
  if (!className) return FALSE;
  auto it = FindClass(className);
  if (it == Registry().end()) return FALSE;
  *windowClass = it->Attributes;
  return TRUE;
}
