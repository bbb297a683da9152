#include "core/documents/textreader.h"

namespace textreader {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool SkipSpace(std::FILE* file) {
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (!IsSpace(c)) {
      std::ungetc(c, file);
      return true;
    }
  }
  return false;
}

bool ReadWord(std::FILE* file, char* buffer, std::size_t width) {
  std::size_t n = 0;
  buffer[0] = '\0';
  if (!SkipSpace(file)) return false;
  while (n < width) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    if (IsSpace(c)) {
      std::ungetc(c, file);
      break;
    }
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return n > 0;
}

namespace {

// Digits into value; false without a digit or above max. Every digit is
// taken, so a failed number leaves no digit behind.
bool ReadDigits(std::FILE* file, std::uint64_t max, std::uint64_t& value) {
  value = 0;
  bool any = false, tooLarge = false;
  int c;
  while ((c = std::fgetc(file)) != EOF && c >= '0' && c <= '9') {
    any = true;
    if (!tooLarge) {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > max) tooLarge = true;
    }
  }
  if (c != EOF) std::ungetc(c, file);
  return any && !tooLarge;
}

}  // namespace

bool ReadUnsigned(std::FILE* file, std::uint64_t max, std::uint64_t& value) {
  value = 0;
  if (!SkipSpace(file)) return false;
  int c = std::fgetc(file);
  if (c != '+') std::ungetc(c, file);
  return ReadDigits(file, max, value);
}

bool ReadSigned(std::FILE* file, std::int64_t min, std::int64_t max, std::int64_t& value) {
  value = 0;
  if (!SkipSpace(file)) return false;
  int c = std::fgetc(file);
  bool negative = c == '-';
  if (c != '-' && c != '+') std::ungetc(c, file);
  // The magnitude bound: up to -min for negative numbers, max otherwise.
  std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
  if (negative && min >= 0) limit = 0;
  std::uint64_t magnitude;
  if (!ReadDigits(file, limit, magnitude)) return false;
  if (negative) {
    value = magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
  } else {
    value = static_cast<std::int64_t>(magnitude);
  }
  return value >= min && value <= max;
}

bool ReadQuoted(std::FILE* file, std::size_t width, std::string& text) {
  text.clear();
  if (!SkipSpace(file)) return false;
  if (std::fgetc(file) != '"') return false;
  int c;
  std::size_t read = 0;
  bool cut = false;
  while ((c = std::fgetc(file)) != EOF && c != '"') {
    if (read == width) return false;
    ++read;
    // The text ends at a NUL, as a C string does; the rest up to the quote
    // is read and dropped.
    if (c == '\0') cut = true;
    if (!cut) text.push_back(static_cast<char>(c));
  }
  // A text that a NUL cut to nothing could be written but never read again.
  return c == '"' && !text.empty();
}

long Remaining(std::FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

}  // namespace textreader
