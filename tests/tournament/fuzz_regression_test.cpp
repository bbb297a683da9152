// Roster files that the fuzzers found mishandled; the full inputs are kept
// in fuzz/corpus/roster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/tournament/roster.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace std::string_literals;

// A NUL inside a line was read into its entry, but the writer stopped the
// entry at the NUL: the rest of the line was lost on saving the roster.
TEST(FuzzRegression, RosterEntryWithNulSavesWhole) {
  const std::string path = ::testing::TempDir() + "gx_fuzzreg_" + std::to_string(getpid()) + ".ros";
  const std::vector<std::string> entries = {"ts/boalphi.b\x0fM\0\0op"s, "\0lead.bot"s, "plain.bot",
                                            "tail\0"s};
  RecordingSink sink;
  ASSERT_TRUE(WriteRoster(path.c_str(), entries));
  std::vector<std::string> again;
  ASSERT_TRUE(ReadRoster(path.c_str(), again));
  EXPECT_EQ(again, entries);
  EXPECT_TRUE(sink.Errors().empty());
  std::remove(path.c_str());
}

}  // namespace
