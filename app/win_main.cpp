// The program entry: the command line becomes the input path, the application runs until
// its main window is shut down. Keeps the application object for the whole run.
#include "win_main.h"

#include <signal.h>

#include "blokka_app.h"
#include "main_state.h"
#include "main_window_class.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  // Past a file-size limit a write then fails and the run is reported as a write error,
  // instead of the signal ending the program with the output cut short.
  signal(SIGXFSZ, SIG_IGN);
  TBlokkaApp application(APPLICATION_NAME, instance, previousInstance, commandLine, showCommand);
  // Whole and unparsed: several words are one path, blanks included.
  InputPath = commandLine ? commandLine : "";
  application.Run();
  return application.Status;
}
