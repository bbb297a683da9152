/*
 * Builds source maps, which give each compiled word the line, column and token it came from, and
 * checks them against the words CompileRobot produces. The cases cover register words that take
 * two words, address forms, labels, defines expanded at each use, comments, three line endings,
 * Latin-1 bytes and separators. END gets a location just past the last character, with an empty
 * token. FirstAddressOnLine and At look up addresses. A refused source leaves the map empty, and
 * every sample robot is mapped and cross-checked with LineColumnOf.
 */
#include "core/language/sourcemap.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/language/compiler.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// One word's location as "LINE:COLUMN TOKEN".
std::vector<std::string> Describe(const SourceMap& map) {
  std::vector<std::string> out;
  for (const SourceLocation& at : map.Locations())
    out.push_back(std::to_string(at.line) + ":" + std::to_string(at.column) + " " + at.token);
  return out;
}

// An empty token in an expected entry is END or an empty label reference: in ": 1 ;;" the two
// empty tokens between the semicolons map to 1:5 and 1:6.
struct MapCase {
  const char* name;
  std::string source;
  std::vector<std::string> words;  // one per word, END last
};

// A define's use expands in place, and each word takes the use's location: sight stands for aim,
// which gives two words, both at 2:1.
const MapCase kMaps[] = {
    {"empty source: END alone at the start", "", {"1:1 "}},
    {"several words per line; a register value form is two words of one token",
     "aim 5 +",
     {"1:1 aim", "1:1 aim", "1:5 5", "1:7 +", "1:8 "}},
    {"address form is one word", "5 aim' store", {"1:1 5", "1:3 aim'", "1:8 store", "1:13 "}},
    {"letter case kept in the token", "DUP Aim'", {"1:1 DUP", "1:5 Aim'", "1:9 "}},
    {"labels give no words; a reference maps to itself",
     "start:\n  1 start jump\n",
     {"2:3 1", "2:5 start", "2:11 jump", "3:1 "}},
    {"a forward reference maps to the reference, not the label",
     "skip jump skip: 1",
     {"1:1 skip", "1:6 jump", "1:17 1", "1:18 "}},
    {"a define's words map to each use site",
     "#!!define sight aim\nsight 1 +\n  sight\n",
     {"2:1 sight", "2:1 sight", "2:7 1", "2:9 +", "3:3 sight", "3:3 sight", "4:1 "}},
    {"a define used before its line", "two\n#!!define two 2\n", {"1:1 two", "3:1 "}},
    {"comments give no words", "{ a\n b } 7 # x y\n{ { nested } }  z'", {"2:6 7", "3:17 z'", "3:19 "}},
    {"CR LF, CR and LF each end one line", "1\r\n2\r3\n4", {"1:1 1", "2:1 2", "3:1 3", "4:1 4", "4:2 "}},
    {"CR LF at the end", "dup\r\n", {"1:1 dup", "2:1 "}},
    {"Latin-1 bytes count one column each",
     "{\xe9t\xe9} caf\xe9: 5 caf\xe9 jump",
     {"1:13 5", "1:15 caf\xe9", "1:20 jump", "1:24 "}},
    {"semicolons and commas separate", "1;2,3", {"1:1 1", "1:3 2", "1:5 3", "1:6 "}},
    {"an empty token between semicolons references the empty label",
     ": 1 ;;",
     {"1:3 1", "1:5 ", "1:6 ", "1:7 "}},
    {"tabs are one column", "\t\tdrop", {"1:3 drop", "1:7 "}},
};

TEST(SourceMap, MapsEveryWordToItsToken) {
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    SourceMap map;
    // BuildSourceMap reports success as a bool and fills the map passed in.
    ASSERT_TRUE(BuildSourceMap(c.source.c_str(), map));
    EXPECT_EQ(Describe(map), c.words);
    EXPECT_TRUE(sink.messages.empty());
    // The map's words are the compiler's words.
    std::unique_ptr<CodeBlock> block = CompileRobot(c.source.c_str(), false);
    ASSERT_NE(block, nullptr);
    // The map keeps the words it was built from, and they must equal the compiled block word for
    // word; Matches then tells whether a given program is this map's program.
    EXPECT_EQ(map.Words(), block->code);
    EXPECT_TRUE(map.Matches(block->code.data(), block->length));
    EXPECT_EQ(map.Size(), static_cast<Word>(block->length));
    // Every location names its token's place in the source.
    for (const SourceLocation& at : map.Locations())
      EXPECT_EQ(c.source.substr(at.position, at.length), at.token);
  }
}

