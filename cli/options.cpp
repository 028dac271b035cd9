// Reads the command line with getopt_long: bundled flags (-fv), "--" ending the options, and
// options after inputs as GNU tools take them. Prints help, version and usage errors itself.
#include "options.h"

#include <getopt.h>

#include <cstdio>
#include <string>

#include "messages.h"

namespace {

constexpr char USAGE_LINE[] = "Usage: blokka [-f] [-q] [-v] [-o OUTPUT] INPUT...\n";

constexpr char HELP_TEXT[] =
    "Reformat hard-wrapped plain text into block paragraphs.\n"
    "\n"
    "Each INPUT is written to its own output: the INPUT's file name with its\n"
    "extension replaced by \".blk\", in the INPUT's directory. \"-\" reads standard\n"
    "input and writes standard output.\n"
    "\n"
    "  -o OUTPUT  write to OUTPUT (\"-\" for standard output); one INPUT only\n"
    "  -f         overwrite an existing output file without asking\n"
    "  -q         show no progress bar\n"
    "  -v         name each file as it is done\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 cannot open input; 2 cannot open output, or not\n"
    "overwritten; 3 lines too long; 4 read error; 5 write error; 64 usage error.\n";

// Values of the long-only options, outside the range of option characters.
enum { OPT_HELP = 256, OPT_VERSION };

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

int RefuseUsage(const std::string& reason) {
  std::fprintf(stderr, "blokka: %s\n%sTry 'blokka --help' for more information.\n", reason.c_str(),
               USAGE_LINE);
  return STATUS_USAGE;
}

// The option getopt_long could not take: a short option by its letter, a long one as
// written up to any "=".
std::string NameBadOption(char* argv[]) {
  if (optopt > 0 && optopt < OPT_HELP) return std::string("-") + static_cast<char>(optopt);
  std::string written = argv[optind - 1];
  return written.substr(0, written.find('='));
}

}  // namespace

bool ParseCommandLine(int argc, char* argv[], CommandOptions& options, int& status) {
  opterr = 0;  // its own messages name argv[0], which may be a long path
  int c;
  while ((c = getopt_long(argc, argv, ":fqvo:", LONG_OPTIONS, nullptr)) != -1) {
    switch (c) {
      case 'f':
        options.force = true;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'v':
        options.verbose = true;
        break;
      case 'o':
        options.output = optarg;
        break;
      case OPT_HELP:
        std::fputs(USAGE_LINE, stdout);
        std::fputs(HELP_TEXT, stdout);
        status = 0;
        return false;
      case OPT_VERSION:
        std::puts("blokka " BLOKKA_VERSION);
        status = 0;
        return false;
      case ':':
        status = RefuseUsage("option '" + NameBadOption(argv) + "' needs an argument");
        return false;
      default:
        // getopt_long reports a value given to --help or --version with that option's value.
        status = RefuseUsage("option '" + NameBadOption(argv) +
                             (optopt >= OPT_HELP ? "' takes no argument" : "' is unknown"));
        return false;
    }
  }
  options.inputs.assign(argv + optind, argv + argc);
  if (options.inputs.empty()) {
    status = RefuseUsage("no INPUT given");
    return false;
  }
  if (options.output && options.inputs.size() > 1) {
    status = RefuseUsage("-o OUTPUT takes one INPUT only");
    return false;
  }
  status = 0;
  return true;
}
