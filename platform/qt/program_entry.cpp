// main(): starts Qt, builds the command line and hands over to the program's WinMain.
// Keeps the QApplication for the whole run.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "own_calls.h"
#include "win_kernel.h"
#include "win_main.h"
#include "win_user.h"

namespace {

// Without a display, Qt ends the making of the application with a fatal message, that is with
// abort() and a core dump, after warnings of its own. While the application is made, its
// messages are held: a fatal one becomes the program's own line and status 1; the others are
// written out once the start has succeeded.
std::vector<std::string> HeldMessages;

void ReportNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) display = std::getenv("WAYLAND_DISPLAY");
  if (display && *display) {
    std::fprintf(stderr, "%s: cannot open the display \"%s\"\n", program_invocation_short_name,
                 display);
  } else {
    std::fprintf(
        stderr,
        "%s: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
        program_invocation_short_name);
  }
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    ReportNoDisplay();
    std::_Exit(1);
  }
  HeldMessages.push_back(qFormatLogMessage(type, context, text).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  // Windows repaint synchronously while the program works (a progress bar, for every percent).
  // With shared-memory images Qt waits for the X server to finish each picture before it paints
  // the next one, which stalls the work a hundred times a run; plain images are only queued.
  // Whoever sets the variable keeps the choice.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt chooses the X server unless the session says it is Wayland's; a Wayland compositor alone
  // (no X server, as in a sandbox) is used natively. Whoever names a platform keeps the choice.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "wayland");
  }
  // Qt takes out of its arguments the options it knows (-style, -reverse, -platform...), so it
  // is given the program's name alone: every word after it is the program's, a file name.
  char programName[] = "wblokka";
  char* toolkitArguments[] = {argc > 0 ? argv[0] : programName, nullptr};
  int toolkitCount = 1;
  QtMessageHandler previousHandler = qInstallMessageHandler(HoldStartMessage);
  QApplication application(toolkitCount, toolkitArguments);
  qInstallMessageHandler(previousHandler);
  for (const std::string& message : HeldMessages) std::fprintf(stderr, "%s\n", message.c_str());
  HeldMessages.clear();
  std::string commandLine = JoinCommandLine(argc, argv);
  return WinMain(GetModuleInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
