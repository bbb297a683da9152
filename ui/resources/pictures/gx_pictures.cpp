// gx-pictures: makes the game's pictures from the text art in art/.
//
//   gx-pictures game ARTDIR OUTDIR      the default robot pictures def0.bmp to
//                                       def5.bmp and def0s.bmp to def5s.bmp,
//                                       the title picture splash1.bmp and the
//                                       window icon (gantrex.xpm, .png, .ico)
//   gx-pictures desktop ARTDIR OUTDIR SIZE...
//                                       the icons of a desktop icon theme,
//                                       SIZE x SIZE pixels each: the game's
//                                       (gantrex-SIZE.png) and a robot file's
//                                       (robot-file-SIZE.png)
//   gx-pictures icons ART OUTDIR        every 32x32 picture of ART as a BMP,
//                                       named after the picture ("Shields
//                                       Down" -> shields-down.bmp)
//   gx-pictures preview ART OUT.png [SCALE] [SLOT]
//                                       every picture of ART side by side
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pixelart.h"
#include "slotcolours.h"

using pixelart::ArtFile;
using pixelart::Image;
using pixelart::Rgb;

namespace {

// The arena slots' colours (slotcolours.h).
Rgb SlotColour(int slot) {
  // Each row of kSlotColourRgb holds the red, green and blue of one slot. The slot must be 0 to 5,
  // the six entries used below.
  return Rgb{kSlotColourRgb[slot][0], kSlotColourRgb[slot][1], kSlotColourRgb[slot][2]};
}
const Rgb kSlotColours[6] = {SlotColour(0), SlotColour(1), SlotColour(2),
                             SlotColour(3), SlotColour(4), SlotColour(5)};

// Prints the message to stderr and returns false, so callers can write "return Fail(...)".
bool Fail(const std::string& message) {
  std::fprintf(stderr, "gx-pictures: %s\n", message.c_str());
  return false;
}

bool Write(const std::string& path, const std::string& bytes) {
  if (!pixelart::WriteFile(path, bytes)) return Fail("cannot write " + path);
  return true;
}

bool Load(const std::string& path, ArtFile& art) {
  std::string error;
  if (!pixelart::LoadArt(path, art, error)) return Fail(error);
  return true;
}

// A width of 0 skips the size check. When a size is given, both width and height must match, and a
// mismatch or a missing picture prints a message and returns null.
const pixelart::Picture* Need(const ArtFile& art, const std::string& name, const std::string& file, int w = 0,
                              int h = 0) {
  const pixelart::Picture* p = art.Find(name);
  if (p == nullptr) {
    Fail(file + ": no picture '" + name + "'");
    return nullptr;
  }
  if (w != 0 && (p->Width() != w || p->Height() != h)) {
    Fail(file + ": picture '" + name + "' must be " + std::to_string(w) + "x" + std::to_string(h));
    return nullptr;
  }
  return p;
}

// With t = 0 this gives a, and with t = 1 it gives b. The uint8_t values are promoted to int, so y
// - x can go negative. For example, 0 to 255 at t = 0.5 gives lround(127.5), which is 128.
Rgb Lerp(Rgb a, Rgb b, double t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Text in the art font: each glyph pixel becomes a scale-sized block with a
// light top-left edge and a dark bottom-right edge.
class Font {
 public:
  explicit Font(const ArtFile& art) : art_(art) {}

  const pixelart::Picture* Glyph(char ch) const {
    // A space is looked up under the name "space". Any other character is looked up by its
    // one-character name.
    std::string name = ch == ' ' ? "space" : std::string(1, ch);
    return art_.Find(name);
  }

  // Each glyph takes its width plus a one-column gap, times the scale. An unknown glyph counts as
  // 3 wide, which matches the 4 × scale that Draw skips for it. The trailing gap is removed. For
  // example, two 3-wide glyphs at scale 2 give (4 + 4) × 2 - 2 = 14, and empty text gives 0.
  int TextWidth(const std::string& text, int scale) const {
    int w = 0;
    for (char ch : text) {
      const pixelart::Picture* g = Glyph(ch);
      w += ((g ? g->Width() : 3) + 1) * scale;
    }
    return w > 0 ? w - scale : 0;
  }

  void Draw(Image& img, const std::string& text, int x, int y, int scale, Rgb top, Rgb bottom,
            bool bevel) const {
    for (char ch : text) {
      const pixelart::Picture* g = Glyph(ch);
      if (g == nullptr) {
        x += 4 * scale;
        continue;
      }
      for (int gy = 0; gy < g->Height(); ++gy)
        for (int gx = 0; gx < g->Width(); ++gx) {
          // '.' cells are background and are not drawn.
          if (g->rows[gy][gx] == '.') continue;
          // Each glyph is shaded top to bottom, with its first row in `top` and its last row in
          // `bottom`. A glyph one row high takes `top` only.
          double t = g->Height() > 1 ? static_cast<double>(gy) / (g->Height() - 1) : 0.0;
          Rgb c = Lerp(top, bottom, t);
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
              Rgb p = c;
              if (bevel && scale >= 4) {
                // Light on the glyph's upper and left outline, dark on its
                // lower and right outline; inner block edges stay plain.
                int edge = scale / 5 > 0 ? scale / 5 : 1;
                bool up = Ink(*g, gx, gy - 1), left = Ink(*g, gx - 1, gy);
                bool down = Ink(*g, gx, gy + 1), right = Ink(*g, gx + 1, gy);
                if ((dy < edge && !up) || (dx < edge && !left))
                  p = Lerp(c, Rgb{255, 250, 235}, 0.55);
                else if ((dy >= scale - edge && !down) || (dx >= scale - edge && !right))
                  p = Lerp(c, Rgb{60, 20, 0}, 0.45);
              }
              img.Set(x + gx * scale + dx, y + gy * scale + dy, p);
            }
        }
      x += (g->Width() + 1) * scale;
    }
  }

  void Centered(Image& img, const std::string& text, int y, int scale, Rgb top, Rgb bottom, bool bevel,
                Rgb shadow, int shadowOffset) const {
    // Centres the text on the image width. Text wider than the image gets a negative x.
    int x = (img.width - TextWidth(text, scale)) / 2;
    // The shadow is drawn first, in one flat colour without bevel, so the main text covers it and
    // only the offset edge shows.
    if (shadowOffset > 0) Draw(img, text, x + shadowOffset, y + shadowOffset, scale, shadow, shadow, false);
    Draw(img, text, x, y, scale, top, bottom, bevel);
  }

 private:
  // Cells outside the glyph count as empty, so the glyph's outer border always takes the bevel.
  static bool Ink(const pixelart::Picture& g, int x, int y) {
    return x >= 0 && y >= 0 && x < g.Width() && y < g.Height() && g.rows[y][x] != '.';
  }

  const ArtFile& art_;
};

void Line(Image& img, double x0, double y0, double x1, double y1, Rgb c, int thickness = 1) {
  // Steps over the longer axis, taking one sample per pixel plus one, so the line has no gaps.
  // Thickness grows as a square to the right and downward from each point.
  int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
    int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    for (int dy = 0; dy < thickness; ++dy)
      for (int dx = 0; dx < thickness; ++dx) img.Set(x + dx, y + dy, c);
  }
}

