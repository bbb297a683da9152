// The compiler's first pass over the text, shared by every entry point (an
// internal header of core/language). It strips comments, finds "#!!define"
// lines and cuts the rest into tokens, and hands each token and define to a
// sink; what a token or define means is the sink's business.
//
// At each position, in this order: a '{' opens a brace comment (nested up to
// 4000000000 deep; inside one only braces count); a '}' closes one, and at
// depth 0 is an error; a '#' starts a line comment (ended by LF, CR or VT,
// not by FF) unless "#!!define" in any letter case and a whitespace
// character follow, which starts a define line; whitespace is skipped; any
// other character starts a token, which runs up to the first whitespace,
// ';' or ',' (consumed with it, so a token can be empty). Braces and '#' are
// ordinary characters inside a token.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/messages.h"

namespace scanner {

// The first pass's reporting: silent when report is false. Every method
// returns false, so that a failure can be returned in one statement.
class Reporter {
 public:
  explicit Reporter(bool report) : report_(report) {}
  bool report() const { return report_; }
  bool Fail(unsigned long position, unsigned long length, const char* text) const {
    if (report_) CompileError(static_cast<long>(position), static_cast<long>(length), "%s", text);
    return false;
  }
  bool Error(const char* text) const {
    if (report_) ::Error("%s", text);
    return false;
  }
  void Warn(const char* text) const {
    if (report_) CompileWarning("%s", text);
  }

 private:
  bool report_;
};

// Character classes: the six whitespace characters (space, LF, CR, tab, VT,
// FF) separate; they, ';' and ',' end a token, and so does the NUL that ends
// the text. A colon in a token makes it a label definition.
enum : std::uint8_t { kWhitespace = 1, kEndsToken = 2, kColon = 4 };
constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> c{};
  for (unsigned char ch : {' ', '\n', '\r', '\t', '\v', '\f'}) c[ch] = kWhitespace | kEndsToken;
  c[static_cast<unsigned char>(';')] = kEndsToken;
  c[static_cast<unsigned char>(',')] = kEndsToken;
  c[0] = kEndsToken;
  c[static_cast<unsigned char>(':')] = kColon;
  return c;
}
inline constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// Each byte with ASCII capitals lowered (tokens mean what they say in lower
// case; other bytes, Latin-1 letters among them, stay).
constexpr std::array<unsigned char, 256> MakeLower() {
  std::array<unsigned char, 256> l{};
  for (int ch = 0; ch < 256; ++ch)
    l[static_cast<std::size_t>(ch)] =
        static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return l;
}
inline constexpr std::array<unsigned char, 256> kLower = MakeLower();

// A name's key in the name table: its last eight bytes, shifted in one by
// one (so a name of up to eight bytes, which holds no NUL, is known by them
// alone), and a hash of the whole name.
struct NameKey {
  std::uint64_t tail;
  std::uint32_t hash;
};
constexpr std::uint64_t TailStep(std::uint64_t tail, unsigned char byte) { return (tail << 8) | byte; }

// The key of text[0, length) (lowered when kLowered) whose tail is `tail`.
template <bool kLowered>
inline NameKey FinishKey(const char* text, std::size_t length, std::uint64_t tail);

inline bool IsWhitespace(char ch) { return (kClasses[static_cast<unsigned char>(ch)] & kWhitespace) != 0; }
inline bool EndsToken(char ch) { return (kClasses[static_cast<unsigned char>(ch)] & kEndsToken) != 0; }
inline char ToLower(char ch) { return static_cast<char>(kLower[static_cast<unsigned char>(ch)]); }
inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A token starting with a digit, or with a sign followed by a digit, is a number.
inline bool IsNumberToken(const char* token, std::size_t length) {
  if (length == 0) return false;
  if (IsDigit(token[0])) return true;
  return length > 1 && (token[0] == '-' || token[0] == '+') && IsDigit(token[1]);
}

// The longest leading signed decimal integer of a token; false when it lies
// outside -2000000000..2000000000. The magnitude saturates just above the
// range, so digit strings of any length are judged on their full value.
bool ParseNumber(const char* token, std::size_t length, std::int32_t& value);

constexpr unsigned long long kMaxCommentDepth = 4000000000ull;
constexpr char kDefineKeyword[] = "#!!define";
constexpr std::size_t kDefineLength = sizeof kDefineKeyword - 1;  // 9
constexpr std::size_t kNoColon = static_cast<std::size_t>(-1);

