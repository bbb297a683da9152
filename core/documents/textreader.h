// Small readers for the text parts of robot files. Each skips leading
// whitespace (space, tab, line feed, vertical tab, form feed, carriage
// return) the way the file format allows, reads no more than its limit, and
// leaves the first character it does not take in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace textreader {

bool IsSpace(int c);
// Skips whitespace; false when the end of the file came first.
bool SkipSpace(std::FILE* file);
// A word of 1 to width non-whitespace characters (a longer word is cut: the
// rest stays in the file). buffer holds width + 1 bytes. False when no
// character could be read.
bool ReadWord(std::FILE* file, char* buffer, std::size_t width);
// A number of decimal digits, after whitespace and an optional '+'. False
// when there is none or it is larger than max.
bool ReadUnsigned(std::FILE* file, std::uint64_t max, std::uint64_t& value);
// The same with an optional '-': the value lies in [min, max].
bool ReadSigned(std::FILE* file, std::int64_t min, std::int64_t max, std::int64_t& value);
// Whitespace, a double quote, 1 to width characters other than a double
// quote, and the closing double quote. The text ends at a NUL (C string
// semantics); false when that leaves it empty.
bool ReadQuoted(std::FILE* file, std::size_t width, std::string& text);
// The bytes from the current position to the end of the file; -1 when the
// file cannot tell.
long Remaining(std::FILE* file);

}  // namespace textreader
