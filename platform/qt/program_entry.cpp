// main(): starts Qt, builds the command line and hands over to the program's WinMain.
// Keeps the QApplication for the whole run.
#include <QApplication>
#include <string>

#include "../command_line.h"
#include "../win_kernel.h"
#include "../win_main.h"
#include "../win_user.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // After Qt has taken out the options that are its own.
  std::string commandLine = JoinCommandLine(argc, argv);
  return WinMain(GetModuleInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