inline bool StartsDefine(const char* text, std::size_t at, std::size_t size) {
  if (size - at <= kDefineLength) return false;
  for (std::size_t k = 0; k < kDefineLength; ++k)
    if (ToLower(text[at + k]) != kDefineKeyword[k]) return false;
  return IsWhitespace(text[at + kDefineLength]);
}

// Runs the first pass over text[0, size); text[size] must be the NUL that
// ends the text. The sink provides
//   bool Token(std::size_t start, std::size_t length, std::size_t lastColon,
//              std::uint64_t tail, std::uint64_t tailToColon)
//       (lastColon: offset of the token's last ':', or kNoColon; tail: of the
//       lowered token, see NameKey; tailToColon: of the part before lastColon)
//   bool Define(std::size_t nameStart, std::size_t nameLength,
//               std::size_t valueStart, std::size_t valueLength)
// which return false to stop the pass (after reporting why). False when the
// text or the sink refuses.
template <class Sink>
bool Scan(const char* text, std::size_t size, const Reporter& reporter, Sink& sink) {
  std::size_t i = 0;
  for (;;) {
    while (IsWhitespace(text[i])) ++i;
    if (i >= size) return true;
    const char ch = text[i];
    if (ch == '{') {
      // Inside a brace comment only braces count.
      unsigned long long depth = 0;
      do {
        if (text[i] == '{') {
          if (++depth > kMaxCommentDepth) return reporter.Fail(i, 1, "Too many nested comments");
        } else if (text[i] == '}') {
          --depth;
        }
        ++i;
      } while (depth > 0 && i < size);
      if (depth > 0) reporter.Warn("End of code found in comment");
      continue;
    }
    if (ch == '}') return reporter.Fail(i, 1, "Unexpected '}' found");
    if (ch == '#') {
      if (StartsDefine(text, i, size)) {
        // name and value: runs of characters up to whitespace; the text must
        // go on after the value.
        const char* kEnd = "Unexpected end of source code found";
        std::size_t j = i + kDefineLength;
        while (j < size && IsWhitespace(text[j])) ++j;
        if (j >= size) return reporter.Fail(size, 0, kEnd);
        const std::size_t nameStart = j;
        while (j < size && !IsWhitespace(text[j])) ++j;
        if (j >= size) return reporter.Fail(nameStart, 0, kEnd);
        const std::size_t nameLength = j - nameStart;
        while (j < size && IsWhitespace(text[j])) ++j;
        if (j >= size) return reporter.Fail(size, 0, kEnd);
        const std::size_t valueStart = j;
        while (j < size && !IsWhitespace(text[j])) ++j;
        if (j >= size) return reporter.Fail(valueStart, 0, kEnd);
        if (!sink.Define(nameStart, nameLength, valueStart, j - valueStart)) return false;
        i = j + 1;  // past the character that ended the value
      } else {
        // A form feed does not end a line comment.
        while (i < size && text[i] != '\n' && text[i] != '\r' && text[i] != '\v') ++i;
        ++i;
      }
      if (i >= size) return true;
      continue;
    }
    // The token runs to the first character that ends one (the final NUL
    // among them), which is consumed with it.
    const std::size_t start = i;
    std::size_t colon = kNoColon;
    std::uint64_t tail = 0;
    std::uint64_t tailToColon = 0;
    for (;; ++i) {
      const unsigned char byte = static_cast<unsigned char>(text[i]);
      if (const std::uint8_t cls = kClasses[byte]) {
        if (cls & kEndsToken) break;
        colon = i;
        tailToColon = tail;
      }
      tail = TailStep(tail, kLower[byte]);
    }
    if (!sink.Token(start, i - start, colon, tail, tailToColon)) return false;
    if (++i >= size) return true;
  }
}

template <bool kLowered>
inline NameKey FinishKey(const char* text, std::size_t length, std::uint64_t tail) {
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  if (length <= 8) return NameKey{tail, static_cast<std::uint32_t>((tail * kGolden) >> 32)};
  // FNV-1a over every byte of a longer name.
  std::uint32_t h = 2166136261u;
  for (std::size_t k = 0; k < length; ++k) {
    const unsigned char byte = static_cast<unsigned char>(text[k]);
    h = (h ^ (kLowered ? kLower[byte] : byte)) * 16777619u;
  }
  return NameKey{tail, h};
}

// The key of a name as written.
inline NameKey KeyOf(const char* text, std::size_t length) {
  std::uint64_t tail = 0;
  for (std::size_t k = 0; k < length; ++k) tail = TailStep(tail, static_cast<unsigned char>(text[k]));
  return FinishKey<false>(text, length, tail);
}

}  // namespace scanner
