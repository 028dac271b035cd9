// Reads the command line with getopt_long: bundled flags (-fv), "--" ending the options, and
// options after inputs as GNU tools take them. Prints help, version and usage errors itself.
#include "options.h"

#include <getopt.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "messages.h"
#include "output_file.h"

namespace {

constexpr char USAGE_LINE[] = "Usage: blokka [OPTION]... [INPUT]...\n";

// The limits come from the engine's rules, so that the help cannot tell other numbers.
std::string HelpText() {
  return "Reformat hard-wrapped plain text into block paragraphs.\n"
         "\n"
         "Each INPUT is written to its own output: the INPUT's file name with its last\n"
         "extension replaced by \".blk\", in the INPUT's directory (notes.txt gives\n"
         "notes.blk). With no INPUT, or when INPUT is -, read standard input and write\n"
         "standard output. A file is written under a temporary name and renamed into\n"
         "place only when the run succeeds.\n"
         "\n"
         "  -o, --output=OUTPUT  write to OUTPUT (- for standard output); one INPUT only\n"
         "  -f, --force          overwrite an existing output file without asking\n"
         "  -u, --unix           LF line ends instead of CR LF, and one after the last line\n"
         "      --short=N        a line of at most N characters is short (default " +
         std::to_string(SHORT_LINE_LIMIT) +
         ",\n"
         "                       1 to " +
         std::to_string(SHORT_LINE_LIMIT_MAX) +
         "): --short=60 keeps list items of up to 60\n"
         "      --keep-long      copy a line too long to reformat (over " +
         std::to_string(LONG_LINE_LIMIT) +
         " characters)\n"
         "                       as it is, instead of failing: a file with a long URL\n"
         "      --join-hyphens   rejoin a word hyphenated at a line end inside a paragraph:\n"
         "                       \"hyphen-\" + \"ated\" gives \"hyphenated\" (also \"well-\" +\n"
         "                       \"known\": check the result)\n"
         "  -j, --jobs=N         reformat N inputs at once (0: one for each processor;\n"
         "                       default 1); messages still come in the inputs' order\n"
         "  -q, --quiet          show no progress bar\n"
         "  -v, --verbose        name each file as it is done\n"
         "      --help           show this help and exit\n"
         "      --version        show the version and exit\n"
         "\n"
         "Exit status: 0 done; 1 cannot open input; 2 cannot open output, or not\n"
         "overwritten; 3 lines too long; 4 read error; 5 write error; 64 usage error;\n"
         "128 + N ended by signal N.\n";
}

constexpr char VERSION_TEXT[] =
    "blokka (WBLOKKA) " BLOKKA_VERSION
    "\n"
    "Copyright (C) The WBLOKKA authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Values of the long-only options, outside the range of option characters.
enum { OPT_HELP = 256, OPT_VERSION, OPT_SHORT, OPT_KEEP_LONG, OPT_JOIN_HYPHENS };

constexpr option LONG_OPTIONS[] = {
    {"force", no_argument, nullptr, 'f'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"unix", no_argument, nullptr, 'u'},
    {"output", required_argument, nullptr, 'o'},
    {"jobs", required_argument, nullptr, 'j'},
    {"short", required_argument, nullptr, OPT_SHORT},
    {"keep-long", no_argument, nullptr, OPT_KEEP_LONG},
    {"join-hyphens", no_argument, nullptr, OPT_JOIN_HYPHENS},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

// Writes text to standard output as the whole job of the command: a text nobody received (a
// full disk, a closed pipe) is a failure, status 1.
int PrintJobText(const char* first, const char* second = "") {
  std::fputs(first, stdout);
  std::fputs(second, stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "blokka: standard output: %s\n", std::strerror(errno));
  return 1;
}

int RefuseUsage(const std::string& reason) {
  std::fprintf(stderr, "blokka: %s\n%sTry 'blokka --help' for more information.\n", reason.c_str(),
               USAGE_LINE);
  return STATUS_USAGE;
}

constexpr char SHORT_OPTIONS[] = ":fqvuo:j:";

// Why getopt_long could not take an option, naming it: a short one by its letter, a long one
// as written up to any "=". optopt holds an unknown short option's letter, 0 for an unknown long
// option, and a known option's value when a value was given to an option that takes none: only
// a long option can be given one.
// An unknown long option and an ambiguous one both come back with optopt 0: getopt_long
// accepts a prefix of one option only, so a prefix of several is told apart here, naming them
// in the table's order as GNU tools do.
std::string DescribeBadOption(char* argv[]) {
  const bool known =
      optopt >= OPT_HELP || (optopt > 0 && std::strchr(SHORT_OPTIONS + 1, optopt) != nullptr);
  if (optopt != 0 && !known)
    return std::string("option '-") + static_cast<char>(optopt) + "' is unknown";
  std::string written = argv[optind - 1];
  std::string name = written.substr(0, written.find('='));
  if (known) return "option '" + name + "' takes no argument";
  std::string prefix = name.substr(2);
  std::string candidates;
  int matches = 0;
  for (const option* o = LONG_OPTIONS; o->name != nullptr; ++o) {
    if (std::strncmp(o->name, prefix.c_str(), prefix.size()) != 0) continue;
    candidates += std::string(" '--") + o->name + "'";
    ++matches;
  }
  if (matches > 1) return "option '" + name + "' is ambiguous; possibilities:" + candidates;
  return "option '" + name + "' is unknown";
}

// The option that lacks its value, as written: -o or --output.
std::string DescribeMissingArgument(char* argv[]) {
  std::string written = argv[optind - 1];
  std::string name =
      written.rfind("--", 0) == 0 ? written : std::string("-") + static_cast<char>(optopt);
  return "option '" + name + "' needs an argument";
}

// A decimal number from 1 to SHORT_LINE_LIMIT_MAX, digits only: strtol's leading blanks, sign
// and overflow to LONG_MAX would let a mistyped value through.
bool ReadShortLineLimit(const char* text, int& limit) {
  int value = 0;
  if (*text == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > SHORT_LINE_LIMIT_MAX) return false;
  }
  if (value < 1) return false;
  limit = value;
  return true;
}

// A decimal number of jobs, digits only, 0 meaning one for each processor the command may run
// on; more than MAX_JOBS run as MAX_JOBS.
bool ReadJobCount(const char* text, int& jobs) {
  long value = 0;
  if (*text == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    if (value <= MAX_JOBS) value = value * 10 + (*p - '0');
  }
  if (value == 0) {
    cpu_set_t set;
    value = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  }
  jobs = static_cast<int>(std::min<long>(value, MAX_JOBS));
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, char* argv[], CommandOptions& options, int& status) {
  opterr = 0;  // its own messages name argv[0], which may be a long path
  int c;
  while ((c = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1) {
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
      case 'u':
        options.reformat.unixLineEnds = true;
        break;
      case OPT_SHORT:
        if (!ReadShortLineLimit(optarg, options.reformat.shortLineLimit)) {
          status =
              RefuseUsage(std::string("invalid short-line limit '") + optarg +
                          "': give a number from 1 to " + std::to_string(SHORT_LINE_LIMIT_MAX));
          return false;
        }
        break;
      case OPT_KEEP_LONG:
        options.reformat.keepLongLines = true;
        break;
      case OPT_JOIN_HYPHENS:
        options.reformat.joinHyphens = true;
        break;
      case 'o':
        options.output = optarg;
        break;
      case 'j':
        if (!ReadJobCount(optarg, options.jobs)) {
          status = RefuseUsage(std::string("invalid job count '") + optarg +
                               "': give a number, 0 for one for each processor");
          return false;
        }
        break;
      case OPT_HELP:
        status = PrintJobText(USAGE_LINE, HelpText().c_str());
        return false;
      case OPT_VERSION:
        status = PrintJobText(VERSION_TEXT);
        return false;
      case ':':
        status = RefuseUsage(DescribeMissingArgument(argv));
        return false;
      default:
        status = RefuseUsage(DescribeBadOption(argv));
        return false;
    }
  }
  options.inputs.assign(argv + optind, argv + argc);
  if (options.inputs.empty()) options.inputs.push_back("-");
  if (options.output && options.inputs.size() > 1) {
    status = RefuseUsage("-o OUTPUT takes one INPUT only");
    return false;
  }
  status = 0;
  return true;
}
