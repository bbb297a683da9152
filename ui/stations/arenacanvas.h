// The arena's back buffer: a plain red-green-blue pixel array with the few
// drawing operations the arena needs. The whole arena is drawn here each
// frame and then handed to the screen in one block, so a frame costs no
// toolkit call per munition, and the flame's bitwise AND with what lies under
// it is exact.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

namespace colours {
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kGrey{128, 128, 128};
}  // namespace colours

class ArenaCanvas {
 public:
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows top first, 3 bytes per pixel: the layout of a toolkit image.
  uint8_t* Data() { return pixels_.data(); }
  const uint8_t* Data() const { return pixels_.data(); }

  void Clear(Rgb colour);
  Rgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, Rgb colour);

  // A line with both end points included.
  void Line(int x0, int y0, int x1, int y1, Rgb colour);
  // The ellipse inscribed in the box at (x, y) of w by h pixels: its edge in
  // the pen colour, its inside in the brush colour (no brush: left as is).
  void Ellipse(int x, int y, int w, int h, Rgb pen, const Rgb* brush);
  // A filled rectangle.
  void Rectangle(int x, int y, int w, int h, Rgb colour);

  // A 32x32 picture (3072 bytes, rows of red, green, blue) with its top-left
  // corner at (x, y); white pixels are transparent.
  void Picture(int x, int y, const uint8_t* rgb);
  // The same picture through a one-bit mask of 128 bytes (4 bytes a row, the
  // least significant bit the leftmost pixel): set bits are drawn, white
  // included; clear bits are transparent.
  void MaskedPicture(int x, int y, const uint8_t* rgb, const uint8_t* mask);

  // The flame: a wedge of the ring between radius inner and radius outer
  // around (cx, cy), 40 degrees wide around compass direction aim (0 up,
  // clockwise), combined with the buffer by a bitwise AND with pure red: what
  // lies under it keeps only its red. inner below 0 means no hole.
  void AndRedWedge(int cx, int cy, int outer, int inner, int aim);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};
