// Pixel-art pictures kept as readable text, and the few image encodings the
// game needs (BMP, PNG, XPM, ICO). Plain C++ with no toolkit: the picture
// generator and the sample-robot checks both use it.
//
// An art file is line based:
//   # a comment (outside a picture)
//   colour C VALUE       the character C paints VALUE, a colour written as
//                        RRGGBB in hex, or one of the slot shades "slot",
//                        "slot-dark", "slot-light", "slot-pale", which take
//                        their colour from the slot a picture is rendered for
//   picture NAME         the lines that follow, up to "end", are the rows of
//   ...                  the picture NAME, top row first; every row has the
//   end                  same length and every character has a colour
// A picture sees the colours defined before it. Pure white (FFFFFF) is the
// transparent background wherever the game draws a robot picture, so robot
// art keeps white for the background only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pixelart {

struct Rgb {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kWhite{255, 255, 255};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row, top row first

  Image() = default;
  Image(int w, int h, Rgb fill = kWhite) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) At(x, y) = c;
  }
};

// A colour as written in an art file: fixed, or a shade of the slot colour.
struct ColourSpec {
  enum Kind { kFixed, kSlot, kSlotDark, kSlotLight, kSlotPale };
  Kind kind = kFixed;
  Rgb fixed;
};

struct Picture {
  std::string name;
  std::vector<std::string> rows;
  std::map<char, ColourSpec> palette;  // the colours known when the picture began
  int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int Height() const { return static_cast<int>(rows.size()); }
};

struct ArtFile {
  std::vector<Picture> pictures;
  const Picture* Find(const std::string& name) const {
    for (const Picture& p : pictures)
      if (p.name == name) return &p;
    return nullptr;
  }
};

inline std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

inline bool ParseHexColour(const std::string& text, Rgb& out) {
  if (text.size() != 6) return false;
  unsigned value = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    else
      return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  out = Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return true;
}

inline bool ParseColourSpec(const std::string& text, ColourSpec& out) {
  if (text == "slot")
    out.kind = ColourSpec::kSlot;
  else if (text == "slot-dark")
    out.kind = ColourSpec::kSlotDark;
  else if (text == "slot-light")
    out.kind = ColourSpec::kSlotLight;
  else if (text == "slot-pale")
    out.kind = ColourSpec::kSlotPale;
  else {
    out.kind = ColourSpec::kFixed;
    return ParseHexColour(text, out.fixed);
  }
  return true;
}

// Reads an art file from text; on failure error names the line and the fault.
inline bool ParseArt(const std::string& text, ArtFile& out, std::string& error) {
  std::map<char, ColourSpec> palette;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  Picture* current = nullptr;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (current != nullptr) {
      if (Trim(line) == "end") {
        if (current->rows.empty()) return fail("picture '" + current->name + "' has no rows");
        current = nullptr;
        continue;
      }
      if (!current->rows.empty() && line.size() != current->rows[0].size())
        return fail("row of " + std::to_string(line.size()) + " pixels in picture '" + current->name +
                    "', whose rows have " + std::to_string(current->rows[0].size()));
      for (char ch : line)
        if (current->palette.count(ch) == 0) return fail(std::string("no colour for '") + ch + "'");
      if (line.empty()) return fail("empty row in picture '" + current->name + "'");
      current->rows.push_back(line);
      continue;
    }
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t.compare(0, 7, "colour ") == 0) {
      // "colour C VALUE": C is the one character after the keyword's space.
      if (t.size() < 10 || t[8] != ' ') return fail("expected 'colour C VALUE'");
      ColourSpec colourSpec;
      if (!ParseColourSpec(Trim(t.substr(9)), colourSpec))
        return fail("bad colour '" + Trim(t.substr(9)) + "'");
      palette[t[7]] = colourSpec;
      continue;
    }
    if (t.compare(0, 8, "picture ") == 0) {
      std::string name = Trim(t.substr(8));
      if (name.empty()) return fail("picture without a name");
      if (out.Find(name) != nullptr) return fail("second picture named '" + name + "'");
      out.pictures.push_back(Picture{name, {}, palette});
      current = &out.pictures.back();
      continue;
    }
    return fail("unexpected '" + t + "'");
  }
  if (current != nullptr) return fail("picture '" + current->name + "' has no 'end'");
  return true;
}

