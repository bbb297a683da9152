// What the commands write: standard output that must not be lost silently,
// and text that must not carry control bytes to a terminal.
#pragma once

#include <string>

// Makes sure file descriptors 0, 1 and 2 are open before anything else is:
// a closed one is opened on /dev/null (standard output and error read-only,
// so that writing to them still fails and is reported), so that no file the
// tool opens later can take its number and receive its output.
void GuardStandardStreams();

// Flushes standard output. True when everything written to it arrived;
// otherwise writes "error: cannot write WHAT: REASON" to standard error and
// returns false (the command then exits with status 2).
bool StdoutWritten(const char* what);

// "error: TEXT" for standard error, TEXT made visible (VisibleText) and
// without a leading "Error:" of the game's own messages, which would only
// repeat the prefix.
std::string ErrorLine(const std::string& text);

// A time left for a progress line: "42s", "3m 07s" or "2h 05m" (rounded to
// the second).
std::string Duration(double seconds);
