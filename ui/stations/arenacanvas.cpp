/*
 * Keeps the arena's pixels in one array of 3 bytes per pixel (red, green, blue), rows top first,
 * and draws lines, ellipses, rectangles, 32x32 pictures and the flame wedge into it. Every shape
 * except the wedge writes through SetPixel, which drops any pixel outside the buffer. Shapes that
 * lie partly or wholly off the buffer therefore draw only their visible part. The wedge and the
 * rectangle and ellipse loops clamp their ranges to the buffer first, so off-screen parts cost no
 * work. Resize must come before drawing, since every coordinate is checked against width_ and
 * height_.
 */
#include "ui/stations/arenacanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ArenaCanvas::Resize(int width, int height) {
  // Negative sizes become 0, giving an empty buffer on which every drawing call does nothing.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // The old pixels are not kept: a resize always leaves the whole buffer white.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 3, 255);
}

void ArenaCanvas::Clear(Rgb colour) {
  // White is all bytes 255, so one fill does it; any other colour is written pixel by pixel.
  if (colour == colours::kWhite) {
    std::fill(pixels_.begin(), pixels_.end(), 255);
    return;
  }
  for (std::size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = colour.r;
    pixels_[i + 1] = colour.g;
    pixels_[i + 2] = colour.b;
  }
}

Rgb ArenaCanvas::Pixel(int x, int y) const {
  // Outside the buffer reads as white, the colour Picture treats as transparent.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colours::kWhite;
  const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return Rgb{p[0], p[1], p[2]};
}

