#include "core/language/compiler.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "core/language/encoding.h"
#include "core/language/nametable.h"
#include "core/language/scanner.h"
#include "core/language/sourcemap.h"
#include "core/messages.h"

HashTable<Symbol, const char*> SymbolTable;
HashTable<Symbol, const char*> VarTable;
HashTable<Symbol, const char*> LabelTable;
LinkList<Token> tokens;
Word LabelLookup[kLabelLookupSize];
Word CurrentLabelTemp = bytecode::kFirstPlaceholder;

namespace {

using scanner::IsNumberToken;
using scanner::ParseNumber;
using scanner::Reporter;

// The first six are the whitespace; the first eight end a token. The last two
// (hash sign and opening brace) are never consulted: inside a token they are
// ordinary characters. (The first pass reads the same sets from scanner.h.)
constexpr char QUILLET_DELIMITERS[] = {' ', '\n', '\r', '\t', '\v', '\f', ';', ','};
constexpr char EXTENDED_QUILLET_DELIMITERS[] = {' ', '\n', '\r', '\t', '\v', '\f', ';', ',', '#', '{'};
static_assert(sizeof QUILLET_DELIMITERS == 8 && sizeof EXTENDED_QUILLET_DELIMITERS == 10);

constexpr unsigned long kMaxProgramLength = 2000000000ul;

const char kOutOfMemoryMapping[] = "Out of memory error.  Unable to compile robot.";

// ---------------------------------------------------------------------------
// The tables of the original interface (SymbolTable, VarTable, LabelTable,
// tokens), used by Tokenize and preprocess only.

// Any token containing a colon defines a label.
bool IsLabelDefinition(const std::string& text) { return text.find(':') != std::string::npos; }

// The number of words a token of `tokens` compiles to. A name made two-word
// by "#!!define" but written like a number stays a number.
unsigned TokenSize(const Token& token) {
  if (IsLabelDefinition(token.text)) return 0;
  if (IsNumberToken(token.text.data(), token.text.size())) return 1;
  return VarTable.FindItem(token.text.c_str()) != nullptr ? 2 : 1;
}

// Tokenize without allocating the result; false only when memory runs out.
bool MapToken(const char* token, TokenValue& result) {
  result = TokenValue();
  const std::size_t length = std::strlen(token);
  if (IsNumberToken(token, length)) {
    Word value = 0;
    if (ParseNumber(token, length, value)) {
      result.kind = TokenValue::kOneWord;
      result.words[0] = value;
    }
    return true;
  }
  try {
    if (const Symbol* symbol = SymbolTable.FindItem(token)) {
      result.kind = symbol->followOn != 0 ? TokenValue::kTwoWords : TokenValue::kOneWord;
      result.words[0] = symbol->value;
      result.words[1] = symbol->followOn;
      return true;
    }
    if (const Symbol* label = LabelTable.FindItem(token)) {
      result.kind = TokenValue::kOneWord;
      result.words[0] = label->followOn != -1 ? label->followOn : label->value;
      return true;
    }
    // The first mention of a label; LabelLookup has room for placeholders up
    // to the last one and no further.
    if (CurrentLabelTemp > bytecode::kLastPlaceholder) {
      result.kind = TokenValue::kTooManyLabels;
      return true;
    }
    if (!LabelTable.InsertItem(Symbol(token, CurrentLabelTemp, -1))) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  result.kind = TokenValue::kOneWord;
  result.words[0] = CurrentLabelTemp++;
  return true;
}

// Puts the cursor of `tokens` on its tail, where list_insert appends.
void CursorToTail() {
  tokens.first();
  if (!tokens.is_item()) return;
  for (;;) {
    const auto mark = tokens.mark_cursor();
    tokens.next();
    if (!tokens.is_item()) {
      tokens.restore_cursor(mark);
      return;
    }
  }
}

// preprocess's sink: appends each token to `tokens` and enters each define
// into SymbolTable (and VarTable).
class TableSink {
 public:
  TableSink(const char* text, const Reporter& reporter, unsigned long& labelCount)
      : text_(text), reporter_(reporter), labelCount_(labelCount) {}

  bool Token(std::size_t start, std::size_t length, std::size_t colon, std::uint64_t, std::uint64_t) {
    ::Token token;
    token.text.assign(text_ + start, length);
    strtolower(token.text);
    token.position = start;
    token.length = length;
    if (colon != scanner::kNoColon) ++labelCount_;
    if (!tokens.list_insert(token)) return reporter_.Error(kOutOfMemoryMapping);
    return true;
  }

  // Name and value stand as written: a name with capitals never matches a
  // token, since tokens are lowercased.
  bool Define(std::size_t nameStart, std::size_t nameLength, std::size_t valueStart,
              std::size_t valueLength) {
    const std::string name(text_ + nameStart, nameLength);
    const std::string value(text_ + valueStart, valueLength);
    if (SymbolTable.FindItem(name.c_str()) != nullptr)
      return reporter_.Fail(valueStart, valueLength, "Duplicate #!!define found");
    TokenValue mapped;
    if (!MapToken(value.c_str(), mapped)) return reporter_.Error(kOutOfMemoryMapping);
    switch (mapped.kind) {
      case TokenValue::kOutOfRange:
        return reporter_.Fail(valueStart, valueLength, "Number out of range");
      case TokenValue::kTooManyLabels:
        return reporter_.Fail(valueStart, valueLength, "Too many labels");
      case TokenValue::kOneWord:
        if (!SymbolTable.InsertItem(Symbol(name.c_str(), mapped.words[0], 0)))
          return reporter_.Error(kOutOfMemoryMapping);
        return true;
      default: {
        const Symbol twoWords(name.c_str(), mapped.words[0], mapped.words[1]);
        if (!VarTable.InsertItem(twoWords) || !SymbolTable.InsertItem(twoWords))
          return reporter_.Error(kOutOfMemoryMapping);
        return true;
      }
    }
  }

 private:
  const char* text_;
  const Reporter& reporter_;
  unsigned long& labelCount_;
};

// ---------------------------------------------------------------------------
// The compiler proper: one pass over the text fills a contiguous token array
// and looks every name up once (NameTable::Intern); defines are executed as
// they come. The code pass then reads each token's entry directly.

// The keyword table is built once; every compilation starts from a copy.
const NameTable& KeywordNames() {
  static const NameTable table = NameTable::WithKeywords();
  return table;
}

class Compilation {
 public:
  // Token positions are held in 32 bits: a text of 4 GiB or more is refused
  // as if memory had run out (it would need many times that to compile).
  Compilation(const char* source, bool report)
      : text_(source), size_(std::strlen(source)), reporter_(report), names_(KeywordNames()) {
    if (size_ >= UINT32_MAX) throw std::bad_alloc();
    // A text holds at most one token per character, and at most one new name
    // per two (a name and a separator).
    tokens_.reset(new Tok[size_ + 1]);
    end_ = tokens_.get();
    names_.Reserve(size_ / 16 + 64);
  }

  // The first pass: tokens and defines (see scanner.h).
  bool Scan() { return scanner::Scan(text_, size_, reporter_, *this); }

  // The number of words the tokens compile to, without END: one per token
  // that is not a label definition, and one more for each use of a two-word
  // name (known only once every define is).
  unsigned long long CountWords() const {
    unsigned long long words = wordTokens_;  // (an unsigned long long: no overflow)
    for (const NameTable::Entry& e : names_.entries())
      if (e.symbolWords == 2) words += e.uses;
    return words;
  }

  // Maps every token to its words and resolves the label references; fills
  // `code` (`length` words, END included) and, when asked, `record`. False
  // after reporting why.
  bool Translate(std::vector<Word>& code, std::size_t length, CompileRecord* record);
  template <bool kRecord>
  bool Translate(Word* first, CompileRecord* record);

  // The token that produced the word at `address` (label definitions passed
  // over); false for END and beyond.
  bool TokenAt(unsigned long address, std::size_t& position, std::size_t& length) const {
    unsigned long sum = 0;
    for (const Tok* t = tokens_.get(); t != end_; ++t) {
      const unsigned size = Size(*t);
      if (size == 0) continue;
      if (sum + size > address) {
        position = t->position;
        length = t->length;
        return true;
      }
      sum += size;
    }
    return false;
  }

  const Reporter& reporter() const { return reporter_; }

  // Sink of the first pass.
  bool Token(std::size_t start, std::size_t length, std::size_t colon, std::uint64_t tail,
             std::uint64_t tailToColon) {
    const char* text = text_ + start;
    Tok& t = *end_++;
    t.position = static_cast<std::uint32_t>(start);
    t.length = static_cast<std::uint32_t>(length);
    if (colon != scanner::kNoColon) {
      // A label definition names the token cut at its last colon.
      t.label = true;
      t.name = names_.InternToken(text, colon - start, tailToColon);
    } else {
      t.label = false;
      t.name = -1;
      ++wordTokens_;
      // A number starts with a digit, or a sign and a digit; the byte after
      // a token ends it and is no digit, so no length check is needed.
      const unsigned char c0 = static_cast<unsigned char>(text[0]);
      const bool number = static_cast<unsigned>(c0 - '0') < 10u ||
                          ((c0 == '-' || c0 == '+') &&
                           static_cast<unsigned>(static_cast<unsigned char>(text[1]) - '0') < 10u);
      if (!number) {
        t.name = names_.InternToken(text, length, tail);
        ++names_[t.name].uses;
      }
    }
    return true;
  }

  // Sink of the first pass: a define's name and value as written. The value
  // means what it means at this point of the text: an earlier define, a
  // keyword, a number, or else a label.
  bool Define(std::size_t nameStart, std::size_t nameLength, std::size_t valueStart,
              std::size_t valueLength) {
    const std::int32_t name = names_.Intern(text_ + nameStart, nameLength);
    if (names_[name].symbolWords != 0)
      return reporter_.Fail(valueStart, valueLength, "Duplicate #!!define found");
    const char* value = text_ + valueStart;
    Word words[2] = {0, 0};
    std::uint8_t count = 1;
    if (IsNumberToken(value, valueLength)) {
      if (!ParseNumber(value, valueLength, words[0]))
        return reporter_.Fail(valueStart, valueLength, "Number out of range");
    } else {
      const std::int32_t v = names_.Intern(value, valueLength);
      NameTable::Entry& e = names_[v];
      if (e.symbolWords != 0) {
        count = e.symbolWords;
        words[0] = e.value;
        words[1] = e.followOn;
      } else if (e.placeholder != 0) {
        words[0] = e.placeholder;  // no label is defined before the code pass
      } else {
        if (nextPlaceholder_ > bytecode::kLastPlaceholder)
          return reporter_.Fail(valueStart, valueLength, "Too many labels");
        words[0] = e.placeholder = NewPlaceholder(-1);
      }
    }
    NameTable::Entry& n = names_[name];
    n.symbolWords = count;
    n.value = words[0];
    n.followOn = count == 2 ? words[1] : 0;
    if (recordDefines_ != nullptr) {
      DefineRecord d;
      d.name.assign(text_ + nameStart, nameLength);
      d.position = nameStart;
      d.valuePosition = valueStart;
      d.valueLength = valueLength;
      d.value.kind = count == 2 ? TokenValue::kTwoWords : TokenValue::kOneWord;
      d.value.words[0] = words[0];
      d.value.words[1] = n.followOn;
      recordDefines_->push_back(std::move(d));
    }
    return true;
  }

  void RecordDefinesIn(std::vector<DefineRecord>* defines) { recordDefines_ = defines; }

 private:
  struct Tok {
    std::uint32_t position;
    std::uint32_t length;
    std::int32_t name;  // NameTable entry; -1 for a number
    bool label;         // a label definition
  };

  unsigned Size(const Tok& t) const {
    if (t.label) return 0;
    return t.name >= 0 && names_[t.name].symbolWords == 2 ? 2 : 1;
  }

  // Hands out the next placeholder, its label at `address` (-1: not yet).
  Word NewPlaceholder(Word address) {
    labelAddresses_.push_back(address);
    return nextPlaceholder_++;
  }
  Word& AddressOf(Word placeholder) {
    return labelAddresses_[static_cast<std::size_t>(placeholder - bytecode::kFirstPlaceholder)];
  }

  bool Fail(const Tok& t, const char* text) const { return reporter_.Fail(t.position, t.length, text); }

  const char* text_;
  std::size_t size_;
  Reporter reporter_;
  NameTable names_;
  std::unique_ptr<Tok[]> tokens_;  // up to end_, in text order
  Tok* end_ = nullptr;
  unsigned long long wordTokens_ = 0;  // tokens that are not label definitions
  std::vector<Word> labelAddresses_;   // by placeholder - kFirstPlaceholder
  Word nextPlaceholder_ = bytecode::kFirstPlaceholder;
  std::vector<DefineRecord>* recordDefines_ = nullptr;
};

bool Compilation::Translate(std::vector<Word>& code, std::size_t length, CompileRecord* record) {
  code.resize(length);
  if (record != nullptr) {
    record->tokens.reserve(static_cast<std::size_t>(end_ - tokens_.get()));
    return Translate<true>(code.data(), record);
  }
  return Translate<false>(code.data(), nullptr);
}

template <bool kRecord>
bool Compilation::Translate(Word* const first, CompileRecord* record) {
  Word* out = first;
  // Where the words that still hold a placeholder are, in address order.
  std::vector<std::size_t> unresolved;
  for (const Tok* it = tokens_.get(); it != end_; ++it) {
    const Tok& t = *it;
    if (t.label) {
      // A label marks the address of the next word.
      const Word address = static_cast<Word>(out - first);
      NameTable::Entry& e = names_[t.name];
      if (e.placeholder != 0) {
        Word& known = AddressOf(e.placeholder);
        if (known != -1) return Fail(t, "Duplicate label found");
        known = address;
      } else {
        if (nextPlaceholder_ >= bytecode::kLastPlaceholder) return Fail(t, "Too many labels");
        e.placeholder = NewPlaceholder(address);
      }
      if (kRecord) record->tokens.push_back({t.position, t.length, address, 0});
      continue;
    }
    Word* const at = out;
    if (t.name < 0) {
      if (!ParseNumber(text_ + t.position, t.length, *out)) return Fail(t, "Number out of range");
      ++out;
    } else {
      NameTable::Entry& e = names_[t.name];
      if (e.symbolWords != 0) {
        // A define may stand for a label that is not defined yet.
        if (bytecode::IsPlaceholder(e.value)) unresolved.push_back(static_cast<std::size_t>(out - first));
        *out++ = e.value;
        if (e.symbolWords == 2) *out++ = e.followOn;
      } else if (e.placeholder != 0) {
        const Word known = AddressOf(e.placeholder);
        if (known == -1) unresolved.push_back(static_cast<std::size_t>(out - first));
        *out++ = known != -1 ? known : e.placeholder;
      } else {
        // The first mention of a label.
        if (nextPlaceholder_ > bytecode::kLastPlaceholder) return Fail(t, "Too many labels");
        e.placeholder = NewPlaceholder(-1);
        unresolved.push_back(static_cast<std::size_t>(out - first));
        *out++ = e.placeholder;
      }
    }
    if (kRecord)
      record->tokens.push_back(
          {t.position, t.length, static_cast<Word>(at - first), static_cast<Word>(out - at)});
  }

  // Every placeholder becomes its label's address; the first one whose label
  // was never defined fails the compilation at the token that produced it.
  for (const std::size_t k : unresolved) {
    const Word address = AddressOf(first[k]);
    if (address == -1) {
      std::size_t position = 0, tokenLength = 0;
      if (TokenAt(static_cast<unsigned long>(k), position, tokenLength) && reporter_.report()) {
        std::string token(text_ + position, tokenLength);
        strtolower(token);
        // An empty token comes from a ';' or ',' that ends no token.
        if (token.empty())
          CompileError(static_cast<long>(position), 1, "Empty token: a ';' or ',' that ends no token");
        else
          CompileError(static_cast<long>(position), static_cast<long>(tokenLength), "%s: Unknown token",
                       token.c_str());
      }
      return false;
    }
    first[k] = address;
  }
  *out = bytecode::kEnd;
  return true;
}

// The source map of a compiled program from its record: every word before
// END maps to its token; END maps to the end of the text.
void FillSourceMap(const char* source, const CompileRecord& record, const std::vector<Word>& code,
                   SourceMap& map) {
  std::vector<SourceMapBuilder::Span> spans;
  spans.reserve(code.size());
  for (const TokenRecord& token : record.tokens)
    for (Word k = 0; k < token.words; ++k) spans.push_back({token.position, token.length});
  SourceMapBuilder::Build(source, std::strlen(source), spans, code, map);
}

// The tables of the original interface belong to one run at a time (see
// init_compiler). A compilation does not need them, but one that finds them
// loaded by an unfinished run refuses as init_compiler would, and every entry
// point leaves them empty.
class TablesCheck {
 public:
  TablesCheck() = default;
  ~TablesCheck() {
    if (tokens.list_length() != 0 || SymbolTable.Count() != 0 || LabelTable.Count() != 0 ||
        VarTable.Count() != 0)
      deinit_compiler();
  }
  TablesCheck(const TablesCheck&) = delete;
  TablesCheck& operator=(const TablesCheck&) = delete;
  bool Free(const Reporter& reporter) const {
    if (SymbolTable.Count() == 0) return true;
    return reporter.Error("Error initializing compiler.  Unable to compile robot.");
  }
};

// Compiles `source`, or only counts its words; with a record, also notes
// every token and define (see CompileRecord). With report false nothing is
// shown: a failure only returns null. Memory running out anywhere but in the
// word array or the result escapes as std::bad_alloc.
std::unique_ptr<CodeBlock> Compile(const char* source, bool countOnly, bool report, CompileRecord* record) {
  const TablesCheck tables;
  if (!tables.Free(Reporter(report))) return nullptr;
  Compilation compilation(source, report);
  const Reporter& reporter = compilation.reporter();
  compilation.RecordDefinesIn(record != nullptr ? &record->defines : nullptr);
  // First-pass errors are reported too, so a refused source always says why.
  if (!compilation.Scan()) return nullptr;
  const unsigned long long words = compilation.CountWords();

  if (countOnly) {
    std::unique_ptr<CodeBlock> block(new (std::nothrow) CodeBlock);
    if (block == nullptr) {
      reporter.Error("Out of memory.  Unable to compile.");
      return nullptr;
    }
    block->length = static_cast<UWord>(words);
    return block;
  }

  const unsigned long long length = words + 1;  // and END
  if (length > kMaxProgramLength) {
    reporter.Fail(0, 0, "Program too long");
    return nullptr;
  }
  std::vector<Word> code;
  try {
    code.reserve(length);
  } catch (const std::bad_alloc&) {
    reporter.Error("Out of memory.  Unable to compile robot.");
    return nullptr;
  }
  if (!compilation.Translate(code, static_cast<std::size_t>(length), record)) return nullptr;

  std::unique_ptr<CodeBlock> block(new (std::nothrow) CodeBlock);
  if (block == nullptr) {
    reporter.Error("Out of memory.  Unable to compile.");
    return nullptr;
  }
  block->length = static_cast<UWord>(code.size());
  block->code = std::move(code);
  return block;
}

}  // namespace

bool scanner::ParseNumber(const char* token, std::size_t length, std::int32_t& value) {
  std::size_t k = 0;
  bool negative = false;
  if (length > 0 && (token[0] == '-' || token[0] == '+')) negative = token[k++] == '-';
  unsigned long long magnitude = 0;
  constexpr unsigned long long kLimit = static_cast<unsigned long long>(bytecode::kMaxNumber) + 1;
  for (; k < length && IsDigit(token[k]); ++k) {
    magnitude = magnitude * 10 + static_cast<unsigned>(token[k] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (magnitude > static_cast<unsigned long long>(bytecode::kMaxNumber)) return false;
  value = negative ? -static_cast<Word>(magnitude) : static_cast<Word>(magnitude);
  return true;
}

bool isdelimiter(char ch) {
  for (int k = 0; k < 6; ++k)
    if (ch == QUILLET_DELIMITERS[k]) return true;
  return false;
}

bool isextendeddelimiter(char ch) {
  for (int k = 0; k < 8; ++k)
    if (ch == EXTENDED_QUILLET_DELIMITERS[k]) return true;
  return false;
}

void strtolower(char* s) {
  for (; *s != '\0'; ++s) *s = scanner::ToLower(*s);
}

void strtolower(std::string& s) {
  for (char& ch : s) ch = scanner::ToLower(ch);
}

bool init_compiler() {
  CurrentLabelTemp = bytecode::kFirstPlaceholder;
  try {
    for (const SYMBOL& row : Symbols) {
      if (row.name != nullptr && bytecode::IsRegister(row.value)) {
        const Symbol valueForm(row.name, row.value, bytecode::kRecall);
        if (!SymbolTable.InsertItem(valueForm) || !VarTable.InsertItem(valueForm)) return false;
        const std::string address = std::string(row.name) + "'";
        if (!SymbolTable.InsertItem(Symbol(address.c_str(), row.value, 0))) return false;
      } else {
        // The second empty row duplicates the first and is refused: harmless.
        SymbolTable.InsertItem(Symbol(row));
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (Word& entry : LabelLookup) entry = -1;
  return true;
}

void deinit_compiler() {
  tokens.list_clear();
  SymbolTable.Empty();
  LabelTable.Empty();
  VarTable.Empty();
}

std::unique_ptr<TokenValue> Tokenize(const char* token) {
  std::unique_ptr<TokenValue> result(new (std::nothrow) TokenValue);
  if (result == nullptr || !MapToken(token, *result)) return nullptr;
  return result;
}

bool preprocess(const char* text, unsigned long& labelCount, unsigned long& twoWordCount, bool report) {
  const Reporter reporter(report);
  try {
    CursorToTail();  // new tokens are appended; the cursor stays on the tail
    TableSink sink(text, reporter, labelCount);
    if (!scanner::Scan(text, std::strlen(text), reporter, sink)) return false;
    // Counted once every define is known, so a name used before its two-word
    // define counts with its final size.
    for (tokens.first(); tokens.is_item(); tokens.next())
      if (TokenSize(tokens.get_data()) == 2) ++twoWordCount;
  } catch (const std::bad_alloc&) {
    return reporter.Error(kOutOfMemoryMapping);
  }
  return true;
}

std::unique_ptr<CodeBlock> CompileRobot(const char* source, bool countOnly) {
  if (source == nullptr) source = "";
  try {
    return Compile(source, countOnly, true, nullptr);
  } catch (const std::bad_alloc&) {
    Error("%s", kOutOfMemoryMapping);
    return nullptr;
  }
}

std::unique_ptr<CodeBlock> CompileRobot(const char* source, SourceMap& map) {
  map = SourceMap();
  if (source == nullptr) source = "";
  try {
    CompileRecord record;
    std::unique_ptr<CodeBlock> block = Compile(source, false, true, &record);
    if (block != nullptr) FillSourceMap(source, record, block->code, map);
    return block;
  } catch (const std::bad_alloc&) {
    map = SourceMap();
    Error("%s", kOutOfMemoryMapping);
    return nullptr;
  }
}

bool BuildSourceMap(const char* source, SourceMap& map) {
  map = SourceMap();
  if (source == nullptr) source = "";
  try {
    CompileRecord record;
    std::unique_ptr<CodeBlock> block = Compile(source, false, false, &record);
    if (block == nullptr) return false;
    FillSourceMap(source, record, block->code, map);
    return true;
  } catch (const std::bad_alloc&) {
    map = SourceMap();
    return false;
  }
}

std::unique_ptr<CodeBlock> CompileQuietly(const char* source, CompileRecord& record) {
  record = CompileRecord();
  if (source == nullptr) source = "";
  try {
    std::unique_ptr<CodeBlock> block = Compile(source, false, false, &record);
    if (block == nullptr) record = CompileRecord();
    return block;
  } catch (const std::bad_alloc&) {
    record = CompileRecord();
    return nullptr;
  }
}

bool SelectToken(const char* source, unsigned long address) {
  if (source == nullptr) source = "";
  const TablesCheck tables;
  if (!tables.Free(Reporter(false))) return false;
  try {
    Compilation compilation(source, false);
    if (!compilation.Scan()) return false;
    std::size_t position = 0, length = 0;
    if (compilation.TokenAt(address, position, length))
      SelectCode(static_cast<long>(position), static_cast<long>(length));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
