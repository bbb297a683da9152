/*
 * Checks bytes for valid UTF-8, and turns text back into bytes, staying in Latin-1 only while
 * every character fits in one byte.
 */
#include "ui/stations/textconv.h"

// Rejects unknown lead bytes, bad continuation bytes, and a sequence cut off by the end. It also
// rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), surrogates D800
// to DFFF, and values above 10FFFF.
bool IsUtf8(const char* bytes, std::size_t length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    unsigned char c = s[i];
    std::size_t extra;
    unsigned long min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= length) return false;
    unsigned long cp = c & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// latin1 is both input and output: one character above U+00FF switches the whole text to UTF-8 and
// clears the flag, so later calls given the same flag write UTF-8 as well.
std::string WxToBytes(const wxString& text, bool& latin1) {
  if (latin1) {
    bool fits = true;
    for (wxUniChar ch : text)
      if (ch.GetValue() > 0xFF) {
        fits = false;
        break;
      }
    if (fits) {
      std::string out;
      out.reserve(text.length());
      for (wxUniChar ch : text) out.push_back(static_cast<char>(ch.GetValue()));
      return out;
    }
    latin1 = false;
  }
  wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}
