/*
 * Tests the robot compiler through CompileRobot, Tokenize, preprocess, the delimiter helpers and
 * SelectToken. The Compile helper runs one compilation under a RecordingSink, copies out the words
 * and messages, and then checks that the global SymbolTable, VarTable, LabelTable and token list
 * are empty, so every case also checks cleanup. Table-driven cases cover sources that compile, in
 * both compile and count mode, and sources that fail with a single positioned error. Further cases
 * cover label placeholder limits, every keyword row, and the mapping of code addresses back to
 * source tokens. Tests that call Tokenize or preprocess directly hold a TablesInUse, which sets up
 * the tables and empties them when the test ends.
 */
#include "core/language/compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language/encoding.h"
#include "tests/support/recording_sink.h"

namespace {

// Shorthands for expected words: END closes every compiled program, and REC follows a register's
// word when the register is used in value form.
constexpr Word END = bytecode::kEnd;
constexpr Word REC = bytecode::kRecall;
constexpr Word Op(Operator n) { return bytecode::OperatorWord(n); }
constexpr Word Reg(Register n) { return bytecode::RegisterWord(n); }

// ok records whether CompileRobot returned a block; length and code stay zero and empty when it
// did not, while messages holds everything reported during the run either way.
struct Outcome {
  bool ok = false;
  UWord length = 0;
  std::vector<Word> code;
  std::vector<RecordedMessage> messages;
};

// init_compiler refuses while these tables still hold entries (see
// InitialisationFailureReportedAndTablesEmptied), so anything left over would make the next
// compile fail.
void ExpectTablesEmpty() {
  EXPECT_EQ(SymbolTable.Count(), 0u);
  EXPECT_EQ(VarTable.Count(), 0u);
  EXPECT_EQ(LabelTable.Count(), 0u);
  EXPECT_EQ(tokens.list_length(), 0u);
}

// The sink lives for the whole call, so it records every message of this one run and nothing from
// other tests.
Outcome Compile(const std::string& source, bool countOnly = false) {
  RecordingSink sink;
  Outcome out;
  std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), countOnly);
  out.ok = block != nullptr;
  if (block) {
    out.length = block->length;
    out.code = std::move(block->code);
    // Count mode fills only length and leaves code empty, so code size can match length only in
    // compile mode.
    if (!countOnly) {
      EXPECT_EQ(out.code.size(), block->length);
    }
  }
  out.messages = sink.messages;
  // Checked after failures too, so every error path must also empty the tables.
  ExpectTablesEmpty();
  return out;
}

// Used only to make assertion failures readable, as [kind 'text' position,length].
std::string Describe(const std::vector<RecordedMessage>& messages) {
  std::string s;
  for (const RecordedMessage& m : messages)
    s += "[" + std::to_string(m.kind) + " '" + m.text + "' " + std::to_string(m.position) + "," +
         std::to_string(m.length) + "] ";
  return s;
}

// --- Sources that compile --------------------------------------------------

struct CompileCase {
  const char* name;
  std::string source;
  // The whole expected program, including the closing END.
  std::vector<Word> words;
};