void Disc(Image& img, double cx, double cy, double r, Rgb c) {
  // Scans the circle's bounding box, widened by one pixel, and sets each pixel whose centre lies
  // within radius r.
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) img.Set(x, y, c);
}

// The title picture: a night-blue arena with a floor grid, six robots in
// their slot colours trading shots, and the name of the game above them.
Image Splash(const ArtFile& robotArt, const ArtFile& fontArt) {
  const int w = 512, h = 384;
  Image img(w, h);
  const Rgb skyTop{8, 14, 44}, skyBottom{26, 62, 118};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = Lerp(skyTop, skyBottom, static_cast<double>(y) / (h - 1));

  // Faint stars in the upper half, from a fixed pattern.
  unsigned s = 12345;
  for (int i = 0; i < 90; ++i) {
    s = s * 1103515245u + 12345u;
    int x = static_cast<int>((s >> 8) % w);
    s = s * 1103515245u + 12345u;
    int y = static_cast<int>((s >> 8) % 170);
    int b = 120 + static_cast<int>((s >> 20) % 100);
    img.Set(x, y,
            Rgb{static_cast<uint8_t>(b), static_cast<uint8_t>(b),
                static_cast<uint8_t>(b + 30 > 255 ? 255 : b + 30)});
  }

  // The arena floor: a grid in perspective below the horizon.
  const int horizon = 200;
  const Rgb grid{54, 120, 190};
  // The floor replaces the sky below the horizon. 184 is the height left below it (384 - 200).
  for (int y = horizon; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = Lerp(Rgb{20, 40, 84}, Rgb{12, 26, 60}, (y - horizon) / 184.0);
  for (int k = 0; k < 12; ++k) {
    double t = static_cast<double>(k) / 11.0;
    // Squaring t bunches the rows near the horizon. For example, k = 1 gives 184 / 121 ≈ 1.52, so
    // y = 202.
    int y = horizon + static_cast<int>(std::lround(184.0 * t * t));
    Line(img, 0, y, w - 1, y, Lerp(grid, Rgb{20, 40, 84}, 0.5 - 0.4 * t));
  }
  // The 25 lines are spaced 20 apart at the horizon and 90 apart at the bottom, so they fan out
  // from the centre.
  for (int k = -12; k <= 12; ++k) {
    double xTop = w / 2.0 + k * 20.0, xBottom = w / 2.0 + k * 90.0;
    Line(img, xTop, horizon, xBottom, h - 1, Lerp(grid, Rgb{20, 40, 84}, 0.45));
  }
  Line(img, 0, horizon, w - 1, horizon, Rgb{110, 190, 250});

  // Robots on the floor, drawn at twice their size, with shots between them.
  const pixelart::Picture* plain = robotArt.Find("plain");
  const pixelart::Picture* shielded = robotArt.Find("shielded");
  const int rx[6] = {40, 130, 224, 318, 410, 330};
  const int ry[6] = {270, 222, 280, 226, 268, 300};
  double cx[6], cy[6];
  for (int i = 0; i < 6; ++i) {
    // Robots are blitted at scale 2, so a 32-pixel picture covers 64 pixels and its centre is 32
    // from its corner.
    cx[i] = rx[i] + 32;
    cy[i] = ry[i] + 32;
  }
  const Rgb laser{255, 70, 70}, bullet{255, 230, 90};
  // A laser joins robots 1 and 3. Five yellow shots lie at sixths of the way from robot 0 to robot
  // 2, and four green shots at fifths from robot 4 to robot 5.
  Line(img, cx[1], cy[1], cx[3], cy[3], laser, 2);
  for (int i = 1; i < 6; ++i) {
    double t = i / 6.0;
    Disc(img, cx[0] + (cx[2] - cx[0]) * t, cy[0] + (cy[2] - cy[0]) * t, 2.2, bullet);
  }
  for (int i = 1; i < 5; ++i) {
    double t = i / 5.0;
    Disc(img, cx[4] + (cx[5] - cx[4]) * t, cy[4] + (cy[5] - cy[4]) * t, 2.2, Rgb{120, 255, 160});
  }
  // Robots are drawn after the shots, so they cover the shots' ends. Slots 2 and 3 use the
  // shielded picture.
  for (int i = 0; i < 6; ++i) {
    const pixelart::Picture* p = (i == 2 || i == 3) ? shielded : plain;
    if (p != nullptr) pixelart::Blit(img, pixelart::Render(*p, kSlotColours[i]), rx[i], ry[i], 2);
  }

  // The name, big, with a drop shadow; a line under it and the invitation.
  Font font(fontArt);
  // The title is drawn at scale 11 with a bevel and a shadow 6 pixels off. The two lines of small
  // text use scale 2 with a 1-pixel shadow.
  font.Centered(img, "GANTREX", 46, 11, Rgb{255, 226, 80}, Rgb{246, 112, 24}, true, Rgb{0, 0, 12}, 6);
  font.Centered(img, "PROGRAM YOUR ROBOTS. SEND THEM TO FIGHT.", 150, 2, Rgb{200, 230, 255},
                Rgb{150, 200, 250}, false, Rgb{0, 0, 20}, 1);
  font.Centered(img, "PRESS ANY KEY", 362, 2, Rgb{235, 240, 250}, Rgb{190, 205, 230}, false, Rgb{0, 0, 20},
                1);
  return img;
}

bool MakeGame(const std::string& artDir, const std::string& outDir) {
  ArtFile robotArt, fontArt, iconArt;
  // Any art file that fails to load stops the whole mode before anything is written.
  if (!Load(artDir + "/robot.txt", robotArt) || !Load(artDir + "/font.txt", fontArt) ||
      !Load(artDir + "/appicon.txt", iconArt))
    return false;
  const pixelart::Picture* plain = Need(robotArt, "plain", "robot.txt", 32, 32);
  const pixelart::Picture* shielded = Need(robotArt, "shielded", "robot.txt", 32, 32);
  const pixelart::Picture* app = Need(iconArt, "ICON_APP_MAIN", "appicon.txt", 32, 32);
  if (plain == nullptr || shielded == nullptr || app == nullptr) return false;

  // Writes one plain and one shielded picture for each of the six slot colours. The first failed
  // write stops the run, and earlier files stay in place.
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i);
    if (!Write(outDir + "/def" + n + ".bmp",
               pixelart::EncodeBmp24(pixelart::Render(*plain, kSlotColours[i]))) ||
        !Write(outDir + "/def" + n + "s.bmp",
               pixelart::EncodeBmp24(pixelart::Render(*shielded, kSlotColours[i]))))
      return false;
  }
  if (!Write(outDir + "/splash1.bmp", pixelart::EncodeBmp24(Splash(robotArt, fontArt)))) return false;

  // The icon is rendered without a slot colour. The 64-pixel version is the same picture blitted
  // at scale 2.
  Image icon = pixelart::Render(*app);
  Image icon64(64, 64);
  pixelart::Blit(icon64, icon, 0, 0, 2, false);
  return Write(outDir + "/gantrex.xpm", pixelart::EncodeXpm(icon, "ICON_APP_MAIN_xpm")) &&
         Write(outDir + "/gantrex.png", pixelart::EncodePng(icon, true)) &&
         Write(outDir + "/gantrex-64.png", pixelart::EncodePng(icon64, true)) &&
         Write(outDir + "/gantrex.ico", pixelart::EncodeIco(icon));
}

