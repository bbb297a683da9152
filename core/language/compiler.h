// The robot language compiler: source text to bytecode (see encoding.h).
//
// Every entry point loads the tables with init_compiler, runs the first pass
// (preprocess: comments, "#!!define" lines, tokens), maps tokens to words
// (Tokenize) and empties the tables again before it returns, whatever the
// outcome: no symbol, define or label survives from one run to the next.
// The tables are global; the compiler is not reentrant (one thread only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/language/hash.h"
#include "core/language/keywords.h"
#include "core/language/linklist.h"
#include "core/language/sourcemap.h"
#include "core/language/symbol.h"
#include "core/word.h"

// The result of a compilation. In counting mode `code` is empty and `length`
// is the number of words the source would produce (without the final END).
struct CodeBlock {
  UWord length = 0;
  std::vector<Word> code;  // `length` words, the last one END
};

// One source token: its text lowercased, and where it stands in the source.
struct Token {
  std::string text;
  unsigned long position = 0;  // offset of its first character
  unsigned long length = 0;    // in characters
};

// What Tokenize makes of one token.
struct TokenValue {
  enum Kind : Word {
    kOutOfRange = 0,  // a number outside -2000000000..2000000000
    kOneWord = 1,
    kTwoWords = 2,
    kTooManyLabels = 3,  // a new label name, but every placeholder is taken
  };
  Word kind = kOutOfRange;
  Word words[2] = {0, 0};
};

// What a compilation notes for the tools that explain a program (the source
// map, the lint): every token in source order with its words, every define.
struct TokenRecord {
  unsigned long position = 0;  // in the source
  unsigned long length = 0;
  Word address = 0;  // of its first word; for a label definition, the address it marks
  Word words = 0;    // 0 for a label definition, else 1 or 2
};
struct DefineRecord {
  std::string name;            // as written
  unsigned long position = 0;  // of the name
  unsigned long valuePosition = 0;
  unsigned long valueLength = 0;
  TokenValue value;  // what the name compiles to
};
struct CompileRecord {
  std::vector<TokenRecord> tokens;
  std::vector<DefineRecord> defines;
};

// The compiler's tables (filled by init_compiler, emptied by deinit_compiler).
extern HashTable<Symbol, const char*> SymbolTable;  // keywords, both register forms, defines
extern HashTable<Symbol, const char*> VarTable;     // names that compile to two words
extern HashTable<Symbol, const char*> LabelTable;   // labels of the current compilation
extern LinkList<Token> tokens;                      // tokens of the current compilation
constexpr int kLabelLookupSize = 10000;
// Entry i: the code address of the label with placeholder 2000000001 + i, or -1.
extern Word LabelLookup[kLabelLookupSize];
extern Word CurrentLabelTemp;  // the next placeholder to hand out

// Compiles `source`, or only counts its words (countOnly). Returns null on any
// failure, after reporting it through CompileError / CompileWarning / Error.
std::unique_ptr<CodeBlock> CompileRobot(const char* source, bool countOnly);
// Compiles `source` as above and fills `map` (sourcemap.h) with where each
// word came from; `map` is empty when the source is refused.
std::unique_ptr<CodeBlock> CompileRobot(const char* source, SourceMap& map);
// Compiles `source` without any message, noting its tokens and defines in
// `record` (empty when the source is refused).
std::unique_ptr<CodeBlock> CompileQuietly(const char* source, CompileRecord& record);

// The first pass: fills `tokens`, executes "#!!define" lines, adds the number
// of label definitions to labelCount and of two-word tokens to twoWordCount.
// With report false it shows no message and only returns false on an error.
bool preprocess(const char* text, unsigned long& labelCount, unsigned long& twoWordCount, bool report);

// Maps one token that is not a label definition to its word or words; may
// enter a new label into LabelTable. Null only when memory runs out.
std::unique_ptr<TokenValue> Tokenize(const char* token);

// Selects (SelectCode) the token that produced the word at `address`; selects
// nothing for the final END or beyond. False, silently, when the tables cannot
// be loaded or the first pass fails.
bool SelectToken(const char* source, unsigned long address);

// Loads the keyword table into empty tables; false when a register entry
// cannot be inserted.
bool init_compiler();
// Frees the tokens and empties SymbolTable, LabelTable and VarTable.
void deinit_compiler();

// The six whitespace characters: space, LF, CR, tab, VT, FF.
bool isdelimiter(char ch);
// The eight characters that end a token: the whitespace, ';' and ','.
bool isextendeddelimiter(char ch);
// Lowercases in place (ASCII letters; any byte is safe).
void strtolower(char* s);
void strtolower(std::string& s);