inline bool LoadArt(const std::string& path, ArtFile& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << f.rdbuf();
  if (!ParseArt(buffer.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

inline uint8_t Mix(uint8_t from, uint8_t to, int percent) {
  return static_cast<uint8_t>(from + (static_cast<int>(to) - from) * percent / 100);
}

// The shades of a slot colour. None of them is pure white, which would turn
// transparent in the arena.
inline Rgb Shade(const ColourSpec& colourSpec, Rgb slot) {
  Rgb c;
  switch (colourSpec.kind) {
    case ColourSpec::kFixed:
      return colourSpec.fixed;
    case ColourSpec::kSlot:
      c = slot;
      break;
    case ColourSpec::kSlotDark:
      c = Rgb{Mix(slot.r, 0, 45), Mix(slot.g, 0, 45), Mix(slot.b, 0, 45)};
      break;
    case ColourSpec::kSlotLight:
      c = Rgb{Mix(slot.r, 255, 45), Mix(slot.g, 255, 45), Mix(slot.b, 255, 45)};
      break;
    case ColourSpec::kSlotPale:
      c = Rgb{Mix(slot.r, 255, 75), Mix(slot.g, 255, 75), Mix(slot.b, 255, 75)};
      break;
  }
  if (c == kWhite) c = Rgb{250, 250, 250};
  return c;
}

inline Image Render(const Picture& p, Rgb slot = Rgb{128, 128, 128}) {
  Image img(p.Width(), p.Height());
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.At(x, y) = Shade(p.palette.at(p.rows[y][x]), slot);
  return img;
}

// Copies src onto dst at (x, y), each pixel as a scale-by-scale block; white
// source pixels are transparent when keyWhite is set.
inline void Blit(Image& dst, const Image& src, int x, int y, int scale = 1, bool keyWhite = true) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx) {
      Rgb c = src.At(sx, sy);
      if (keyWhite && c == kWhite) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) dst.Set(x + sx * scale + dx, y + sy * scale + dy, c);
    }
}

inline void PutLE16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLE32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A Windows bitmap: 24 bits per pixel, uncompressed, rows bottom-up padded
// to four bytes. Every reader of BMP files takes this form.
inline std::string EncodeBmp24(const Image& img) {
  const uint32_t rowBytes = (static_cast<uint32_t>(img.width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(img.height);
  std::string s;
  s += "BM";
  PutLE32(s, 14 + 40 + dataBytes);
  PutLE32(s, 0);
  PutLE32(s, 14 + 40);
  PutLE32(s, 40);
  PutLE32(s, static_cast<uint32_t>(img.width));
  PutLE32(s, static_cast<uint32_t>(img.height));
  PutLE16(s, 1);
  PutLE16(s, 24);
  PutLE32(s, 0);  // BI_RGB
  PutLE32(s, dataBytes);
  PutLE32(s, 2835);  // 72 dots per inch
  PutLE32(s, 2835);
  PutLE32(s, 0);
  PutLE32(s, 0);
  for (int y = img.height - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < img.width; ++x) {
      const Rgb& c = img.At(x, y);
      s.push_back(static_cast<char>(c.b));
      s.push_back(static_cast<char>(c.g));
      s.push_back(static_cast<char>(c.r));
      written += 3;
    }
    for (; written < rowBytes; ++written) s.push_back('\0');
  }
  return s;
}

inline uint32_t Crc32(const std::string& data, size_t from, size_t count) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < from + count; ++i)
    c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline void PngChunk(std::string& png, const char* type, const std::string& body) {
  PutBE32(png, static_cast<uint32_t>(body.size()));
  size_t start = png.size();
  png += type;
  png += body;
  PutBE32(png, Crc32(png, start, body.size() + 4));
}

