// main(): starts Qt, builds the command line and hands over to the program's WinMain.
// Keeps the QApplication for the whole run.
#include <QApplication>
#include <string>

#include "../command_line.h"
#include "../win_kernel.h"
#include "../win_main.h"
#include "../win_user.h"

int main(int argc, char** argv) {
  // Windows repaint synchronously while the program works (a progress bar, for every percent).
  // With shared-memory images Qt waits for the X server to finish each picture before it paints
  // the next one, which stalls the work a hundred times a run; plain images are only queued.
  // Whoever sets the variable keeps the choice.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication application(argc, argv);
  // After Qt has taken out the options that are its own.
  std::string commandLine = JoinCommandLine(argc, argv);
  return WinMain(GetModuleInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