// Every source here must compile with no message. A register name alone gives its word then REC,
// and with a quote only its word. A label gives its code address, and each value form counts as
// two words, so 'aim here: here' yields 2. A token that starts with a number keeps only that
// number, so '12abc' is 12. A #!!define name takes the words of its value token.
const CompileCase kCompiles[] = {
    {"empty source", "", {END}},
    {"only whitespace", " \t\r\n\v\f", {END}},
    {"store into address form", "5 aim' store", {5, Reg(REG_AIM), Op(OP_STORE), END}},
    {"register value form", "aim 10 +", {Reg(REG_AIM), REC, 10, Op(OP_PLUS), END}},
    {"one-letter register", "a a'", {Reg(REG_A), REC, Reg(REG_A), END}},
    {"synonyms",
     "return jump eor xor bot bottom",
     {Op(OP_JUMP), Op(OP_JUMP), Op(OP_XOR), Op(OP_XOR), Reg(REG_BOTTOM), REC, Reg(REG_BOTTOM), REC, END}},
    {"keywords in any case", "DUP Aim' STORE", {Op(OP_DUP), Reg(REG_AIM), Op(OP_STORE), END}},
    {"END in source is a label", "end: END", {0, END}},
    {"symbols",
     "+ - * / = ! != < > <= >= ^",
     {Op(OP_PLUS), Op(OP_MINUS), Op(OP_TIMES), Op(OP_DIVIDE), Op(OP_EQUAL), Op(OP_NOTEQUAL), Op(OP_NOTEQUAL),
      Op(OP_LESS), Op(OP_GREATER), Op(OP_LESSEQUAL), Op(OP_GREATEREQUAL), Op(OP_POWER), END}},
    {"nested brace comment", "{ a { b } d } 1", {1, END}},
    {"brace comment inside a line", "1{x}2", {1, END}},  // "1{x}2" is one token: 1
    {"brace comment between tokens", "1 {x}2", {1, 2, END}},
    {"hash comment to line end", "1 # 2 3\n4", {1, 4, END}},
    {"carriage return ends a line comment", "# 2\r5", {5, END}},
    {"vertical tab ends a line comment", "# 2\v5", {5, END}},
    {"form feed does not end a line comment", "# 2\f5\n6", {6, END}},
    {"braces inside a line comment", "# { }\n7", {7, END}},
    {"hash inside a brace comment", "{ # } 8", {8, END}},
    {"braces and hash inside a token", "x}: x} a{# jump a{#:", {0, 3, Op(OP_JUMP), END}},
    {"semicolon and comma separate", "a;b,c", {Reg(REG_A), REC, Reg(REG_B), REC, Reg(REG_C), REC, END}},
    {"empty token is the empty label", ": 1 a ; b", {1, Reg(REG_A), REC, 0, Reg(REG_B), REC, END}},
    {"largest number", "2000000000 -2000000000", {2000000000, -2000000000, END}},
    {"plus sign", "+7 -0 +0", {7, 0, 0, END}},
    {"digits then letters", "12abc 3.7 007", {12, 3, 7, END}},
    {"backward label reference", "loop: loop jump", {0, Op(OP_JUMP), END}},
    {"forward label reference", "skip jump skip: 1", {2, Op(OP_JUMP), 1, END}},
    {"label program",
     "start: aim 5 + aim' store start jump",
     {Reg(REG_AIM), REC, 5, Op(OP_PLUS), Reg(REG_AIM), Op(OP_STORE), 0, Op(OP_JUMP), END}},
    {"label named like a register", "x: x", {Reg(REG_X), REC, END}},
    {"label name cut at last colon", "a:b: 1 a:b 2", {1, 2, END}},
    {"label at end of code", "1 done: done", {1, 1, END}},
    {"label address counts two-word tokens", "aim here: here", {Reg(REG_AIM), REC, 2, END}},
    {"define number", "#!!define five 5\nfive five", {5, 5, END}},
    {"define in capitals", "#!!DEFINE five 5\nfive", {5, END}},
    {"define with tabs", "#!!define\tfive\t5\tfive", {5, END}},
    {"define register value form", "#!!define speed aim\nspeed", {Reg(REG_AIM), REC, END}},
    {"two-word define used before it", "speed 1 #!!define speed aim\n", {Reg(REG_AIM), REC, 1, END}},
    {"define address form", "#!!define where aim'\n1 where store", {1, Reg(REG_AIM), Op(OP_STORE), END}},
    {"define of an earlier define", "#!!define one 1\n#!!define uno one\nuno", {1, END}},
    {"define of a label", "#!!define target here\ntarget jump here: 1", {2, Op(OP_JUMP), 1, END}},
    {"define keeps its line", "#!!define ex 5 6\nex", {6, 5, END}},
    {"define name with capitals never matches", "#!!define Foo 9\nfoo: foo", {0, END}},
    {"not a define without whitespace", "#!!definex 5\n1", {1, END}},
    {"define keyword alone is a comment", "1 #!!define", {1, END}},
    {"number-like define name stays a number", "#!!define 5 aim\n5", {5, END}},
};

class Compiles : public testing::TestWithParam<CompileCase> {};

