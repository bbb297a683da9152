// Robot files that the fuzzers found mishandled. Each case is the smallest
// file that shows the fault; the full inputs are kept in fuzz/corpus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/documents/robot.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace std::string_literals;

std::string TempFile(const std::string& name) {
  return ::testing::TempDir() + "gx_fuzzreg_" + std::to_string(getpid()) + "_" + name;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

const std::string kHardware = "HARDWARE 1000 ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0 END_HARDWARE\n";

struct NulCase {
  const char* what;
  std::string header;
  const char* line;  // the line the reader reached
};

// A NUL at the start of the robot's name or a date used to load as an empty
// text, and then the robot saved a name or date ("") that no reader accepts:
// the saved file could never be opened again. Such a file is refused at once.
TEST(FuzzRegression, NulEmptyingQuotedTextIsRefused) {
  const NulCase cases[] = {
      {"name starting with NUL", "GTRX2 \"\0ab\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\n"s, "1"},
      {"code date starting with NUL", "GTRX2 \"Bot\" 2 0 0\n\"0\" \"\0\0\0X0\" \"0\" \"0\" \"0\"\n"s, "2"},
  };
  for (const NulCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.header.find('\0'), std::string::npos);
    const std::string path = TempFile("nul.bot");
    WriteAll(path, c.header + kHardware + "END_ROBOT\n");
    RecordingSink sink;
    Robot robot;
    EXPECT_FALSE(robot.Load(path.c_str()));
    ASSERT_EQ(sink.Errors().size(), 1u);
    EXPECT_EQ(sink.Errors()[0], "Error: Invalid file format: file " + path + " (line " + c.line + ")");
    std::remove(path.c_str());
  }
}

// A NUL later in a name or date ends the text there, as in any C string: the
// robot loads with the text before it and saves a file that loads again.
TEST(FuzzRegression, NulInsideQuotedTextEndsIt) {
  const std::string path = TempFile("nul_inside.bot");
  const std::string copy = TempFile("nul_copy.bot");
  WriteAll(path,
           "GTRX2 \"ab\0cd\" 2 0 0\n\"0\" \"today\0x\" \"0\" \"0\" \"0\"\n"s + kHardware + "END_ROBOT\n");
  RecordingSink sink;
  Robot robot;
  ASSERT_TRUE(robot.Load(path.c_str()));
  EXPECT_STREQ(robot.GetRobotName(), "ab");
  EXPECT_STREQ(robot.GetCodeDate(), "today");
  ASSERT_TRUE(robot.SetSaveFile(copy.c_str()));
  ASSERT_TRUE(robot.Save());
  Robot again;
  ASSERT_TRUE(again.Load(copy.c_str()));
  EXPECT_STREQ(again.GetRobotName(), "ab");
  EXPECT_STREQ(again.GetCodeDate(), "today");
  EXPECT_TRUE(sink.Errors().empty());
  std::remove(path.c_str());
  std::remove(copy.c_str());
}

// The file the fuzzer found, shortened: whatever loads must save and load again.
TEST(FuzzRegression, LoadedRobotSavesToAFileThatLoads) {
  const std::string path = TempFile("in.bot");
  const std::string copy = TempFile("copy.bot");
  WriteAll(path,
           "GTRX2 \"END_ROBOT\" 2 0 3\n\"0\" \"0\" \"0\" \"0\" \"0\"\nSOUND\nZSOUND\n"
           "SOURCE_CODE 9 E'D_ROBOT END_SOURCE_CODE\n" +
               kHardware + "END_ROBOT\n");
  RecordingSink sink;
  Robot robot;
  ASSERT_TRUE(robot.Load(path.c_str()));
  ASSERT_TRUE(robot.SetSaveFile(copy.c_str()));
  ASSERT_TRUE(robot.Save());
  Robot again;
  EXPECT_TRUE(again.Load(copy.c_str()));
  EXPECT_STREQ(again.GetRobotName(), "END_ROBOT");
  EXPECT_EQ(again.GetNumSounds(), 3u);
  EXPECT_TRUE(sink.Errors().empty());
  std::remove(path.c_str());
  std::remove(copy.c_str());
  std::remove((TempFile("copy.bak")).c_str());
}

}  // namespace
