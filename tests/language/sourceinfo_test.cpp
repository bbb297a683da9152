/*
 * Checks SourceNames, which lists the labels and defines of a source with their byte places in
 * source order, skipping comments. Also checks CheckSource, which returns compile errors and lint
 * warnings as problems with a place instead of sending them to the installed sink.
 */
#include "core/language/sourceinfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"

namespace {

std::vector<SourceName> NamesOf(const std::string& source) {
  return SourceNames(source.c_str(), source.size());
}

// "label NAME@POSITION+LENGTH" or "define NAME@...".
std::vector<std::string> Described(const std::vector<SourceName>& names) {
  std::vector<std::string> out;
  for (const SourceName& n : names)
    out.push_back(std::string(n.define ? "define " : "label ") + n.name + "@" + std::to_string(n.position) +
                  "+" + std::to_string(n.length));
  return out;
}

TEST(SourceNames, LabelsAndDefinesInSourceOrderOutsideComments) {
  const std::string source =
      "#!!define Speed 5\n"       // define at 10
      "Main: { skip: } # no: \n"  // label at 18; the comment's names do not count
      "a:b: speed main jump\n";   // a:b: is the label "a:b"
  // Positions count bytes from 0. The first line is 18 bytes, so Main: sits at 18, and the first
  // two lines take 41 bytes, so a:b: sits at 41. Names come out in lower case and without their
  // last colon, while the length still covers the colon.
  EXPECT_EQ(Described(NamesOf(source)),
            (std::vector<std::string>{"define speed@10+5", "label main@18+5", "label a:b@41+4"}));
}

TEST(SourceNames, StopWhereTheFirstPassStops) {
  // The unmatched } ends the scan, so two: is not listed; an empty source gives no names.
  EXPECT_EQ(Described(NamesOf("one: } two:")), (std::vector<std::string>{"label one@0+4"}));
  EXPECT_TRUE(NamesOf("").empty());
}

TEST(CheckSource, TheErrorWithItsPlaceAndNothingForTheInstalledSink) {
  RecordingSink heard;
  const std::string source = "main:\n  5 foo drop\n";
  std::vector<SourceProblem> problems = CheckSource(source.c_str());
  ASSERT_EQ(problems.size(), 1u);
  // foo is neither a keyword, a label nor a define, so the result is an error whose place covers
  // just foo.
  EXPECT_TRUE(problems[0].error);
  EXPECT_EQ(source.substr(static_cast<std::size_t>(problems[0].position),
                          static_cast<std::size_t>(problems[0].length)),
            "foo");
  EXPECT_FALSE(problems[0].text.empty());
  // The streamed text is built only on failure, when messages holds at least one entry.
  EXPECT_TRUE(heard.messages.empty()) << heard.messages[0].text;
}

TEST(CheckSource, LintWarningsOfASourceThatCompiles) {
  RecordingSink heard;
  const std::string source = "main: aim store main jump\n";
  std::vector<SourceProblem> problems = CheckSource(source.c_str());
  ASSERT_EQ(problems.size(), 1u);
  // A lint warning comes back as a problem with error false, placed on the register word; the
  // address form aim' gives no problem at all.
  EXPECT_FALSE(problems[0].error);
  EXPECT_EQ(source.substr(static_cast<std::size_t>(problems[0].position),
                          static_cast<std::size_t>(problems[0].length)),
            "aim");
  EXPECT_TRUE(CheckSource("main: aim' store main jump\n").empty());
  EXPECT_TRUE(heard.messages.empty());
}

TEST(CheckSource, AnUnclosedCommentIsAWarningWithoutAPlace) {
  std::vector<SourceProblem> problems = CheckSource("main: main jump { open");
  ASSERT_FALSE(problems.empty());
  EXPECT_FALSE(problems[0].error);
  // An unclosed comment has no token to point at, so its position is -1.
  EXPECT_EQ(problems[0].position, -1);
}

}  // namespace