// Each source is compiled twice. The count run's length leaves out END, so "aim 10 +", which
// compiles to 5 words, counts 4.
TEST_P(Compiles, ToExpectedWords) {
  const CompileCase& c = GetParam();
  Outcome out = Compile(c.source);
  ASSERT_TRUE(out.ok) << Describe(out.messages);
  EXPECT_EQ(out.code, c.words);
  EXPECT_TRUE(out.messages.empty()) << Describe(out.messages);
  // Counting mode gives the same length without END.
  Outcome count = Compile(c.source, true);
  ASSERT_TRUE(count.ok);
  EXPECT_EQ(count.length + 1, c.words.size());
  EXPECT_TRUE(count.code.empty());
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "empty source" becomes empty_source.
INSTANTIATE_TEST_SUITE_P(Compiler, Compiles, testing::ValuesIn(kCompiles),
                         [](const testing::TestParamInfo<CompileCase>& info) {
                           std::string n;
                           for (char ch : std::string(info.param.name)) n += isalnum(ch) ? ch : '_';
                           return n;
                         });

// --- Sources that fail -----------------------------------------------------

struct ErrorCase {
  std::string source;
  std::string text;
  // Offset into the source and span of the reported text; a length of 0 marks a point such as the
  // end of the source.
  long position;
  long length;
};

// Each source must fail with exactly one compile error. Keywords such as fire, aim' and END count
// as already defined, and a duplicate define is reported at its value token: in "#!!define fire
// 3\n" the 3 sits at offset 15. Numbers are allowed only from -2000000000 to 2000000000. Values
// that would wrap modulo 2^32 or 2^64 to a small number must still be refused, and the reported
// span covers the sign. A define whose value runs into the end of the source also fails, as
// '#!!define name 5' shows.
const ErrorCase kErrors[] = {
    {"}", "Unexpected '}' found", 0, 1},
    {"1 { } } 2", "Unexpected '}' found", 6, 1},
    {"#!!define ", "Unexpected end of source code found", 10, 0},
    {"#!!define \n\t ", "Unexpected end of source code found", 13, 0},
    {"#!!define name", "Unexpected end of source code found", 10, 0},
    {"#!!define name ", "Unexpected end of source code found", 15, 0},
    {"#!!define name 5", "Unexpected end of source code found", 15, 0},
    {"#!!define fire 3\n", "Duplicate #!!define found", 15, 1},
    {"#!!define aim' 30\n", "Duplicate #!!define found", 15, 2},
    {"#!!define END 1\n", "Duplicate #!!define found", 14, 1},
    {"#!!define x1 1\n#!!define x1 2\n", "Duplicate #!!define found", 28, 1},
    {"#!!define big 2000000001\n", "Number out of range", 14, 10},
    {"#!!define big -99999999999999999999\n", "Number out of range", 14, 21},
    {"5 2000000001", "Number out of range", 2, 10},
    {"-2000000001", "Number out of range", 0, 11},
    {"4294967297", "Number out of range", 0, 10},            // 2^32 + 1: must not wrap to 1
    {"-4294967295", "Number out of range", 0, 11},           // must not wrap to 1
    {"18446744073709551617", "Number out of range", 0, 20},  // 2^64 + 1
    {"loop: 1 loop: 2", "Duplicate label found", 8, 5},
    {"start: foo", "foo: Unknown token", 7, 3},
    {"aim here: there 1", "there: Unknown token", 10, 5},
    {"a ; b", "Empty token: a ';' or ',' that ends no token", 2, 1},
    {"1 print;;2", "Empty token: a ';' or ',' that ends no token", 8, 1},
    {"first second", "first: Unknown token", 0, 5},
    {"AIMM", "aimm: Unknown token", 0, 4},
    {"#!!define uno one\n#!!define one 1\nuno", "uno: Unknown token", 34, 3},
    {"#!!define speed AIM\nspeed", "speed: Unknown token", 20, 5},
    {"x{ 1", "x{: Unknown token", 0, 2},
};

// All cases run in one test, so a wrong message count on one case ends the loop there.
TEST(CompilerErrors, EachTextWithItsPosition) {
  for (const ErrorCase& c : kErrors) {
    Outcome out = Compile(c.source);
    EXPECT_FALSE(out.ok) << c.source;
    ASSERT_EQ(out.messages.size(), 1u) << c.source << ": " << Describe(out.messages);
    const RecordedMessage& m = out.messages[0];
    EXPECT_EQ(m.kind, RecordedMessage::kCompileError) << c.source;
    EXPECT_EQ(m.text, c.text) << c.source;
    EXPECT_EQ(m.position, c.position) << c.source;
    EXPECT_EQ(m.length, c.length) << c.source;
  }
}

// The stray '}' is found while preprocessing, which count mode also runs, and it is reported once,
// at offset 2.
TEST(CompilerErrors, FirstPassErrorsReportedOnceInCountingMode) {
  Outcome out = Compile("a }", true);
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].text, "Unexpected '}' found");
  EXPECT_EQ(out.messages[0].position, 2);
}