// A PNG of `channels` (3 RGB, 4 RGBA) from rows of raw samples, each row led
// by its filter byte, in stored (uncompressed) deflate blocks: larger than it
// could be, but exact and free of any library.
inline std::string EncodePngRows(int width, int height, int channels, const std::string& raw) {
  std::string z;
  z.push_back(0x78);
  z.push_back(0x01);
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    PutLE16(z, static_cast<unsigned>(n));
    PutLE16(z, static_cast<unsigned>(~n & 0xFFFF));
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (char ch : raw) {
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBE32(ihdr, static_cast<uint32_t>(width));
  PutBE32(ihdr, static_cast<uint32_t>(height));
  ihdr.push_back(8);                                         // bits per channel
  ihdr.push_back(static_cast<char>(channels == 4 ? 6 : 2));  // RGBA or RGB
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  PngChunk(png, "IHDR", ihdr);
  PngChunk(png, "IDAT", z);
  PngChunk(png, "IEND", "");
  return png;
}

// A PNG of the image; with whiteTransparent, white becomes transparent.
inline std::string EncodePng(const Image& img, bool whiteTransparent = false) {
  const int channels = whiteTransparent ? 4 : 3;
  std::string raw;
  for (int y = 0; y < img.height; ++y) {
    raw.push_back('\0');  // filter: none
    for (int x = 0; x < img.width; ++x) {
      const Rgb& c = img.At(x, y);
      raw.push_back(static_cast<char>(c.r));
      raw.push_back(static_cast<char>(c.g));
      raw.push_back(static_cast<char>(c.b));
      if (channels == 4) raw.push_back(static_cast<char>(c == kWhite ? 0 : 255));
    }
  }
  return EncodePngRows(img.width, img.height, channels, raw);
}

// A picture with white as its transparent background, resized to size x size
// for a desktop icon theme. A size that is a whole multiple of the picture
// keeps its hard pixel edges; any other size takes, for each new pixel, the
// average of the picture's pixels under it weighted by the area covered, with
// transparent pixels counting towards transparency only (so that edges do not
// turn pale). The result is a PNG with alpha.
inline std::string EncodeIconPng(const Image& img, int size) {
  std::string raw;
  const double sx = static_cast<double>(img.width) / size, sy = static_cast<double>(img.height) / size;
  for (int y = 0; y < size; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, opaque = 0, total = 0;
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      for (int py = static_cast<int>(y0); py < img.height && py < y1; ++py) {
        const double h = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(x0); px < img.width && px < x1; ++px) {
          const double w = (std::min<double>(px + 1, x1) - std::max<double>(px, x0)) * h;
          if (w <= 0) continue;
          total += w;
          const Rgb& c = img.At(px, py);
          if (c == kWhite) continue;
          r += c.r * w;
          g += c.g * w;
          b += c.b * w;
          opaque += w;
        }
      }
      auto channel = [opaque](double v) { return static_cast<char>(static_cast<int>(v / opaque + 0.5)); };
      if (opaque > 0) {
        raw.push_back(channel(r));
        raw.push_back(channel(g));
        raw.push_back(channel(b));
      } else {
        raw.append(3, '\0');
      }
      raw.push_back(static_cast<char>(total > 0 ? static_cast<int>(255 * opaque / total + 0.5) : 0));
    }
  }
  return EncodePngRows(size, size, 4, raw);
}