bool MakeDesktopIcons(const std::string& artDir, const std::string& outDir, char** sizes, int count) {
  ArtFile robotArt, iconArt;
  if (!Load(artDir + "/robot.txt", robotArt) || !Load(artDir + "/appicon.txt", iconArt)) return false;
  const pixelart::Picture* app = Need(iconArt, "ICON_APP_MAIN", "appicon.txt", 32, 32);
  const pixelart::Picture* robot = Need(robotArt, "plain", "robot.txt", 32, 32);
  if (app == nullptr || robot == nullptr) return false;
  const Image appImage = pixelart::Render(*app);
  // The robot-file icon uses the colour of slot 1.
  const Image robotImage = pixelart::Render(*robot, kSlotColours[1]);
  for (int i = 0; i < count; ++i) {
    // atoi gives 0 for text that is not a number, so such a size fails the range check. Sizes that
    // came before it have already been written.
    const int size = std::atoi(sizes[i]);
    if (size < 8 || size > 1024) return Fail(std::string("icon size out of range: ") + sizes[i]);
    const std::string n = std::to_string(size);
    if (!Write(outDir + "/gantrex-" + n + ".png", pixelart::EncodeIconPng(appImage, size)) ||
        !Write(outDir + "/robot-file-" + n + ".png", pixelart::EncodeIconPng(robotImage, size)))
      return false;
  }
  return true;
}