// The count is 4: one word for 'nowhere', one for the number, two for the value form of 'a', and
// none for the definition 'b:'.
TEST(CompilerErrors, CountingModeResolvesNothing) {
  // Unknown labels and out-of-range numbers are found only when compiling.
  Outcome out = Compile("nowhere 9999999999 a b:", true);
  ASSERT_TRUE(out.ok) << Describe(out.messages);
  EXPECT_EQ(out.length, 4u);
  EXPECT_TRUE(out.messages.empty());
}

// Only the outer brace is still open at the end, so just the words before it are kept and the run
// succeeds with one warning.
TEST(CompilerErrors, EndInsideCommentIsOnlyAWarning) {
  Outcome out = Compile("1 { 2 { 3 }");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.code, (std::vector<Word>{1, END}));
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].kind, RecordedMessage::kCompileWarning);
  EXPECT_EQ(out.messages[0].text, "End of code found in comment");
}

// Calling init_compiler outside a run leaves the tables held, so CompileRobot's own initialisation
// fails with a kError message. The tables are emptied anyway, as ExpectTablesEmpty inside Compile
// confirms.
TEST(CompilerErrors, InitialisationFailureReportedAndTablesEmptied) {
  ASSERT_TRUE(init_compiler());  // a run still holding the tables
  Outcome out = Compile("1");    // refused, and it empties the tables
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].kind, RecordedMessage::kError);
  EXPECT_EQ(out.messages[0].text, "Error initializing compiler.  Unable to compile robot.");
  // The next run works again.
  EXPECT_TRUE(Compile("1").ok);
}

// Position and length cover all 5000 characters, while the text keeps one byte of the buffer free
// for its terminating NUL.
TEST(CompilerErrors, LongUnknownTokenIsReportedWhole) {
  std::string name(5000, 'q');
  Outcome out = Compile("1 " + name);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].position, 2);
  EXPECT_EQ(out.messages[0].length, 5000);
  // The text is cut to the message buffer, never overflowing it.
  EXPECT_EQ(out.messages[0].text.size(), kMessageBufferSize - 1);
}

// Both 'later' and 'missing' are unknown. The first one in code order is reported: 'later' at
// offset 26, after the 18-character define line and 'two two '.
TEST(CompilerErrors, FirstUnknownInCodeOrderIsReported) {
  Outcome out = Compile("#!!define two aim\ntwo two later two earlier: missing later");
  ASSERT_EQ(out.messages.size(), 1u) << Describe(out.messages);
  EXPECT_EQ(out.messages[0].text, "later: Unknown token");
  EXPECT_EQ(out.messages[0].position, 26);
}

// --- Label limits ------------------------------------------------------------

std::string ManyNames(int count, const char* suffix) {
  std::string s;
  // With ":" as suffix the names define labels l0, l1 and so on, and with "" the same names
  // reference them.
  for (int i = 0; i < count; ++i) s += "l" + std::to_string(i) + suffix + " ";
  return s;
}

// The failing run stops at the 10000th definition, reported at the start of 'extra:' with a length
// of 6 that includes the colon.
TEST(LabelLimits, DefinitionsStopBeforeTheLastPlaceholder) {
  // 9999 definitions take placeholders up to 2000009999; the next is refused.
  std::string source = ManyNames(9999, ":") + "1";
  Outcome out = Compile(source);
  ASSERT_TRUE(out.ok) << Describe(out.messages);
  EXPECT_EQ(out.code, (std::vector<Word>{1, END}));

  const std::string more = ManyNames(9999, ":");
  out = Compile(more + "extra: 1");
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].text, "Too many labels");
  EXPECT_EQ(out.messages[0].position, static_cast<long>(more.size()));
  EXPECT_EQ(out.messages[0].length, 6);
}

