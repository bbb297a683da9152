// What each operator and register does, in a sentence: the rows of the help
// book's operator and register tables as plain text, for the drafting board's
// call tips. The help book test keeps them equal to the pages
// (ui/resources/help/operators.html and registers.html): change both.
#pragma once

#include <cstddef>
#include <string>

struct WordHelp {
  // The keywords the row explains, separated by blanks ("jump return").
  const char* keywords;
  // Operators: the stack effect ("a b → r"); empty for registers.
  const char* stack;
  // Operators: the result or meaning column. Registers: the page's columns
  // named in lower case ("read: ...; write: ..." or "fires: ...; needs: ...").
  const char* meaning;
};

extern const WordHelp kWordHelp[];
extern const std::size_t kWordHelpCount;

// The row that explains a keyword (any case; a register's address form with
// its apostrophe too), or null.
const WordHelp* FindWordHelp(const std::string& keyword);

// The call tip of a keyword: "keyword  stack" on the first line, then the
// first sentence of the meaning, broken into lines of at most `width`
// characters. Empty when no row explains it.
std::string WordHelpTip(const std::string& keyword, std::size_t width = 72);