// An XPM image as C source, declaring `static const char* const NAME[]`;
// white is written as the transparent colour "None".
inline std::string EncodeXpm(const Image& img, const std::string& variable) {
  static const char kCodes[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+@#$%&*=-;:>,<1!~^/()_[]{}|`'?";
  std::vector<Rgb> colours;
  std::vector<char> codes;
  auto codeOf = [&](const Rgb& c) -> char {
    if (c == kWhite) return ' ';
    for (size_t i = 0; i < colours.size(); ++i)
      if (colours[i] == c) return codes[i];
    size_t next = colours.size() < sizeof(kCodes) - 1 ? colours.size() : sizeof(kCodes) - 2;
    colours.push_back(c);
    codes.push_back(kCodes[next]);
    return codes.back();
  };
  std::vector<std::string> rows;
  for (int y = 0; y < img.height; ++y) {
    std::string row;
    for (int x = 0; x < img.width; ++x) row.push_back(codeOf(img.At(x, y)));
    rows.push_back(row);
  }
  std::string s = "/* XPM */\nstatic const char* const " + variable + "[] = {\n";
  s += "\"" + std::to_string(img.width) + " " + std::to_string(img.height) + " " +
       std::to_string(colours.size() + 1) + " 1\",\n";
  s += "\"  c None\",\n";
  for (size_t i = 0; i < colours.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", colours[i].r, colours[i].g, colours[i].b);
    s += std::string("\"") + codes[i] + " c #" + hex + "\",\n";
  }
  for (size_t i = 0; i < rows.size(); ++i) s += "\"" + rows[i] + "\"" + (i + 1 < rows.size() ? ",\n" : "\n");
  s += "};\n";
  return s;
}

// A Windows icon holding one 32-bit image with an AND mask; white is
// transparent.
inline std::string EncodeIco(const Image& img) {
  const uint32_t maskRow = ((static_cast<uint32_t>(img.width) + 31) / 32) * 4;
  const uint32_t xorBytes = static_cast<uint32_t>(img.width) * img.height * 4;
  const uint32_t andBytes = maskRow * static_cast<uint32_t>(img.height);
  const uint32_t imageBytes = 40 + xorBytes + andBytes;
  std::string s;
  PutLE16(s, 0);
  PutLE16(s, 1);  // icon
  PutLE16(s, 1);  // one image
  s.push_back(static_cast<char>(img.width >= 256 ? 0 : img.width));
  s.push_back(static_cast<char>(img.height >= 256 ? 0 : img.height));
  s.push_back(0);  // no palette
  s.push_back(0);
  PutLE16(s, 1);
  PutLE16(s, 32);
  PutLE32(s, imageBytes);
  PutLE32(s, 6 + 16);
  PutLE32(s, 40);
  PutLE32(s, static_cast<uint32_t>(img.width));
  PutLE32(s, static_cast<uint32_t>(img.height) * 2);  // colour image and mask
  PutLE16(s, 1);
  PutLE16(s, 32);
  PutLE32(s, 0);
  PutLE32(s, xorBytes + andBytes);
  PutLE32(s, 0);
  PutLE32(s, 0);
  PutLE32(s, 0);
  PutLE32(s, 0);
  for (int y = img.height - 1; y >= 0; --y)
    for (int x = 0; x < img.width; ++x) {
      const Rgb& c = img.At(x, y);
      s.push_back(static_cast<char>(c.b));
      s.push_back(static_cast<char>(c.g));
      s.push_back(static_cast<char>(c.r));
      s.push_back(static_cast<char>(c == kWhite ? 0 : 255));
    }
  for (int y = img.height - 1; y >= 0; --y) {
    std::string row(maskRow, '\0');
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y) == kWhite) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    s += row;
  }
  return s;
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// "Shields Down" -> "shields-down": a picture name as a file name.
inline std::string Slug(const std::string& name) {
  std::string s;
  for (char ch : name) {
    if (ch >= 'A' && ch <= 'Z')
      s.push_back(static_cast<char>(ch - 'A' + 'a'));
    else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
      s.push_back(ch);
    else if (!s.empty() && s.back() != '-')
      s.push_back('-');
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

}  // namespace pixelart
