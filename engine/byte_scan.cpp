// The flavours of the scans that this build holds, and the pick among them at start. Keeps the
// one choice in the engine's code that depends on the instruction set.
#include "byte_scan.h"

#include <mutex>

#include "byte_scan_flavours.h"

namespace {

bool Always() {
  return true;
}

#ifdef BLOKKA_X86_SCANS
bool HasAvx2() {
  // The pick may run before main, perhaps before the library has set up what the checks read.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}
#endif

constexpr ScanFlavour FLAVOURS[] = {
    {"plain",
     {scan_plain::FindLineByte, scan_plain::CopyUntilLineByte, scan_plain::IndexLineEnds,
      scan_plain::CopyWordsSingleSpaced, scan_plain::AfterLastSpace, scan_plain::CountCharacters},
     Always},
#ifdef BLOKKA_X86_SCANS
    {"sse2",
     {scan_sse2::FindLineByte, scan_sse2::CopyUntilLineByte, scan_sse2::IndexLineEnds,
      scan_sse2::CopyWordsSingleSpaced, scan_sse2::AfterLastSpace, scan_sse2::CountCharacters},
     Always},
    {"avx2",
     {scan_sse2::FindLineByte, scan_sse2::CopyUntilLineByte, scan_avx2::IndexLineEnds,
      scan_avx2::CopyWordsSingleSpaced, scan_sse2::AfterLastSpace, scan_avx2::CountCharacters},
     HasAvx2},
#endif
};

ByteScans Widest() {
  ByteScans widest = FLAVOURS[0].scans;
  for (const ScanFlavour& flavour : FLAVOURS) {
    if (flavour.runsHere()) widest = flavour.scans;
  }
  return widest;
}

std::once_flag scansChosen;

}  // namespace

// Constant-initialised, so that the plain scans serve even a run that starts before the
// program's own initialisation has come this far.
constinit ByteScans Scans = FLAVOURS[0].scans;

void ChooseScans() {
  std::call_once(scansChosen, [] { Scans = Widest(); });
}

std::span<const ScanFlavour> ScanFlavours() {
  return FLAVOURS;
}

void UseScans(const ByteScans& scans) {
  std::call_once(scansChosen, [] {});
  Scans = scans;
}
