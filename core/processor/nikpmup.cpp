/*
 * Builds the `nikpmup` icon's pixels from a character picture. Paint walks the picture row by row
 * and maps each character through Colour to three bytes. NikpmupIcon runs Paint once and keeps the
 * result in a static array whose data it hands out.
 */
#include "core/processor/nikpmup.h"

#include <array>

namespace {

// A jack-o'-lantern on a night sky, one character per pixel:
// '.' sky, 'O' pumpkin, 'o' its shading, 'Y' candle light, 'G' stem, 'g' stem shading.
const char* const kArt[kNikpmupSize] = {
    "..................GG............", ".................GG.............",
    "................GG..............", "...............GG...............",
    "...............GG...............", "..............gGGg..............",
    "..........ooooggggoooo..........", "........ooOOOOOOOOOOOOoo........",
    "......ooOOoOOOOOOOOOOoOOoo......", ".....ooOOOoOOOOOOOOOOoOOOoo.....",
    "....ooOOOOoOOOOOOOOOOoOOOOoo....", "...ooOOOOOYOOOOOOOOOOYOOOOOoo...",
    "...oOOOOOYYYOOOOOOOOYYYOOOOOo...", "..oOOOOOYYYYYOOOOOOYYYYYOOOOOo..",
    "..oOOOOYYYYYYYOOOOYYYYYYYOOOOo..", "..oOOOOOOOoOOOOOOOOOOoOOOOOOOo..",
    "..oOOOOOOOoOOOOYYOOOOoOOOOOOOo..", ".oOOOOOOOOoOOOOYYOOOOoOOOOOOOOo.",
    "..oOOOOOOOoOOOOOOOOOOoOOOOOOOo..", "..oOOOOOOOoOOOOOOOOOOoOOOOOOOo..",
    "..oOOOOOOYYOYYYOOYYYOYYOOOOOOo..", "..oOOOOYYYYYYYYYYYYYYYYYYOOOOo..",
    "...oOOOOYYYYYYYYYYYYYYYYOOOOo...", "...ooOOOOOYYYOYYYYOYYYOOOOOoo...",
    "....ooOOOOoOOOOOOOOOOoOOOOoo....", ".....ooOOOoOOOOOOOOOOoOOOoo.....",
    "......ooOOoOOOOOOOOOOoOOoo......", "........ooOOOOOOOOOOOOoo........",
    "..........oooooooooooo..........", "................................",
    "................................", "................................",
};

struct Rgb {
  unsigned char r, g, b;
};

// Any character other than the five listed, '.' included, gets the sky colour.
Rgb Colour(char c) {
  switch (c) {
    case 'O':
      return {255, 128, 0};
    case 'o':
      return {176, 80, 0};
    case 'Y':
      return {255, 230, 64};
    case 'G':
      return {40, 140, 40};
    case 'g':
      return {20, 90, 20};
    default:
      return {16, 16, 48};
  }
}

// Writes pixels in reading order, three bytes each, so pixel (row, column) starts at byte (row *
// 32 + column) * 3: row 1, column 2 starts at byte 102.
std::array<unsigned char, kNikpmupBytes> Paint() {
  std::array<unsigned char, kNikpmupBytes> pixels{};
  std::size_t i = 0;
  for (int row = 0; row < kNikpmupSize; ++row) {
    for (int column = 0; column < kNikpmupSize; ++column) {
      Rgb c = Colour(kArt[row][column]);
      pixels[i++] = c.r;
      pixels[i++] = c.g;
      pixels[i++] = c.b;
    }
  }
  return pixels;
}

}  // namespace

const unsigned char* NikpmupIcon() {
  // Painted on the first call only; the array lives until the program ends, so every call returns
  // the same valid pointer.
  static const std::array<unsigned char, kNikpmupBytes> pixels = Paint();
  return pixels.data();
}