// The 10000 references each compile to one word and the definitions add none. All labels are
// therefore defined at address 10000, which is why both code[0] and code[9999] are 10000.
TEST(LabelLimits, ReferencesStopAtTheLastPlaceholder) {
  // 10000 references take every placeholder; each is defined afterwards.
  std::string refs = ManyNames(10000, "");
  Outcome out = Compile(refs + ManyNames(10000, ":"));
  ASSERT_TRUE(out.ok) << Describe(out.messages);
  ASSERT_EQ(out.code.size(), 10001u);
  EXPECT_EQ(out.code[0], 10000);
  EXPECT_EQ(out.code[9999], 10000);

  // The 10001st name gets no placeholder: refused at that token.
  out = Compile(refs + "extra");
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].text, "Too many labels");
  EXPECT_EQ(out.messages[0].position, static_cast<long>(refs.size()));
  EXPECT_EQ(out.messages[0].length, 5);
}

// Each of the 10000 defines names an undefined label t<i>, which uses up every placeholder. The
// next define's value, 'target', needs one more and is reported at offset 15 of its line, just
// after '#!!define over '.
TEST(LabelLimits, DefineValueNeedingAPlaceholderIsRefused) {
  std::string defines;
  for (int i = 0; i < 10000; ++i)
    defines += "#!!define d" + std::to_string(i) + " t" + std::to_string(i) + "\n";
  const std::string last = "#!!define over target\n";
  Outcome out = Compile(defines + last);
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].text, "Too many labels");
  EXPECT_EQ(out.messages[0].position, static_cast<long>(defines.size() + 15));
  EXPECT_EQ(out.messages[0].length, 6);
}

// --- Every keyword -----------------------------------------------------------

TEST(CompilerKeywords, EveryKeywordRowCompiles) {
  // Rows without a name are skipped, and so is END because END in a source is an ordinary label.
  // Register rows are tried in both value and address form, and every other row must compile to
  // its own value.
  for (const SYMBOL& row : Symbols) {
    if (row.name == nullptr || std::string(row.name) == "END") continue;
    if (bytecode::IsRegister(row.value)) {
      const std::vector<Word> expected{row.value, REC, row.value, END};
      Outcome out = Compile(std::string(row.name) + " " + row.name + "'");
      ASSERT_TRUE(out.ok) << row.name;
      EXPECT_EQ(out.code, expected) << row.name;
    } else {
      const std::vector<Word> expected{row.value, END};
      Outcome out = Compile(row.name);
      ASSERT_TRUE(out.ok) << row.name;
      EXPECT_EQ(out.code, expected) << row.name;
    }
  }
}

// Bytes 1 to 255 are fed in and 0 is left out, because the compiler reads only up to a NUL.
TEST(CompilerKeywords, AnyByteInASourceIsSafe) {
  std::string source;
  for (int b = 1; b < 256; ++b) source += static_cast<char>(b);
  source += " \xff\xfe: \xc3\xa9t\xc3\xa9: \xc3\x89T\xc3\x89:";
  Outcome out = Compile(source);
  EXPECT_FALSE(out.ok);  // the bytes form unknown names, refused cleanly
  // Non-ASCII bytes work in label names: 'été' is defined at address 0, and '\xff' at address 1
  // after one word, giving {0, 1, END}.
  Outcome labels = Compile("\xc3\xa9t\xc3\xa9: \xc3\xa9t\xc3\xa9 \xff: \xff");
  ASSERT_TRUE(labels.ok) << Describe(labels.messages);
  EXPECT_EQ(labels.code, (std::vector<Word>{0, 1, END}));
}

// --- Tokenize and preprocess directly ---------------------------------------

