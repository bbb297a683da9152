// What an editor asks about a robot source while it is being typed: the
// labels and defines it names (for completion and going to a definition) and
// its problems (the compiler's error and warnings, then the lint), without
// showing any message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SourceName {
  std::string name;            // lower case; a label without its colon
  unsigned long position = 0;  // of the defining token (a label) or of the name (a define)
  unsigned long length = 0;    // of the defining token or name as written
  bool define = false;         // a "#!!define" name, else a label
};

// The labels (each token with a colon defines the part before its last colon)
// and defines of source[0, size), in source order, as the compiler's first
// pass finds them; where that pass stops on an error, so does the list.
// source[size] must be the NUL that ends the text.
std::vector<SourceName> SourceNames(const char* source, std::size_t size);

struct SourceProblem {
  bool error = false;  // a compile error; else a compile or lint warning
  long position = -1;  // offset in the source, -1 when the message names no place
  long length = 0;
  std::string text;
};

// The compiler's error (it stops at the first) or its warnings, and for a
// source that compiles the lint's warnings (core/language/lint.h), in that
// order. Shows no message: the installed message sink hears nothing.
std::vector<SourceProblem> CheckSource(const char* source);
