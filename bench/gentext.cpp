// Writes benchmark input: deterministic hard-wrapped English-like text of an exact size.
// Keeps one chunk of text in memory at a time, so any size streams in constant memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text_generator.h"

namespace {

constexpr size_t CHUNK_SIZE = 1 << 20;

struct GenOptions {
  unsigned long long size = 1 << 20;
  unsigned long long seed = 1;
  bool crlf = false;
  bool cyrillic = false;
  const char* outPath = nullptr;
};

void PrintUsage() {
  std::fputs(
      "usage: blokka-gentext [--size BYTES] [--seed N] [--crlf] [--cyrillic] [-o FILE]\n"
      "  --size BYTES  exact output size; a K, M or G suffix multiplies by 1024, 1024^2, 1024^3\n"
      "                (default 1M)\n"
      "  --seed N      PRNG seed (default 1); the same seed gives the same text everywhere\n"
      "  --crlf        end lines with CR LF instead of LF\n"
      "  --cyrillic    Cyrillic letters (2 bytes each in UTF-8) instead of Latin ones; lines\n"
      "                keep their length in characters\n"
      "  -o FILE       write to FILE instead of standard output\n",
      stderr);
}

bool ParseCount(const char* text, unsigned long long& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  if (end == text) return false;
  unsigned shift = 0;
  switch (*end) {
    case '\0':
      break;
    case 'K':
      shift = 10;
      break;
    case 'M':
      shift = 20;
      break;
    case 'G':
      shift = 30;
      break;
    default:
      return false;
  }
  if (shift != 0 && end[1] != '\0') return false;
  value <<= shift;
  return true;
}

bool ParseOptions(int argc, char** argv, GenOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(arg, "--crlf") == 0) {
      options.crlf = true;
    } else if (std::strcmp(arg, "--cyrillic") == 0) {
      options.cyrillic = true;
    } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
      if (!ParseCount(argv[++i], options.size)) return false;
    } else if (std::strcmp(arg, "--seed") == 0 && hasValue) {
      if (!ParseCount(argv[++i], options.seed)) return false;
    } else if (std::strcmp(arg, "-o") == 0 && hasValue) {
      options.outPath = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Makes text[0, size) end with a complete line end without changing its size. A CR LF that
// the cut would leave behind a single byte becomes a trailing space before the new line end,
// so that no stray CR appears.
void EndWithLineEnd(std::string& text, size_t size, bool crlf) {
  if (size == 0) return;
  if (!crlf || size == 1) {
    text[size - 1] = '\n';
    return;
  }
  if (text[size - 2] == '\n' && size >= 3) text[size - 3] = ' ';
  text[size - 2] = '\r';
  text[size - 1] = '\n';
}

// Writes exactly options.size bytes, the text cut where the size runs out.
bool WriteText(const GenOptions& options, std::FILE* out) {
  TextGenerator generator(options.seed, options.crlf, options.cyrillic);
  std::string chunk;
  chunk.reserve(CHUNK_SIZE + 64 * 1024);
  unsigned long long remaining = options.size;
  while (remaining > 0) {
    chunk.clear();
    while (chunk.size() < CHUNK_SIZE) generator.AppendBlock(chunk);
    size_t take = remaining < chunk.size() ? static_cast<size_t>(remaining) : chunk.size();
    if (take == remaining) EndWithLineEnd(chunk, take, options.crlf);
    if (std::fwrite(chunk.data(), 1, take, out) != take) return false;
    remaining -= take;
  }
  return std::fflush(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  GenOptions options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  std::FILE* out = options.outPath ? std::fopen(options.outPath, "wb") : stdout;
  if (!out) {
    std::perror(options.outPath);
    return 1;
  }
  bool written = WriteText(options, out);
  if (options.outPath && std::fclose(out) != 0) written = false;
  if (!written) {
    std::perror(options.outPath ? options.outPath : "standard output");
    return 1;
  }
  return 0;
}