// Empties the tables however a test using them directly ends.
struct TablesInUse {
  // The destructor also runs when an ASSERT returns early, so the tables never outlive the test.
  TablesInUse() { EXPECT_TRUE(init_compiler()); }
  ~TablesInUse() { deinit_compiler(); }
};

// Labels receive placeholders in the order they are first seen, starting at kFirstPlaceholder, and
// CurrentLabelTemp is the next one to hand out. A number past any range gives kOutOfRange instead
// of a value.
TEST(Tokenize, MapsNumbersKeywordsAndLabels) {
  TablesInUse tables;
  auto v = Tokenize("aim");
  EXPECT_EQ(v->kind, TokenValue::kTwoWords);
  EXPECT_EQ(v->words[0], Reg(REG_AIM));
  EXPECT_EQ(v->words[1], REC);
  v = Tokenize("-17x");
  EXPECT_EQ(v->kind, TokenValue::kOneWord);
  EXPECT_EQ(v->words[0], -17);
  v = Tokenize("-x");  // a sign without a digit is a name
  EXPECT_EQ(v->kind, TokenValue::kOneWord);
  EXPECT_EQ(v->words[0], bytecode::kFirstPlaceholder);
  v = Tokenize("-x");  // the same label keeps its placeholder
  EXPECT_EQ(v->words[0], bytecode::kFirstPlaceholder);
  v = Tokenize("other");
  EXPECT_EQ(v->words[0], bytecode::kFirstPlaceholder + 1);
  EXPECT_EQ(CurrentLabelTemp, bytecode::kFirstPlaceholder + 2);
  v = Tokenize("99999999999999999999999999999999");
  EXPECT_EQ(v->kind, TokenValue::kOutOfRange);
}

// Token text is stored lowercased, as 'Aim' becomes 'aim'. ';' and ',' each end an empty token at
// their own offsets, 10 and 11. Comments and the define line produce no token, which puts 'b:' at
// offset 21.
TEST(Preprocess, TokensPositionsAndCounts) {
  RecordingSink sink;
  TablesInUse tables;
  unsigned long labels = 0, twoWords = 0;
  ASSERT_TRUE(preprocess("Aim lbl:x ;, {c} #z\n b: speed\n#!!define speed aim'\n", labels, twoWords, true));
  struct Expected {
    const char* text;
    unsigned long position, length;
  } expected[] = {{"aim", 0, 3}, {"lbl:x", 4, 5}, {"", 10, 0}, {"", 11, 0}, {"b:", 21, 2}, {"speed", 24, 5}};
  ASSERT_EQ(tokens.list_length(), std::size(expected));
  std::size_t i = 0;
  for (tokens.first(); tokens.is_item(); tokens.next(), ++i) {
    EXPECT_EQ(tokens.get_data().text, expected[i].text);
    EXPECT_EQ(tokens.get_data().position, expected[i].position);
    EXPECT_EQ(tokens.get_data().length, expected[i].length);
  }
  EXPECT_EQ(labels, 2u);
  EXPECT_EQ(twoWords, 1u);  // aim; speed is one word (an address form)
  EXPECT_TRUE(sink.messages.empty());
}

// With report set to false, each bad source still makes preprocess return false but records
// nothing. An unclosed '{' is only a warning case, so it alone returns true.
TEST(Preprocess, SilentWithoutReport) {
  RecordingSink sink;
  const char* bad[] = {"}", "#!!define x", "#!!define fire 1\n", "#!!define q 3000000000\n", "{"};
  for (const char* source : bad) {
    TablesInUse tables;
    unsigned long labels = 0, twoWords = 0;
    EXPECT_EQ(preprocess(source, labels, twoWords, false), std::string(source) == "{") << source;
  }
  EXPECT_TRUE(sink.messages.empty()) << Describe(sink.messages);
}

