// The program's one module instance, the handle that resource calls take.
// Keeps a single static object whose address is the handle.
#include "own_calls.h"

struct HINSTANCE__ {};

HINSTANCE GetModuleInstance() {
  static HINSTANCE__ instance;
  return &instance;
}
