// What the commands read: their files (whole, with a size limit checked
// before the reading) and the numbers of their options. One reader and one
// number parser for every command.
#pragma once

#include <cstddef>
#include <string>

#include "core/documents/robot.h"

// The largest robot source text a command reads (the robot file limit).
constexpr std::size_t kMaxSourceBytes = kMaxRobotFileBytes;

enum class ReadResult {
  kRead,
  kUnreadable,  // cannot be opened or read (missing, a folder, no permission...)
  kTooLarge,    // larger than the limit: refused before it is read whole
};

// Reads the file at path whole into text. A regular file above maxBytes is
// refused by its size before anything is read; any other file (a pipe, a
// device) is read up to maxBytes and refused when it holds more. On failure
// error holds the message without the "error: " prefix:
//   cannot read PATH: REASON
//   PATH is too large for WHAT (more than N bytes)
ReadResult ReadInputFile(const std::string& path, std::size_t maxBytes, const char* what, std::string& text,
                         std::string& error);

// The exit status of a failed read: 2 a file that cannot be read, 1 a file
// refused for its size.
int ExitStatusOf(ReadResult result);

// Whether path opens for reading as something other than a folder. A command
// that hands a robot file to the game's reader asks first, so that a file
// that is missing or unreadable gives exit status 2 and a malformed one 1.
// why, when given, receives the system's reason when it does not.
bool CanOpen(const std::string& path, std::string* why = nullptr);

// A whole decimal number from low to high: an optional sign and digits,
// nothing else. False for anything else (the value is then untouched).
bool ParseNumber(const std::string& text, long long low, long long high, long long& value);

// Whether the path names a robot file: it ends in ".bot" in any case.
bool IsRobotFileName(const std::string& path);

// The file name without directory and extension.
std::string Stem(const std::string& path);
