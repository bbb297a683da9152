// The source map: for every word of a compiled program, the source token it
// came from, with its 1-based line and column (counted as in compiler
// messages: a line ends at LF, CR or CR LF; a column counts bytes, so one
// Latin-1 character is one column).
//
//  - A token that compiles to two words (a register's value form such as
//    `aim`, or a two-word define) gives both words the same location.
//  - A define expands where it is used: each of its words maps to the use
//    site of the define's name, never to the "#!!define" line.
//  - Label definitions and comments produce no words and so appear nowhere.
//  - The final END word, which no token produces, maps to the end of the
//    source text, with an empty token.
//
// The map is built by compiling the source once more, silently; the bytecode
// and the robot file are not involved. Words() holds the words that
// compilation produced, so a caller can check that a map belongs to a given
// program (Matches) before trusting it.
#pragma once

#include <string>
#include <vector>

#include "core/word.h"

struct SourceLocation {
  Word line = 1;               // 1-based
  Word column = 1;             // 1-based
  std::string token;           // the token as written (letter case kept); empty for END
  unsigned long position = 0;  // offset of the token's first character in the source
  unsigned long length = 0;    // the token's length in characters
};

class SourceMap {
 public:
  // The number of words mapped (the program's length, END included).
  Word Size() const { return static_cast<Word>(locations_.size()); }
  // Where the word at `address` came from; nullptr outside the program.
  const SourceLocation* At(Word address) const;
  // The first address compiled from a token on `line`, or -1 when no word
  // comes from that line (blank, a comment, only labels or a define line).
  Word FirstAddressOnLine(Word line) const;

  // The words the compilation produced, END included.
  const std::vector<Word>& Words() const { return words_; }
  // True when `code` (length words) is exactly the program this map describes.
  bool Matches(const Word* code, UWord length) const;

  const std::vector<SourceLocation>& Locations() const { return locations_; }

 private:
  friend class SourceMapBuilder;
  std::vector<SourceLocation> locations_;
  std::vector<Word> words_;
};

// Fills a map from the compiler's record: one span of source text per word
// before END (the compiler's side of the map; callers use BuildSourceMap).
class SourceMapBuilder {
 public:
  struct Span {
    unsigned long position;
    unsigned long length;
  };
  // `spans` are in source order, one per word of `code` except the final END.
  static void Build(const char* source, std::size_t size, const std::vector<Span>& spans,
                    const std::vector<Word>& code, SourceMap& map);
};

// How a place in the source is named to the player, after "at ":
// "line 12 column 5: fire'" (the token as written; "the end of the
// program" for END, which has none).
std::string PlaceText(const SourceLocation& at);

// Compiles `source` without any message and fills `map`. False (and `map`
// empty) when the source does not compile.
bool BuildSourceMap(const char* source, SourceMap& map);

// The 1-based line and column of a character offset in `text` (an offset past
// the end is the end of the text).
struct LineColumn {
  unsigned long line = 1;
  unsigned long column = 1;
};
LineColumn LineColumnOf(const char* text, unsigned long size, unsigned long position);