TEST(SourceMap, FirstAddressOnLine) {
  const std::string source =
      "{ comment }\n"           // 1: nothing
      "loop:\n"                 // 2: a label only
      "  aim 1 + aim' store\n"  // 3: addresses 0..5
      "#!!define one 1\n"       // 4: a define line
      "\n"                      // 5: blank
      "one loop jump\n";        // 6: addresses 6..8, END (9) on line 7
  SourceMap map;
  ASSERT_TRUE(BuildSourceMap(source.c_str(), map));
  const Word expected[] = {-1, -1, -1, 0, -1, -1, 6, -1, -1};
  for (Word line = 0; line < 9; ++line)
    EXPECT_EQ(map.FirstAddressOnLine(line), expected[line]) << "line " << line;
  // Valid addresses run from 0 to Size() - 1; here Size() is 10 and At(9) is END.
  EXPECT_EQ(map.At(-1), nullptr);
  EXPECT_EQ(map.At(map.Size()), nullptr);
  ASSERT_NE(map.At(9), nullptr);
  EXPECT_EQ(map.At(9)->line, 7);
  EXPECT_EQ(map.At(9)->column, 1);
}

TEST(SourceMap, RefusedSourceGivesNoMapAndNoMessage) {
  // The compiler refuses each of these sources for its own reason, such as foo naming no label, a
  // stray brace, a repeated label or a define named like a register.
  const char* refused[] = {"foo jump", "}", "2000000001", "a: a: 1", "#!!define aim 1\n"};
  for (const char* source : refused) {
    SCOPED_TRACE(source);
    RecordingSink sink;
    SourceMap map;
    // A good map is built first, so a refused build must be seen to clear what the map held rather
    // than leave the old words.
    ASSERT_TRUE(BuildSourceMap("1 2", map));
    EXPECT_FALSE(BuildSourceMap(source, map));
    EXPECT_EQ(map.Size(), 0);
    EXPECT_TRUE(map.Words().empty());
    EXPECT_TRUE(sink.messages.empty());
    // A refused build must also leave the compiler's global tables empty.
    EXPECT_EQ(SymbolTable.Count(), 0u);
    EXPECT_EQ(tokens.list_length(), 0u);
  }
}

TEST(SourceMap, MatchesOnlyItsOwnProgram) {
  SourceMap map;
  ASSERT_TRUE(BuildSourceMap("1 2 +", map));
  std::vector<Word> code = map.Words();
  // Matches needs the same length and the same words; one word short, one changed word, or a null
  // pointer with length 0 all fail.
  EXPECT_TRUE(map.Matches(code.data(), static_cast<UWord>(code.size())));
  EXPECT_FALSE(map.Matches(code.data(), static_cast<UWord>(code.size() - 1)));
  code[1] = 3;
  EXPECT_FALSE(map.Matches(code.data(), static_cast<UWord>(code.size())));
  EXPECT_FALSE(map.Matches(nullptr, 0));
}

// Every sample robot: one location per word, the tokens as in the source,
// and lines never going back.
TEST(SourceMap, SampleRobots) {
  const std::string dir = SourceDir() + "/robots/src";
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  int count = 0;
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    // Only .txt files are read as sources, which also skips the . and .. entries.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
    SCOPED_TRACE(name);
    // Binary mode keeps CR LF bytes as they are, so positions match the bytes the map counted.
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    SourceMap map;
    ASSERT_TRUE(BuildSourceMap(source.c_str(), map));
    std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(map.Words(), block->code);
    Word line = 1;
    for (const SourceLocation& at : map.Locations()) {
      EXPECT_GE(at.line, line);
      line = at.line;
      EXPECT_EQ(source.substr(at.position, at.length), at.token);
      // LineColumnOf computes line and column from a byte position by itself, and must agree with
      // the map for every word.
      const LineColumn lc =
          LineColumnOf(source.c_str(), static_cast<unsigned long>(source.size()), at.position);
      EXPECT_EQ(static_cast<Word>(lc.line), at.line);
      EXPECT_EQ(static_cast<Word>(lc.column), at.column);
    }
    ++count;
  }
  closedir(d);
  // More than ten files must be found, so a wrong or empty directory fails.
  EXPECT_GT(count, 10);
}

}  // namespace
