#include "ui/stations/animation.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/documents/safefile.h"
#include "core/record/player.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/arenacanvas.h"

namespace {

// The arena's back buffer after a fresh render, `zoom` times as large.
wxImage RenderArena(int zoom) {
  cScrolledArena::Render();
  const ArenaCanvas& frame = cScrolledArena::Frame();
  wxImage image(std::max(frame.Width(), 1), std::max(frame.Height(), 1), false);
  if (frame.Width() > 0 && frame.Height() > 0)
    std::memcpy(image.GetData(), frame.Data(), static_cast<std::size_t>(frame.Width()) * frame.Height() * 3);
  if (zoom > 1) image.Rescale(image.GetWidth() * zoom, image.GetHeight() * zoom, wxIMAGE_QUALITY_NEAREST);
  return image;
}

// An animated GIF, frame by frame into memory: each frame has its own colour
// table (its exact colours when it has at most 256, else wxQuantize's), and
// its pixels are LZW-compressed as the format asks.
class GifWriter {
 public:
  GifWriter(int width, int height) : width_(width), height_(height) {
    Put("GIF89a");
    Word16(width);
    Word16(height);
    bytes_ += '\0';  // no global colour table: each frame brings its own
    bytes_ += '\0';  // background colour
    bytes_ += '\0';  // pixel aspect ratio
    // Loop for ever.
    bytes_ += '\x21';
    bytes_ += '\xFF';
    bytes_ += '\x0B';
    Put("NETSCAPE2.0");
    bytes_ += '\x03';
    bytes_ += '\x01';
    Word16(0);
    bytes_ += '\0';
  }

  bool AddFrame(const wxImage& image, int delayMilliseconds) {
    if (image.GetWidth() != width_ || image.GetHeight() != height_) return false;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;  // red, green, blue per entry
    if (!Index(image, indices, palette)) return false;
    int bits = 1;
    while ((1u << bits) < palette.size() / 3) ++bits;
    // Graphic control: the delay in hundredths of a second, the frame left
    // in place under the next one.
    bytes_ += '\x21';
    bytes_ += '\xF9';
    bytes_ += '\x04';
    bytes_ += '\x04';
    Word16(std::max(delayMilliseconds / 10, 1));
    bytes_ += '\0';
    bytes_ += '\0';
    // The image: the whole screen, with its own colour table.
    bytes_ += '\x2C';
    Word16(0);
    Word16(0);
    Word16(width_);
    Word16(height_);
    bytes_ += static_cast<char>(0x80 | (bits - 1));
    palette.resize(static_cast<std::size_t>(3) << bits, 0);
    bytes_.append(reinterpret_cast<const char*>(palette.data()), palette.size());
    Compress(indices, std::max(bits, 2));
    return true;
  }

  std::string Finish() {
    bytes_ += '\x3B';
    return std::move(bytes_);
  }

 private:
  void Put(const char* text) { bytes_ += text; }
  void Word16(int v) {
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>((v >> 8) & 0xFF);
  }

  // Colour indices and the colour table of an image.
  static bool Index(const wxImage& image, std::vector<uint8_t>& indices, std::vector<uint8_t>& palette) {
    const std::size_t n = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    std::map<uint32_t, uint8_t> colours;
    indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const uint32_t key = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
      auto found = colours.find(key);
      if (found == colours.end()) {
        if (colours.size() == 256) return Quantised(image, indices, palette);
        found = colours.emplace(key, static_cast<uint8_t>(colours.size())).first;
        palette.push_back(rgb[3 * i]);
        palette.push_back(rgb[3 * i + 1]);
        palette.push_back(rgb[3 * i + 2]);
      }
      indices[i] = found->second;
    }
    return true;
  }

