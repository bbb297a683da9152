#include "core/language/compiler.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/language/encoding.h"
#include "core/language/sourcemap.h"
#include "core/messages.h"

HashTable<Symbol, const char*> SymbolTable;
HashTable<Symbol, const char*> VarTable;
HashTable<Symbol, const char*> LabelTable;
LinkList<Token> tokens;
Word LabelLookup[kLabelLookupSize];
Word CurrentLabelTemp = bytecode::kFirstPlaceholder;

namespace {

// The first six are the whitespace; the first eight end a token. The last two
// (hash sign and opening brace) are never consulted: inside a token they are
// ordinary characters.
constexpr char QUILLET_DELIMITERS[] = {' ', '\n', '\r', '\t', '\v', '\f', ';', ','};
constexpr char EXTENDED_QUILLET_DELIMITERS[] = {' ', '\n', '\r', '\t', '\v', '\f', ';', ',', '#', '{'};
static_assert(sizeof QUILLET_DELIMITERS == 8 && sizeof EXTENDED_QUILLET_DELIMITERS == 10);

// Brace comments nest up to this depth.
constexpr unsigned long long kMaxCommentDepth = 4000000000ull;
constexpr char kDefineKeyword[] = "#!!define";
constexpr std::size_t kDefineLength = sizeof kDefineKeyword - 1;  // 9
constexpr unsigned long kMaxProgramLength = 2000000000ul;

const char kOutOfMemoryMapping[] = "Out of memory error.  Unable to compile robot.";

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
char ToLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// A token starting with a digit, or with a sign followed by a digit, is a number.
bool IsNumberToken(const char* token) {
  if (IsDigit(token[0])) return true;
  return (token[0] == '-' || token[0] == '+') && IsDigit(token[1]);
}

// Any token containing a colon defines a label.
bool IsLabelDefinition(const std::string& text) { return text.find(':') != std::string::npos; }

// The number of words a token compiles to, as the code walk emits them. A
// name made two-word by "#!!define" but written like a number stays a number.
unsigned TokenSize(const Token& token) {
  if (IsLabelDefinition(token.text)) return 0;
  if (IsNumberToken(token.text.c_str())) return 1;
  return VarTable.FindItem(token.text.c_str()) != nullptr ? 2 : 1;
}

// Parses the longest leading signed decimal integer; the magnitude saturates
// just above the range, so digit strings of any length are judged on their
// full value.
bool ParseNumber(const char* token, Word& value) {
  const char* p = token;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  unsigned long long magnitude = 0;
  constexpr unsigned long long kLimit = static_cast<unsigned long long>(bytecode::kMaxNumber) + 1;
  for (; IsDigit(*p); ++p) {
    magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (magnitude > static_cast<unsigned long long>(bytecode::kMaxNumber)) return false;
  value = negative ? -static_cast<Word>(magnitude) : static_cast<Word>(magnitude);
  return true;
}

bool FirstPass(const char* text, unsigned long& labelCount, unsigned long& twoWordCount, bool report,
               std::vector<DefineRecord>* defines);

// Tokenize without allocating the result; false only when memory runs out.
bool MapToken(const char* token, TokenValue& result) {
  result = TokenValue();
  if (IsNumberToken(token)) {
    Word value = 0;
    if (ParseNumber(token, value)) {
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

// Empties the tables and frees the tokens when a compile operation returns.
class CompilerRun {
 public:
  CompilerRun() = default;
  ~CompilerRun() { deinit_compiler(); }
  CompilerRun(const CompilerRun&) = delete;
  CompilerRun& operator=(const CompilerRun&) = delete;
};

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

bool StartsDefine(const char* text, std::size_t at, std::size_t size) {
  if (size - at <= kDefineLength) return false;
  for (std::size_t k = 0; k < kDefineLength; ++k)
    if (ToLower(text[at + k]) != kDefineKeyword[k]) return false;
  return isdelimiter(text[at + kDefineLength]);
}

// The first pass's reporting: silent when report is false.
class Reporter {
 public:
  explicit Reporter(bool report) : report_(report) {}
  bool Fail(unsigned long position, unsigned long length, const char* text) const {
    if (report_) CompileError(static_cast<long>(position), static_cast<long>(length), "%s", text);
    return false;
  }
  bool OutOfMemory() const {
    if (report_) ::Error("%s", kOutOfMemoryMapping);
    return false;
  }
  void Warn(const char* text) const {
    if (report_) CompileWarning("%s", text);
  }
  bool Fail(const Token& token, const char* text) const { return Fail(token.position, token.length, text); }
  bool UnknownToken(const Token& token) const {
    if (report_)
      CompileError(static_cast<long>(token.position), static_cast<long>(token.length), "%s: Unknown token",
                   token.text.c_str());
    return false;
  }
  bool Error(const char* text) const {
    if (report_) ::Error("%s", text);
    return false;
  }

 private:
  bool report_;
};

// Reads the define line whose "#!!define" starts at `at`; on success `at`
// is the position after the character that ended the value.
bool ReadDefine(const char* text, std::size_t size, std::size_t& at, const Reporter& reporter,
                std::vector<DefineRecord>* defines) {
  const char* kEnd = "Unexpected end of source code found";
  std::size_t j = at + kDefineLength;
  while (j < size && isdelimiter(text[j])) ++j;
  if (j >= size) return reporter.Fail(size, 0, kEnd);
  const std::size_t nameStart = j;
  while (j < size && !isdelimiter(text[j])) ++j;
  if (j >= size) return reporter.Fail(nameStart, 0, kEnd);
  const std::string name(text + nameStart, j - nameStart);
  while (j < size && isdelimiter(text[j])) ++j;
  if (j >= size) return reporter.Fail(size, 0, kEnd);
  const std::size_t valueStart = j;
  while (j < size && !isdelimiter(text[j])) ++j;
  if (j >= size) return reporter.Fail(valueStart, 0, kEnd);
  const std::size_t valueLength = j - valueStart;
  const std::string value(text + valueStart, valueLength);

  // Name and value stand as written: a name with capitals never matches a
  // token, since tokens are lowercased.
  if (SymbolTable.FindItem(name.c_str()) != nullptr)
    return reporter.Fail(valueStart, valueLength, "Duplicate #!!define found");
  TokenValue mapped;
  if (!MapToken(value.c_str(), mapped)) return reporter.OutOfMemory();
  switch (mapped.kind) {
    case TokenValue::kOutOfRange:
      return reporter.Fail(valueStart, valueLength, "Number out of range");
    case TokenValue::kTooManyLabels:
      return reporter.Fail(valueStart, valueLength, "Too many labels");
    case TokenValue::kOneWord:
      if (!SymbolTable.InsertItem(Symbol(name.c_str(), mapped.words[0], 0))) return reporter.OutOfMemory();
      break;
    default: {
      const Symbol twoWords(name.c_str(), mapped.words[0], mapped.words[1]);
      if (!VarTable.InsertItem(twoWords) || !SymbolTable.InsertItem(twoWords)) return reporter.OutOfMemory();
      break;
    }
  }
  if (defines != nullptr) {
    DefineRecord record;
    record.name = name;
    record.position = nameStart;
    record.valuePosition = valueStart;
    record.valueLength = valueLength;
    record.value = mapped;
    defines->push_back(std::move(record));
  }
  at = j + 1;
  return true;
}

// Finds the token that produced the word at `index`: sums token sizes while
// the sum is below the index, then passes over label definitions.
const Token* TokenOfWord(unsigned long index) {
  unsigned long sum = 0;
  tokens.first();
  while (tokens.is_item() && sum < index) {
    sum += TokenSize(tokens.get_data());
    tokens.next();
  }
  while (tokens.is_item() && IsLabelDefinition(tokens.get_data().text)) tokens.next();
  return tokens.is_item() ? &tokens.get_data() : nullptr;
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

// Compiles `source`; with a record, also notes every token and define (see
// CompileRecord). With report false nothing is shown: a failure only
// returns null.
std::unique_ptr<CodeBlock> Compile(const char* source, bool countOnly, bool report, CompileRecord* record) {
  const Reporter reporter(report);
  if (!init_compiler()) {
    reporter.Error("Error initializing compiler.  Unable to compile robot.");
    return nullptr;
  }
  unsigned long labelCount = 0;
  unsigned long twoWordCount = 0;
  // First-pass errors are reported too, so a refused source always says why.
  if (!FirstPass(source, labelCount, twoWordCount, report, record != nullptr ? &record->defines : nullptr))
    return nullptr;
  const unsigned long long words =
      static_cast<unsigned long long>(tokens.list_length()) - labelCount + twoWordCount;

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
    if (record != nullptr) record->tokens.reserve(tokens.list_length());
  } catch (const std::bad_alloc&) {
    reporter.Error("Out of memory.  Unable to compile robot.");
    return nullptr;
  }

  for (tokens.first(); tokens.is_item(); tokens.next()) {
    const Token& token = tokens.get_data();
    const std::size_t colon = token.text.rfind(':');
    if (colon != std::string::npos) {
      // A label marks the address of the next word; its name is the token
      // cut at its last colon.
      const std::string name = token.text.substr(0, colon);
      const Word address = static_cast<Word>(code.size());
      if (record != nullptr) record->tokens.push_back({token.position, token.length, address, 0});
      Symbol* label = LabelTable.FindItem(name.c_str());
      if (label != nullptr) {
        if (label->followOn != -1) {
          reporter.Fail(token, "Duplicate label found");
          return nullptr;
        }
        label->followOn = address;
        LabelLookup[label->value - bytecode::kFirstPlaceholder] = address;
      } else {
        if (CurrentLabelTemp >= bytecode::kLastPlaceholder) {
          reporter.Fail(token, "Too many labels");
          return nullptr;
        }
        if (!LabelTable.InsertItem(Symbol(name.c_str(), CurrentLabelTemp, address))) {
          reporter.OutOfMemory();
          return nullptr;
        }
        LabelLookup[CurrentLabelTemp - bytecode::kFirstPlaceholder] = address;
        ++CurrentLabelTemp;
      }
      continue;
    }
    TokenValue mapped;
    if (!MapToken(token.text.c_str(), mapped)) {
      reporter.OutOfMemory();
      return nullptr;
    }
    if (mapped.kind == TokenValue::kOutOfRange || mapped.kind == TokenValue::kTooManyLabels) {
      reporter.Fail(token,
                    mapped.kind == TokenValue::kOutOfRange ? "Number out of range" : "Too many labels");
      return nullptr;
    }
    if (record != nullptr)
      record->tokens.push_back({token.position, token.length, static_cast<Word>(code.size()),
                                mapped.kind == TokenValue::kTwoWords ? 2 : 1});
    code.push_back(mapped.words[0]);
    if (mapped.kind == TokenValue::kTwoWords) code.push_back(mapped.words[1]);
  }

  // Every placeholder becomes its label's address; the first one whose label
  // was never defined fails the compilation at the token that produced it.
  for (std::size_t k = 0; k < code.size(); ++k) {
    if (!bytecode::IsPlaceholder(code[k])) continue;
    const Word address = LabelLookup[code[k] - bytecode::kFirstPlaceholder];
    if (address == -1) {
      const Token* token = TokenOfWord(k);
      if (token != nullptr) reporter.UnknownToken(*token);
      return nullptr;
    }
    code[k] = address;
  }
  code.push_back(bytecode::kEnd);

  deinit_compiler();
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
  for (; *s != '\0'; ++s) *s = ToLower(*s);
}

void strtolower(std::string& s) {
  for (char& ch : s) ch = ToLower(ch);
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
  return FirstPass(text, labelCount, twoWordCount, report, nullptr);
}

namespace {

bool FirstPass(const char* text, unsigned long& labelCount, unsigned long& twoWordCount, bool report,
               std::vector<DefineRecord>* defines) {
  const Reporter reporter(report);
  const std::size_t size = std::strlen(text);
  unsigned long long depth = 0;
  bool lineComment = false;
  try {
    CursorToTail();  // new tokens are appended; the cursor stays on the tail
    std::size_t i = 0;
    while (i < size) {
      const char ch = text[i];
      if (lineComment) {
        // A form feed does not end a line comment.
        if (ch == '\n' || ch == '\r' || ch == '\v') lineComment = false;
        ++i;
        continue;
      }
      if (ch == '{') {
        if (++depth > kMaxCommentDepth) return reporter.Fail(i, 1, "Too many nested comments");
        ++i;
        continue;
      }
      if (ch == '}') {
        if (depth == 0) return reporter.Fail(i, 1, "Unexpected '}' found");
        --depth;
        ++i;
        continue;
      }
      if (depth > 0) {
        ++i;
        continue;
      }
      if (ch == '#') {
        if (StartsDefine(text, i, size)) {
          if (!ReadDefine(text, size, i, reporter, defines)) return false;
        } else {
          lineComment = true;
          ++i;
        }
        continue;
      }
      if (isdelimiter(ch)) {
        ++i;
        continue;
      }
      // A token runs up to the first token-ending character, which is
      // consumed with it; a token starting with ';' or ',' is empty.
      const std::size_t start = i;
      while (i < size && !isextendeddelimiter(text[i])) ++i;
      Token token;
      token.text.assign(text + start, i - start);
      strtolower(token.text);
      token.position = start;
      token.length = i - start;
      if (IsLabelDefinition(token.text)) ++labelCount;
      if (!tokens.list_insert(token)) return reporter.OutOfMemory();
      if (i < size) ++i;
    }
    if (depth > 0) reporter.Warn("End of code found in comment");

    // Counted once every define is known, so a name used before its two-word
    // define counts with its final size.
    for (tokens.first(); tokens.is_item(); tokens.next())
      if (TokenSize(tokens.get_data()) == 2) ++twoWordCount;
  } catch (const std::bad_alloc&) {
    return reporter.OutOfMemory();
  }
  return true;
}

}  // namespace

std::unique_ptr<CodeBlock> CompileRobot(const char* source, bool countOnly) {
  CompilerRun run;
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
  CompilerRun run;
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
  CompilerRun run;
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
  CompilerRun run;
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
  CompilerRun run;
  if (source == nullptr) source = "";
  try {
    if (!init_compiler()) return false;
    unsigned long labelCount = 0;
    unsigned long twoWordCount = 0;
    if (!preprocess(source, labelCount, twoWordCount, false)) return false;
    unsigned long sum = 0;
    for (tokens.first(); tokens.is_item(); tokens.next()) {
      const Token& token = tokens.get_data();
      const unsigned size = TokenSize(token);
      if (size == 0) continue;
      if (sum + size > address) {
        SelectCode(static_cast<long>(token.position), static_cast<long>(token.length));
        break;
      }
      sum += size;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