bool MakeIcons(const std::string& artPath, const std::string& outDir) {
  ArtFile art;
  if (!Load(artPath, art)) return false;
  if (art.pictures.empty()) return Fail(artPath + ": no pictures");
  for (const pixelart::Picture& p : art.pictures) {
    // Every picture must be 32x32. The check runs picture by picture, so any BMPs written before a
    // bad one remain.
    if (p.Width() != 32 || p.Height() != 32)
      return Fail(artPath + ": picture '" + p.name + "' must be 32x32");
    if (!Write(outDir + "/" + pixelart::Slug(p.name) + ".bmp", pixelart::EncodeBmp24(pixelart::Render(p))))
      return false;
  }
  return true;
}

bool MakePreview(const std::string& artPath, const std::string& outPath, int scale, int slot) {
  ArtFile art;
  if (!Load(artPath, art)) return false;
  if (art.pictures.empty()) return Fail(artPath + ": no pictures");
  int w = 0, h = 0;
  for (const pixelart::Picture& p : art.pictures) {
    // Each picture gets a one-cell margin on each side. For example, two 32x32 pictures at scale 4
    // give a width of (34 + 34) × 4 = 272 and a height of 136.
    w += (p.Width() + 2) * scale;
    h = std::max(h, (p.Height() + 2) * scale);
  }
  Image img(w, h, Rgb{236, 236, 236});
  int x = 0;
  for (const pixelart::Picture& p : art.pictures) {
    // Under each picture a backing of the same size is blitted first, then the picture rendered in
    // the chosen slot colour on top.
    Image white(p.Width(), p.Height());
    pixelart::Blit(img, white, x + scale, scale, scale, false);
    pixelart::Blit(img, pixelart::Render(p, kSlotColours[slot]), x + scale, scale, scale, true);
    x += (p.Width() + 2) * scale;
  }
  return Write(outPath, pixelart::EncodePng(img));
}

