// The engine tests' main: --scan=NAME runs them under that flavour of the byte scans, so that
// ctest runs every flavour the build holds. Keeps the exit code 77 for a flavour skipped here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "byte_scan.h"

namespace {

constexpr int SKIPPED = 77;  // ctest's SKIP_RETURN_CODE for these tests

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--scan=")) {
      std::fprintf(stderr, "unknown argument %s; the tests take --scan=NAME\n", argv[i]);
      return 2;
    }
    const std::string_view name = arg.substr(7);
    const ScanFlavour* chosen = nullptr;
    for (const ScanFlavour& flavour : ScanFlavours()) {
      if (name == flavour.name) chosen = &flavour;
    }
    if (chosen == nullptr) {
      std::fprintf(stderr, "this build has no scans named %s\n", argv[i] + 7);
      return 2;
    }
    if (!chosen->runsHere()) {
      std::printf("Skipped: this processor lacks the instructions of the %s scans.\n",
                  chosen->name);
      return SKIPPED;
    }
    UseScans(chosen->scans);
    std::printf("Scans: %s\n", chosen->name);
  }
  return RUN_ALL_TESTS();
}
