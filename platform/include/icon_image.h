// A 32 x 32 icon in the standard 16-colour palette, read from rows of palette letters.
// Keeps palette indices; transparent pixels show the ground behind the icon.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int ICON_SIZE = 32;
constexpr std::uint8_t ICON_TRANSPARENT = 16;

// The letters of the text form, in palette order: K black, R maroon, G green, O olive,
// N navy, P purple, T teal, S silver, D grey, r red, g lime, Y yellow, B blue, F fuchsia,
// A aqua, W white; "." is transparent.
inline constexpr std::string_view ICON_PALETTE_LETTERS = "KRGONPTSDrgYBFAW";

// The 16 colours as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> STANDARD_PALETTE = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

struct IconImage {
  std::array<std::uint8_t, ICON_SIZE * ICON_SIZE> Pixels{};  // row by row, palette indices

  std::uint8_t At(int x, int y) const { return Pixels[y * ICON_SIZE + x]; }
};

struct IconParse {
  std::optional<IconImage> Image;
  std::string Error;  // set when Image is empty
};

// Exactly 32 rows of 32 letters; lines starting with "#" and blank lines are skipped.
IconParse ParseIconImage(std::string_view text);