// isdelimiter accepts whitespace only, and isextendeddelimiter also accepts ';' and ','.
TEST(Delimiters, SetsAndLowercasing) {
  for (char ch : std::string(" \n\r\t\v\f")) {
    EXPECT_TRUE(isdelimiter(ch));
    EXPECT_TRUE(isextendeddelimiter(ch));
  }
  for (char ch : std::string(";,")) {
    EXPECT_FALSE(isdelimiter(ch));
    EXPECT_TRUE(isextendeddelimiter(ch));
  }
  // The length of 7 keeps the embedded NUL, so the terminator is checked as a non-delimiter too.
  for (char ch : std::string("#{}:'a\0", 7)) {
    EXPECT_FALSE(isdelimiter(ch));
    EXPECT_FALSE(isextendeddelimiter(ch));
  }
  // Only ASCII letters change case, and the two bytes of the accented capital stay as they are.
  char text[] = "MiXeD 123 \xc3\x89";
  strtolower(text);
  EXPECT_STREQ(text, "mixed 123 \xc3\x89");
}

// --- SelectToken ---------------------------------------------------------------

struct SelectCase {
  std::string source;
  // Index of a word in the compiled code, with 0 as the first word.
  unsigned long address;
  long position;  // -1: nothing selected
  long length;
};

// In "a here: 5", 'a' fills addresses 0 and 1, 'here:' adds no word, so the 5 at offset 8 is
// address 2 and address 3 is END. In "1 ;x", address 1 is the empty token ended by ';' at offset
// 2.
const SelectCase kSelects[] = {
    {"a here: 5", 0, 0, 1},
    {"a here: 5", 1, 0, 1},  // the second word of a value form is its register's
    {"a here: 5", 2, 8, 1},
    {"a here: 5", 3, -1, 0},  // END
    {"a here: 5", 99, -1, 0},
    {"lbl: 7", 0, 5, 1},
    {"", 0, -1, 0},
    {"{ only a comment }", 0, -1, 0},
    {"1 ;x", 1, 2, 0},  // the empty token
    {"1 ;x", 2, 3, 1},
    {"speed 1 #!!define speed aim\n", 2, 6, 1},
    {"1 { unfinished", 0, 0, 1},  // a warning case: silent here
};

// SelectToken returns true even when no token is selected. A match is reported as a single
// kSelectCode message, and the compile warning of an unclosed comment is not reported here.
TEST(SelectToken, SelectsTheProducingToken) {
  for (const SelectCase& c : kSelects) {
    RecordingSink sink;
    EXPECT_TRUE(SelectToken(c.source.c_str(), c.address)) << c.source;
    if (c.position < 0) {
      EXPECT_TRUE(sink.messages.empty()) << c.source << " @" << c.address;
    } else {
      ASSERT_EQ(sink.messages.size(), 1u) << c.source << " @" << c.address << Describe(sink.messages);
      EXPECT_EQ(sink.messages[0].kind, RecordedMessage::kSelectCode);
      EXPECT_EQ(sink.messages[0].position, c.position) << c.source << " @" << c.address;
      EXPECT_EQ(sink.messages[0].length, c.length) << c.source << " @" << c.address;
    }
    ExpectTablesEmpty();
  }
}

// A failure in the first pass makes SelectToken return false and report nothing.
TEST(SelectToken, FirstPassFailureIsSilentAndFalse) {
  RecordingSink sink;
  EXPECT_FALSE(SelectToken("1 }", 0));
  EXPECT_FALSE(SelectToken("#!!define fire 2\n", 0));
  EXPECT_TRUE(sink.messages.empty());
  ExpectTablesEmpty();
}

// Each of the two words of 'sa' maps back to that use of 'sa', not to its define. The 'loop'
// reference maps back to the reference, while labels produce no word at all.
TEST(SelectToken, AgreesWithTheCompiledAddresses) {
  // Every word of a compiled program maps back to the token that produced it.
  const std::string source = "#!!define sa aim\nstart: sa 5 + aim' store\n  loop: x' 3 sto sa loop jump";
  Outcome out = Compile(source);
  ASSERT_TRUE(out.ok);
  const std::vector<std::string> producers = {"sa", "sa",  "5",  "+",  "aim'", "store", "x'",
                                              "3",  "sto", "sa", "sa", "loop", "jump"};
  ASSERT_EQ(out.code.size(), producers.size() + 1);
  for (unsigned long address = 0; address < producers.size(); ++address) {
    RecordingSink sink;
    ASSERT_TRUE(SelectToken(source.c_str(), address));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(source.substr(sink.messages[0].position, sink.messages[0].length), producers[address])
        << address;
  }
}

}  // namespace
