// The program's one module instance, the handle that resource calls take.
// Keeps a single static object whose address is the handle.
#include "win_kernel.h"

struct HINSTANCE__ {};

HINSTANCE GetModuleInstance() {
  static HINSTANCE__ instance;
  return &instance;
}