void ArenaCanvas::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void ArenaCanvas::Line(int x0, int y0, int x1, int y1, Rgb colour) {
  // A line far outside the buffer (a laser of a huge arena) is walked only
  // while it can still reach the buffer.
  long dx = std::labs(static_cast<long>(x1) - x0), dy = -std::labs(static_cast<long>(y1) - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long err = dx + dy;
  // Both end points are included, so (0,0) to (3,1) has dx 3, dy -1 and 4 steps, drawing (0,0),
  // (1,0), (2,1), (3,1).
  long steps = std::max(dx, -dy) + 1;
  // The first limit steps are always walked, so a line that starts off the buffer can still come
  // in.
  long limit = 4L * (width_ + height_) + 8;
  for (long i = 0; i < steps; ++i) {
    SetPixel(x0, y0, colour);
    // The end point is reached exactly, so this break usually ends the loop before steps runs out.
    if (x0 == x1 && y0 == y1) break;
    // After that, the walk stops once it is more than one pixel outside and still heading further
    // out on x or on y.
    if (i > limit && (x0 < -1 || y0 < -1 || x0 > width_ || y0 > height_)) {
      // Past the buffer and moving away: nothing more to draw.
      bool awayX = (x0 < 0 && sx < 0) || (x0 >= width_ && sx > 0);
      bool awayY = (y0 < 0 && sy < 0) || (y0 >= height_ && sy > 0);
      if (awayX || awayY) break;
    }
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void ArenaCanvas::Ellipse(int x, int y, int w, int h, Rgb pen, const Rgb* brush) {
  // An empty or inverted box draws nothing and also keeps a and b from being zero in the divisions
  // below.
  if (w <= 0 || h <= 0) return;
  const double a = w / 2.0, b = h / 2.0;
  const double cx = x + a, cy = y + b;
  auto inside = [&](int i, int j) {
    if (i < x || j < y || i >= x + w || j >= y + h) return false;
    // Pixel centres are tested against the unit-circle equation: for a 4x4 box at (0,0), pixel
    // (0,0) gives 1.125 and is outside, while pixel (1,0) gives 0.625 and is inside.
    double u = (i + 0.5 - cx) / a, v = (j + 0.5 - cy) / b;
    return u * u + v * v <= 1.0;
  };
  // Only the visible part is scanned, but inside still tests the whole box, so the clipped border
  // of the buffer does not turn into a false pen edge.
  int i0 = std::max(x, 0), i1 = std::min(x + w, width_);
  int j0 = std::max(y, 0), j1 = std::min(y + h, height_);
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      if (!inside(i, j)) continue;
      // A pixel is drawn in the pen colour when any of its four neighbours lies outside the
      // ellipse.
      bool edge = !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
      if (edge)
        SetPixel(i, j, pen);
      else if (brush)
        SetPixel(i, j, *brush);
    }
}

void ArenaCanvas::Rectangle(int x, int y, int w, int h, Rgb colour) {
  // A negative w or h gives an empty range, so nothing is drawn.
  int i0 = std::max(x, 0), i1 = std::min(x + w, width_);
  int j0 = std::max(y, 0), j1 = std::min(y + h, height_);
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) SetPixel(i, j, colour);
}

void ArenaCanvas::Picture(int x, int y, const uint8_t* rgb) {
  for (int row = 0; row < 32; ++row) {
    int j = y + row;
    if (j < 0 || j >= height_) continue;
    for (int col = 0; col < 32; ++col) {
      const uint8_t* p = rgb + (row * 32 + col) * 3;
      // Pure white source pixels are skipped; columns that fall off the buffer are dropped by
      // SetPixel.
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
      SetPixel(x + col, j, Rgb{p[0], p[1], p[2]});
    }
  }
}

void ArenaCanvas::MaskedPicture(int x, int y, const uint8_t* rgb, const uint8_t* mask) {
  for (int row = 0; row < 32; ++row) {
    int j = y + row;
    if (j < 0 || j >= height_) continue;
    for (int col = 0; col < 32; ++col) {
      // Each row takes 4 mask bytes, and column c uses bit c % 8 of byte c / 8: column 10 of row 0
      // is bit 2 of mask byte 1.
      if (!(mask[row * 4 + col / 8] & (1u << (col % 8)))) continue;
      const uint8_t* p = rgb + (row * 32 + col) * 3;
      SetPixel(x + col, j, Rgb{p[0], p[1], p[2]});
    }
  }
}

void ArenaCanvas::AndRedWedge(int cx, int cy, int outer, int inner, int aim) {
  // An inner radius below 0 becomes -1 as a square, so no distance falls inside the hole.
  if (outer < 0) return;
  constexpr double kPi = 3.14159265358979323846;
  // Edge directions of the wedge in screen coordinates (y down); compass
  // angle a points along (sin a, -cos a).
  double a1 = (aim - 20) * kPi / 180.0, a2 = (aim + 20) * kPi / 180.0;
  double e1x = std::sin(a1), e1y = -std::cos(a1);
  double e2x = std::sin(a2), e2y = -std::cos(a2);
  long outer2 = static_cast<long>(outer) * outer;
  long inner2 = inner < 0 ? -1 : static_cast<long>(inner) * inner;
  // The box is clamped to valid rows and columns because the pixels below are written directly,
  // not through SetPixel.
  int j0 = std::max(cy - outer, 0), j1 = std::min(cy + outer, height_ - 1);
  int i0 = std::max(cx - outer, 0), i1 = std::min(cx + outer, width_ - 1);
  for (int j = j0; j <= j1; ++j) {
    long dy = j - cy;
    for (int i = i0; i <= i1; ++i) {
      long dx = i - cx;
      long d2 = dx * dx + dy * dy;
      if (d2 > outer2 || d2 < inner2) continue;
      // Within 20 degrees of the aim: clockwise of the first edge and
      // counter-clockwise of the second (a wedge narrower than a half turn).
      if (e1x * dy - e1y * dx < -1e-9) continue;
      if (dx * e2y - dy * e2x < -1e-9) continue;
      uint8_t* p = &pixels_[(static_cast<std::size_t>(j) * width_ + i) * 3];
      // Zeroing green and blue equals a bitwise AND with (255, 0, 0).
      p[1] = 0;
      p[2] = 0;
    }
  }
}
