/*
 * Checks that ReadRoster turns each line of a file into one entry, appending to the vector it is
 * given, and that WriteRoster writes entries that read back unchanged. Reading is tried on stored
 * files with different line ends, on files written here into the test temp directory, and on raw
 * bytes with or without a byte-order mark. Write failures must report one error naming the path,
 * while a missing file on read is only a false return with no message.
 */
#include "core/tournament/roster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

using Entries = std::vector<std::string>;

// The "gx_roster_" prefix keeps these files apart from other tests' files, and each test removes
// its file after use.
std::string TempFile(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / ("gx_roster_" + name)).string();
}

struct RosterCase {
  const char* file;
  Entries expected;
};

class RosterFileTest : public ::testing::TestWithParam<RosterCase> {};

TEST_P(RosterFileTest, ReadsEveryLineAsOneEntry) {
  RecordingSink sink;
  Entries entries;
  // Each file holds the same paths with a different line-end style, so only the ending rules can
  // change the result.
  ASSERT_TRUE(ReadRoster(TestData(std::string("tournament/") + GetParam().file).c_str(), entries));
  EXPECT_EQ(entries, GetParam().expected);
  EXPECT_TRUE(sink.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, RosterFileTest,
    ::testing::Values(RosterCase{"crlf_line_ends.ros", {"robots/alpha.bot", "robots/beta.bot"}},
                      RosterCase{"last_line_without_line_end.ros", {"robots/alpha.bot", "robots/beta.bot"}},
                      RosterCase{"empty_lines.ros", {"robots/alpha.bot", "", "robots/beta.bot", ""}},
                      RosterCase{"mixed_line_ends.ros",
                                 {"robots/alpha.bot", "robots/beta.bot", "robots/gamma.bot"}},
                      RosterCase{"empty.ros", {}}));

TEST(RosterFile, LoadingAppendsToTheEntriesAlreadyThere) {
  Entries entries = {"first.bot"};
  const std::string path = TestData("tournament/crlf_line_ends.ros");
  ASSERT_TRUE(ReadRoster(path.c_str(), entries));
  // A second read appends again instead of replacing, so the list grows from one entry to five.
  ASSERT_TRUE(ReadRoster(path.c_str(), entries));
  EXPECT_EQ(entries, (Entries{"first.bot", "robots/alpha.bot", "robots/beta.bot", "robots/alpha.bot",
                              "robots/beta.bot"}));
}

TEST(RosterFile, WrittenRosterReadsBackTheSame) {
  RecordingSink sink;
  // The last: a first entry that begins with a byte-order mark's bytes
  // (reading drops a mark at the start of the file).
  const Entries cases[] = {{"a.bot", "", "dir with spaces/b.bot", "c.bot"},
                           {"\xEF\xBB\xBF", "b.bot"},
                           {"\xEF\xBB\xBF\xEF\xBB\xBF"
                            "a.bot"}};
  // The first case shows that empty entries and paths with spaces come back unchanged.
  for (const Entries& written : cases) {
    const std::string path = TempFile("roundtrip.ros");
    ASSERT_TRUE(WriteRoster(path.c_str(), written));
    Entries read;
    ASSERT_TRUE(ReadRoster(path.c_str(), read));
    EXPECT_EQ(read, written);
    std::remove(path.c_str());
  }
  EXPECT_TRUE(sink.messages.empty());
}

// A path longer than any reading buffer comes back whole, not cut into two
// entries.
TEST(RosterFile, LongLinesAreReadWhole) {
  const std::string longPath = std::string(5000, 'x') + ".bot";
  // With a line end, these first two entries take 1022 and 1023 bytes, and the 5004-byte path
  // spans many chunks of any smaller buffer.
  const Entries written = {std::string(1021, 'a'), std::string(1022, 'b'), longPath, "short.bot"};
  const std::string path = TempFile("long.ros");
  ASSERT_TRUE(WriteRoster(path.c_str(), written));
  Entries read;
  ASSERT_TRUE(ReadRoster(path.c_str(), read));
  EXPECT_EQ(read, written);
  std::remove(path.c_str());
}

TEST(RosterFile, MissingFileReadsNothingAndSaysNothing) {
  RecordingSink sink;
  Entries entries = {"kept.bot"};
  // The open fails before anything is read, so the existing entry stays untouched.
  EXPECT_FALSE(ReadRoster(TempFile("does_not_exist.ros").c_str(), entries));
  EXPECT_EQ(entries, Entries{"kept.bot"});
  EXPECT_TRUE(sink.messages.empty());
}

TEST(RosterFile, WriteFailuresAreReportedWithThePath) {
  RecordingSink sink;
  // Nothing creates the directory "gx_roster_no_such_dir", so opening the file for writing fails.
  const std::string path = TempFile("no_such_dir/list.ros");
  EXPECT_FALSE(WriteRoster(path.c_str(), {"a.bot"}));
  ASSERT_EQ(sink.Errors().size(), 1u);
  EXPECT_EQ(sink.Errors()[0], "Unable to create roster file " + path);

  // A device that accepts the open but not the data.
  if (std::filesystem::exists("/dev/full")) {
    sink.Clear();
    EXPECT_FALSE(WriteRoster("/dev/full", {std::string(100000, 'z')}));
    ASSERT_EQ(sink.Errors().size(), 1u);
    EXPECT_EQ(sink.Errors()[0], "Unable to write roster file /dev/full");
  }
}

}  // namespace

// A byte-order mark at the start of the file is not part of the first path;
// anywhere else, or cut short, its bytes stay in their entry.
TEST(RosterFile, ByteOrderMarkAtTheStartIsDropped) {
  // Only the three mark bytes at offset 0 are dropped: a mark alone gives no entries, a mark
  // followed by a line end gives one empty entry, and a partial mark is kept.
  const struct {
    std::string bytes;
    Entries entries;
  } kCases[] = {
      {"\xEF\xBB\xBF"
       "a.bot\nb.bot\n",
       {"a.bot", "b.bot"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\n", {""}},
      {"\xEF\xBBx.bot\n", {"\xEF\xBBx.bot"}},
      {"\xEF\n", {"\xEF"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"a.bot\n\xEF\xBB\xBF"
       "b.bot\n",
       {"a.bot",
        "\xEF\xBB\xBF"
        "b.bot"}},
  };
  for (const auto& c : kCases) {
    const std::string path = TempFile("bom.ros");
    {
      // Binary mode writes the bytes without line-end translation, and the inner scope closes the
      // file before it is read.
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    Entries read;
    ASSERT_TRUE(ReadRoster(path.c_str(), read));
    EXPECT_EQ(read, c.entries) << c.bytes;
    std::remove(path.c_str());
  }
}
