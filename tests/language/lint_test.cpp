/*
 * Runs LintRobot over small sources and compares where each warning points, given as line, column
 * and token. For each kind of warning there is one source that must warn and nearby sources that
 * must not. Every case must also compile, the global SymbolTable and tokens must be empty after
 * lint and compile, and nothing may reach the sink. The warning texts are checked word for word.
 * Sources the compiler refuses, and a null source, give no warnings.
 */
#include "core/language/lint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/language/compiler.h"
#include "tests/support/recording_sink.h"

namespace {

// Each warning as "LINE:COLUMN TOKEN".
std::vector<std::string> Places(const std::vector<LintWarning>& warnings) {
  std::vector<std::string> out;
  // Lines and columns count from 1: in "#!!define Aim 5" the name Aim starts at column 11, after
  // the ten characters of "#!!define ".
  for (const LintWarning& w : warnings)
    out.push_back(std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + " " + w.at.token);
  return out;
}

// One source with the warnings expected from it; an empty list means the source must give none.
struct LintCase {
  const char* name;
  std::string source;
  // A label's token includes its colon, as in "1:1 s:", while a define's token is the bare name,
  // as in "1:11 Aim".
  std::vector<std::string> warnings;  // places, in source order
};

// Every kind of warning: a case that must warn, then near cases that must not.
const LintCase kCases[] = {
    // A label or define named like a register or operator.
    {"label named like a register", "s: 1 s jump", {"1:1 s:"}},
    {"label named like a register's synonym", "\nglue: 1", {"2:1 glue:"}},
    {"label named like an operator", "drop: 1", {"1:1 drop:"}},
    {"label named like a register's address", "aim': 1", {"1:1 aim':"}},
    {"label named like a define", "#!!define speed 5\nspeed: speed", {"2:1 speed:"}},
    {"label name cut at its last colon", "a:b:c: 1", {}},
    {"label named like a keyword in capitals", "Fire: 1", {"1:1 Fire:"}},
    {"near: label with a keyword inside its name", "s1: dropped: fire2: 1 s1 jump", {}},
    {"near: END is no keyword in code", "end: 1 end jump", {}},
    {"define named like a register in capitals", "#!!define Aim 5\n", {"1:11 Aim"}},
    {"near: define with a register inside its name", "#!!define aim_offset 5\n", {}},
    // A define that can never be used as written.
    {"define with capitals", "#!!define Speed 5\n", {"1:11 Speed"}},
    {"define read as a number", "#!!define 2x 5\n#!!define -1y 5\n", {"1:11 2x", "2:11 -1y"}},
    {"define with a colon", "#!!define a:b 5\n", {"1:11 a:b"}},
    {"define with a semicolon or comma", "#!!define a;b 5\n#!!define c,d 5\n", {"1:11 a;b", "2:11 c,d"}},
    {"define starting a comment", "#!!define {x 5\n#!!define #y 5\n", {"1:11 {x", "2:11 #y"}},
    {"near: usable define names", "#!!define speed2 5\n#!!define x{ 5\n#!!define -x 5\nspeed2 x{ -x", {}},
    // A plain register word directly before store or recall.
    {"register before store", "5 aim store", {"1:3 aim"}},
    {"register before sto, any case", "5 A STO", {"1:3 A"}},
    {"register before recall", "aim recall print", {"1:1 aim"}},
    {"near: address form before store", "5 aim' store aim' recall store", {}},
    {"near: register not directly before store", "aim 5 store", {}},
    {"near: a two-word define before store", "#!!define heading aim\n5 heading store", {}},
    {"near: a label between", "5 aim here: store", {}},
    // Code after an unconditional jump that no label reaches.
    {"code after jump", "loop: 1 loop jump 2 3", {"1:19 2"}},
    {"code after return, ifeg and rti",
     "x1: x1 return 1\nx2: 1 x1 x2 ifeg 2\nx3: rti 3",
     {"1:15 1", "2:18 2", "3:9 3"}},
    {"one warning per dead stretch", "l1: l1 jump 1 jump 2\nl2: 3", {"1:13 1"}},
    {"dead code after a define of jump", "#!!define go jump\ng1: g1 go 4", {"2:11 4"}},
    {"near: a label after the jump", "loop: 1 loop jump next: 2 3", {}},
    {"near: jump at the end", "loop: loop jump", {}},
    {"near: calls and conditional jumps go on",
     "l1: l1 call 1 1 l1 if 2 1 l1 l2 ife 3 1 l1 ifg 4\nl2: 5",
     {}},
};

// A dead-code warning sits on the first dead word. In "loop: 1 loop jump 2 3", jump ends at column
// 17, so 2 starts at column 19, and 3 gives no second warning for the same stretch.
TEST(Lint, EachWarningAndItsNearMiss) {
  for (const LintCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Nothing LintRobot finds may reach the sink; warnings come back only in the returned vector.
    RecordingSink sink;
    const std::vector<LintWarning> warnings = LintRobot(c.source.c_str());
    EXPECT_EQ(Places(warnings), c.warnings);
    EXPECT_TRUE(sink.messages.empty());
    // The source compiles, and lint leaves the tables as it found them.
    EXPECT_NE(CompileRobot(c.source.c_str(), false), nullptr);
    // Both globals must be empty after lint and compile, so neither step may leave entries behind
    // for the next case.
    EXPECT_EQ(SymbolTable.Count(), 0u);
    EXPECT_EQ(tokens.list_length(), 0u);
    // Position and length must cut the token itself out of the source, so a caller can mark the
    // exact text.
    for (const LintWarning& w : warnings) EXPECT_EQ(c.source.substr(w.at.position, w.at.length), w.at.token);
  }
}

// The texts say what is wrong and how to fix it.
TEST(Lint, TextsNameTheFix) {
  // A source that gives exactly one warning, paired with that warning's full text.
  struct Text {
    const char* source;
    const char* text;
  } texts[] = {
      {"s: 1",
       "label s is named like the register s: every use of s means the register s, not this label. "
       "Rename the label."},
      {"#!!define Aim 5\n",
       "#!!define Aim is named like the register aim, and code is read in lower case: aim always means the "
       "keyword. Choose another name, in lower case."},
      {"#!!define Speed 5\n",
       "#!!define Speed can never be used: code is read in lower case, so a name with capitals never "
       "matches. "
       "Write the name in lower case."},
      {"5 aim store",
       "aim store stores into the address that aim holds. To store into aim, write aim' store (or aim' "
       "recall "
       "store if aim holds an address on purpose)."},
      {"aim recall",
       "aim recall reads the address that aim holds. To read aim, write aim alone (or aim' recall recall if "
       "aim holds an address on purpose)."},
      {"l1: l1 jump 1",
       "this code is never run: it follows jump, which never goes on to the next word, and no label marks "
       "it. "
       "Put a label before it, or remove it."},
  };
  for (const Text& t : texts) {
    const std::vector<LintWarning> warnings = LintRobot(t.source);
    // ASSERT rather than EXPECT, because indexing warnings[0] needs the one warning to exist.
    ASSERT_EQ(warnings.size(), 1u) << t.source;
    EXPECT_EQ(warnings[0].text, t.text);
  }
}

TEST(Lint, RefusedSourceGivesNoWarning) {
  RecordingSink sink;
  // The compiler refuses each of these: a label given twice, a define named like the register aim,
  // and a null pointer. Lint then returns an empty list, even though "aim store" warns in a source
  // that compiles.
  EXPECT_TRUE(LintRobot("s: s: 1 aim store").empty());
  EXPECT_TRUE(LintRobot("#!!define aim 5\n").empty());
  EXPECT_TRUE(LintRobot(nullptr).empty());
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