  static bool Quantised(const wxImage& image, std::vector<uint8_t>& indices, std::vector<uint8_t>& palette) {
    wxImage unused;
    wxPalette* table = nullptr;
    unsigned char* eightBit = nullptr;
    if (!wxQuantize::Quantize(image, unused, &table, 256, &eightBit, wxQUANTIZE_RETURN_8BIT_DATA) ||
        table == nullptr || eightBit == nullptr) {
      delete table;
      delete[] eightBit;
      return false;
    }
    std::unique_ptr<wxPalette> owned(table);
    std::unique_ptr<unsigned char[]> data(eightBit);
    indices.assign(data.get(), data.get() + static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
    palette.clear();
    for (int i = 0; i < owned->GetColoursCount(); ++i) {
      unsigned char r = 0, g = 0, b = 0;
      owned->GetRGB(i, &r, &g, &b);
      palette.push_back(r);
      palette.push_back(g);
      palette.push_back(b);
    }
    while (palette.size() < 6) palette.push_back(0);
    return true;
  }

  // The LZW code stream of the pixels, in sub-blocks of at most 255 bytes.
  // Codes grow from minCodeSize + 1 bits to 12; when the table is full a
  // clear code starts it afresh.
  void Compress(const std::vector<uint8_t>& indices, int minCodeSize) {
    bytes_ += static_cast<char>(minCodeSize);
    const int clearCode = 1 << minCodeSize;
    std::vector<uint16_t> next(4096 * 256, 0);  // next[code * 256 + index]: the code that extends code
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    std::string packed;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    const auto write = [&](int code) {
      bitBuffer |= static_cast<uint32_t>(code) << bitCount;
      bitCount += codeSize;
      while (bitCount >= 8) {
        packed += static_cast<char>(bitBuffer & 0xFF);
        bitBuffer >>= 8;
        bitCount -= 8;
      }
    };
    write(clearCode);
    int current = -1;
    for (uint8_t index : indices) {
      if (current < 0) {
        current = index;
        continue;
      }
      const std::size_t slot = static_cast<std::size_t>(current) * 256 + index;
      if (next[slot] != 0) {
        current = next[slot];
        continue;
      }
      write(current);
      next[slot] = static_cast<uint16_t>(++maxCode);
      if (maxCode >= (1 << codeSize)) ++codeSize;
      if (maxCode == 4095) {
        write(clearCode);
        std::fill(next.begin(), next.end(), 0);
        codeSize = minCodeSize + 1;
        maxCode = clearCode + 1;
      }
      current = index;
    }
    if (current >= 0) write(current);
    write(clearCode + 1);  // the end of the information
    if (bitCount > 0) packed += static_cast<char>(bitBuffer & 0xFF);
    for (std::size_t at = 0; at < packed.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
      bytes_ += static_cast<char>(length);
      bytes_.append(packed, at, length);
    }
    bytes_ += '\0';
  }

  int width_, height_;
  std::string bytes_;
};

}  // namespace

bool ExportAnimation(ReplayPlayer& player, const AnimationSettings& settings, const std::string& path,
                     std::string& why) {
  const uint32_t length = player.GetLength();
  const uint32_t to = std::min(settings.to, length);
  if (settings.every == 0) {
    why = "the frame step must be at least 1 chronon";
    return false;
  }
  if (settings.zoom < 1 || settings.zoom > kMaxAnimationZoom) {
    why = "the zoom must be from 1 to " + std::to_string(kMaxAnimationZoom);
    return false;
  }
  if (settings.from > to) {
    why = "the range starts at chronon " + std::to_string(settings.from) + " after its end (" +
          std::to_string(to) + "; the battle has " + std::to_string(length) + " chronons)";
    return false;
  }
  const uint32_t frames = (to - settings.from) / settings.every + 1;
  if (frames > kMaxAnimationFrames) {
    why = "the animation would have " + std::to_string(frames) + " frames, more than " +
          std::to_string(kMaxAnimationFrames) + ": choose a larger frame step or a shorter range";
    return false;
  }
  const uint32_t shown = player.GetPosition();
  player.SeekTo(settings.from);
  wxImage first = RenderArena(settings.zoom);
  GifWriter gif(first.GetWidth(), first.GetHeight());
  bool ok = gif.AddFrame(first, settings.frameMilliseconds);
  for (uint32_t frame = 1; ok && frame < frames; ++frame) {
    // Step by step, so that the explosions of the robots that die show.
    for (uint32_t k = 0; k < settings.every; ++k) player.StepForward();
    ok = gif.AddFrame(RenderArena(settings.zoom), settings.frameMilliseconds);
  }
  player.SeekTo(shown);
  if (!ok) {
    why = "a frame could not be made";
    return false;
  }
  return ReplaceFileWith(path, gif.Finish(), why);
}

bool ExportArenaFrame(int zoom, const std::string& path, std::string& why) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryOutputStream out;
  if (!RenderArena(std::max(zoom, 1)).SaveFile(out, wxBITMAP_TYPE_PNG)) {
    why = "the picture could not be made";
    return false;
  }
  std::string bytes(out.GetSize(), '\0');
  if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
  return ReplaceFileWith(path, bytes, why);
}
