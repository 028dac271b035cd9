// TBlokkaApp: the application object, which makes the main dialog its main window and gives
// the dialog keyboard interface the first look at every keyboard message; in the BWCC build it
// makes every dialog through the library's dialog functions. Keeps no data.
#pragma once

#include "owl/application.h"

class TBlokkaApp : public TApplication {
 public:
  TBlokkaApp(LPCSTR name, HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
             int showCommand);

  // The base class's message pre-processing is kept: no accelerators and no multiple-document
  // keys, only the dialog keyboard interface.
  void InitMainWindow() override;
};