int Usage() {
  std::fprintf(stderr,
               "usage: gx-pictures game ARTDIR OUTDIR\n"
               "       gx-pictures desktop ARTDIR OUTDIR SIZE...\n"
               "       gx-pictures icons ART.txt OUTDIR\n"
               "       gx-pictures preview ART.txt OUT.png [SCALE] [SLOT]\n");
  // Misuse exits with 2, which keeps it apart from the 1 that a failed build returns.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "game" && argc == 4) return MakeGame(argv[2], argv[3]) ? 0 : 1;
  if (mode == "desktop" && argc >= 5) return MakeDesktopIcons(argv[2], argv[3], argv + 4, argc - 4) ? 0 : 1;
  if (mode == "icons" && argc == 4) return MakeIcons(argv[2], argv[3]) ? 0 : 1;
  if (mode == "preview" && argc >= 4 && argc <= 6) {
    // SCALE defaults to 4 and SLOT to 0. Out-of-range values print the usage text instead of
    // building.
    int scale = argc >= 5 ? std::atoi(argv[4]) : 4;
    int slot = argc >= 6 ? std::atoi(argv[5]) : 0;
    if (scale < 1 || scale > 16 || slot < 0 || slot > 5) return Usage();
    return MakePreview(argv[2], argv[3], scale, slot) ? 0 : 1;
  }
  return Usage();
}
