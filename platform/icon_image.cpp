// Reads the text form of an icon into palette indices.
// Keeps nothing between calls.
#include "icon_image.h"

// Splits text into lines and turns each line that is neither blank nor a "#" comment into one row
// of palette indices. Returns the image, or the first error with its line number, which counts
// skipped lines too.
IconParse ParseIconImage(std::string_view text) {
  IconImage image;
  int row = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no newline left, this is the last line: text becomes empty and the loop ends after it.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Drops a trailing CR, so files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string where = "line " + std::to_string(lineNumber);
    // Checked before the length, so a 33rd row is reported as an extra row.
    if (row == ICON_SIZE) return {std::nullopt, where + ": more than 32 rows"};
    if (line.size() != ICON_SIZE) return {std::nullopt, where + ": a row needs 32 letters"};
    for (int x = 0; x < ICON_SIZE; ++x) {
      char letter = line[x];
      std::uint8_t index = ICON_TRANSPARENT;
      if (letter != '.') {
        std::size_t found = ICON_PALETTE_LETTERS.find(letter);
        if (found == std::string_view::npos) {
          return {std::nullopt, where + ": unknown letter '" + letter + "'"};
        }
        // The letter's position in ICON_PALETTE_LETTERS: 'K' gives 0 and 'W' gives 15. A '.' keeps
        // ICON_TRANSPARENT, which is 16.
        index = static_cast<std::uint8_t>(found);
      }
      image.Pixels[row * ICON_SIZE + x] = index;
    }
    ++row;
  }
  // Carries no line number, because the missing rows belong to no line.
  if (row != ICON_SIZE) return {std::nullopt, "fewer than 32 rows"};
  return {image, {}};
}
