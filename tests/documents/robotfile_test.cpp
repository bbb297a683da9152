// Reading and writing robot files: exact bytes, round trips, every refusal of
// the reader, and the save that must never lose the previous file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Reads the whole file in binary, 4096 bytes at a time, until fread returns zero. A file that
// cannot be opened gives an empty string, so a caller cannot tell it from an empty file.
std::string ReadAll(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

// Replaces the file's contents with exactly these bytes in binary mode, so hand-made robot files
// keep every carriage return and NUL the reader is meant to see.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// stat follows symbolic links, so a dangling link counts as absent; a directory counts as present.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Lists a folder through the shell's ls -A, one name per line with its line feed stripped, so
// hidden names show while the entries for the folder and its parent do not. The tests compare the
// result with an exact vector to show that no temporary or backup file was left. A folder that
// cannot be listed gives an empty vector.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  // The path is wrapped in single quotes for the shell; the temporary folder names made in SetUp
  // contain none.
  std::string command = "ls -A '" + dir + "'";
  std::FILE* p = ::popen(command.c_str(), "r");
  char line[512];
  while (p != nullptr && std::fgets(line, sizeof line, p) != nullptr) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    names.push_back(s);
  }
  if (p != nullptr) ::pclose(p);
  return names;
}

// A picture whose bytes run through every value, starting with a space and
// a line feed, so that no byte may be taken for text.
std::vector<unsigned char> BinaryPicture(unsigned char seed) {
  // Byte i is seed plus i modulo 256, so pictures with different seeds differ at every index from
  // 4 on: at index 4, seed 1 gives 5 and seed 2 gives 6.
  std::vector<unsigned char> p(kIconBytes);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<unsigned char>(seed + i);
  // The first four bytes are the same in every picture: characters a text reader could take as
  // separators, a carriage return or a string delimiter.
  p[0] = ' ';
  p[1] = '\n';
  p[2] = '\r';
  p[3] = '"';
  return p;
}

// Each test gets a new empty folder of its own, which is removed with everything in it after the
// test.
class RobotFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A memory file system where there is one: the tests rewrite files
    // thousands of times.
    std::string pattern = Exists("/dev/shm") ? "/dev/shm/gx_docs_XXXXXX" : "/tmp/gx_docs_XXXXXX";
    // mkdtemp replaces the six X's in place, which is why it is given the string's own buffer; if
    // it fails, the fatal assertion ends the test before dir_ is set.
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Quoted the same way as in Listing. EXPECT reports a failed removal without hiding the test's
    // own result.
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  // Names may hold slashes, so a path into a subfolder, whether it exists or not, is built the
  // same way.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // A robot with everything a file can hold.
  Robot FullRobot(const std::string& path) {
    Robot robot;
    robot.SetRobotName("Fred the Robot");
    robot.SetSaveFile(path.c_str());
    robot.SetSource("\n\n   { leading blanks }\n1 2 + { END_SOURCE_CODE END_ROBOT }\n");
    HARDWARE hw;
    DefaultHardware(hw);
    hw.armor = 3;
    hw.missiles = true;
    hw.turret = 1;
    robot.SetHardware(hw);
    EXPECT_TRUE(robot.AddIcon(BinaryPicture(0).data(), kRoleNormal));
    EXPECT_TRUE(robot.AddIcon(BinaryPicture(1).data(), kRoleShieldsUp));
    EXPECT_TRUE(robot.AddIcon(BinaryPicture(2).data(), kRoleDeath));
    robot.SetSourceDate("Mon, 14 Dec 2026 16:15:00 +0100");
    robot.SetCodeDate("Tue, 15 Dec 2026 16:15:00 +0100");
    robot.SetHardwareDate("Wed, 16 Dec 2026 16:15:00 +0100");
    robot.SetIconDate("Thu, 17 Dec 2026 16:15:00 +0100");
    return robot;
  }

  // Set once by SetUp and used by Path, Listing and TearDown.
  std::string dir_;
};

// Compares everything a robot file holds. The save file path is left out because a robot saved and
// reloaded under another name must still compare equal, and sounds are compared by count only.
void ExpectSameRobot(const Robot& a, const Robot& b) {
  EXPECT_STREQ(a.GetRobotName(), b.GetRobotName());
  // Member function pointers let one loop check all five dates, the sound date included.
  for (auto get : {&Robot::GetSourceDate, &Robot::GetCodeDate, &Robot::GetHardwareDate, &Robot::GetIconDate,
                   &Robot::GetSoundDate})
    EXPECT_STREQ((a.*get)(), (b.*get)());
  EXPECT_EQ(a.GetHardware(), b.GetHardware());
  // An empty source and no source must not be confused, so presence is asserted first. The text is
  // then compared by length, which keeps any NUL bytes in the comparison.
  ASSERT_EQ(a.GetSource() == nullptr, b.GetSource() == nullptr);
  if (a.GetSource() != nullptr) {
    EXPECT_EQ(std::string(a.GetSource(), a.GetSourceLength()),
              std::string(b.GetSource(), b.GetSourceLength()));
  }
  // Presence and length are asserted first so that the loop below never reads past the shorter
  // bytecode.
  ASSERT_EQ(a.GetBytecode() == nullptr, b.GetBytecode() == nullptr);
  ASSERT_EQ(a.GetCodeLength(), b.GetCodeLength());
  for (UWord i = 0; i < a.GetCodeLength(); ++i) EXPECT_EQ(a.GetBytecode()[i], b.GetBytecode()[i]);
  ASSERT_EQ(a.GetNumIcons(), b.GetNumIcons());
  for (Word i = 0; i < a.GetNumIcons(); ++i) {
    EXPECT_EQ(a.GetIconFlags(i), b.GetIconFlags(i));
    // Each icon's kIconBytes bytes are compared as a string built with an explicit length, so zero
    // bytes in the pixels do not end the comparison early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.GetIcon(i)), kIconBytes),
              std::string(reinterpret_cast<const char*>(b.GetIcon(i)), kIconBytes));
  }
  // The role table is compared apart from the per-icon flags, for roles 1 to kRoleCount inclusive;
  // the role number is printed on failure.
  for (int role = 1; role <= kRoleCount; ++role) EXPECT_EQ(a.GetRoleIcon(role), b.GetRoleIcon(role)) << role;
  EXPECT_EQ(a.GetNumSounds(), b.GetNumSounds());
}

// The expected text is also compared with a sample file among the test data, so the writer's
// output and that sample must change together.
TEST_F(RobotFile, WrittenByteForByte) {
  Robot robot;
  robot.SetRobotName("Fred");
  robot.SetSaveFile(Path("fred.bot").c_str());
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  robot.SetSource(" 1 2");
  robot.SetCodeDate("Mon, 14 Dec 2026 16:15:00 +0100");
  std::vector<unsigned char> pixels(kIconBytes, 'p');
  ASSERT_TRUE(robot.AddIcon(pixels.data(), kRoleShieldsDown));
  {
    RecordingSink sink;
    ASSERT_TRUE(robot.Save());
    EXPECT_TRUE(sink.messages.empty());  // a first save has no backup to make
  }
  // A successful save clears the modified flag.
  EXPECT_FALSE(robot.IsModified());
  // The header gives version 2, one icon and no sounds, and the next line gives the five dates,
  // with "0" for unset ones. The source block is the length 4, one separating space, the four
  // bytes " 1 2", then a space before END_SOURCE_CODE; hence the two spaces after the 4. The role
  // the icon was added with appears as flags 1 after ICON32.
  const std::string expected =
      "GTRX2 \"Fred\" 2 1 0\n"
      "\"0\" \"Mon, 14 Dec 2026 16:15:00 +0100\" \"0\" \"0\" \"0\"\n"
      "HARDWARE  1000\n BULLETS\n ENERGY120 SHIELD50 DAMAGE120 CPU30 TURRET0\n END_HARDWARE\n"
      "SOURCE_CODE 4  1 2 END_SOURCE_CODE\n"
      "ICON32 1\n" +
      std::string(kIconBytes, 'p') + "\nEND_ICON\nEND_ROBOT\n";
  EXPECT_EQ(ReadAll(Path("fred.bot")), expected);
  EXPECT_EQ(ReadAll(TestData("documents/fred.bot")), expected);
}

// Compiling "1 -2" gives three words, written as a count followed by the words in order on one
// line. The reloaded robot must equal the compiled one, and its last word must be the end marker.
TEST_F(RobotFile, BytecodeBlock) {
  Robot robot;
  robot.SetRobotName("Coder");
  robot.SetSaveFile(Path("coder.bot").c_str());
  robot.SetSource("1 -2");
  ASSERT_TRUE(robot.Compile());
  ASSERT_TRUE(robot.Save());
  const std::string text = ReadAll(Path("coder.bot"));
  // find is used rather than a whole-file comparison, because only the form of the bytecode block
  // is checked here.
  EXPECT_NE(text.find("BYTECODE 3 1 -2 2013265979 END_BYTECODE\n"), std::string::npos) << text;
  Robot back;
  ASSERT_TRUE(back.Load(Path("coder.bot").c_str()));
  ExpectSameRobot(robot, back);
  EXPECT_EQ(back.GetBytecode()[2], bytecode::kEnd);
}

// A compiled robot with every kind of block is saved, reloaded, and saved again under another
// name.
TEST_F(RobotFile, RoundTripOfEverything) {
  Robot robot = FullRobot(Path("full.bot"));
  ASSERT_TRUE(robot.Compile());
  ASSERT_TRUE(robot.Save());
  RecordingSink sink;
  Robot back;
  ASSERT_TRUE(back.Load(Path("full.bot").c_str()));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(back.IsModified());
  EXPECT_STREQ(back.GetSaveFile(), Path("full.bot").c_str());
  ExpectSameRobot(robot, back);
  // Index 4 is the first byte where the three pictures differ. So -2 must reach the picture added
  // for kRoleShieldsUp (seed 1), and -6 the one added for kRoleDeath (seed 2).
  EXPECT_EQ(back.GetIcon(-2)[4], BinaryPicture(1)[4]);
  EXPECT_EQ(back.GetIcon(-6)[4], BinaryPicture(2)[4]);
  // Saving what was loaded gives the same bytes.
  const std::string first = ReadAll(Path("full.bot"));
  // Only the save file changes, so any difference between the two files comes from the writer or
  // the reader and not from the robot.
  back.SetSaveFile(Path("again.bot").c_str());
  ASSERT_TRUE(back.Save());
  EXPECT_EQ(ReadAll(Path("again.bot")), first);
}

// Each source goes into a hand-made file that must match the writer's form exactly, because the
// saved file is compared byte for byte with it. The hardware block is therefore the default one,
// as the writer prints it.
TEST_F(RobotFile, SourcesOfEveryShape) {
  // The 70000-byte source needs a length above 65535. The NUL case is built with an explicit
  // length of 10 so that the NUL stays in.
  const std::string kSources[] = {
      "",                               // empty source: kept, not absent
      "   leading blanks",              //
      "\n\nleading line feeds\n",       //
      "a END_SOURCE_CODE b END_ROBOT",  // the words that end blocks
      "END_SOURCE_CODE",                //
      std::string("nul\0inside", 10),   // any byte at all
      std::string(70000, 'x'),          // long
  };
  for (const std::string& source : kSources) {
    // SetSource takes a C string; a loaded robot may hold any bytes, so the
    // sources go through a file.
    std::string file =
        "GTRX2 \"S\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\n"
        "HARDWARE  1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0\n END_HARDWARE\n"
        "SOURCE_CODE " +
        std::to_string(source.size()) + " " + source + " END_SOURCE_CODE\nEND_ROBOT\n";
    // The same file name is rewritten on each pass.
    WriteAll(Path("in.bot"), file);
    Robot loaded;
    ASSERT_TRUE(loaded.Load(Path("in.bot").c_str())) << source.substr(0, 40);
    // Even the empty source must load as a source, not as none.
    ASSERT_NE(loaded.GetSource(), nullptr);
    EXPECT_EQ(std::string(loaded.GetSource(), loaded.GetSourceLength()), source);
    loaded.SetSaveFile(Path("out.bot").c_str());
    ASSERT_TRUE(loaded.Save());
    // Saving writes back exactly what was read, so any change in the separators or in the default
    // hardware text shows up here.
    EXPECT_EQ(ReadAll(Path("out.bot")), file);
  }
}

// Without SetSource or Compile, the file has neither a SOURCE_CODE nor a BYTECODE block, and both
// come back as null, unlike the empty source above.
TEST_F(RobotFile, NoSourceNoCode) {
  Robot robot;
  robot.SetRobotName("Bare");
  robot.SetSaveFile(Path("bare.bot").c_str());
  ASSERT_TRUE(robot.Save());
  // The default hardware block has an empty line where weapon words would go.
  EXPECT_EQ(ReadAll(Path("bare.bot")),
            "GTRX2 \"Bare\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\n"
            "HARDWARE  1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0\n END_HARDWARE\nEND_ROBOT\n");
  Robot back;
  ASSERT_TRUE(back.Load(Path("bare.bot").c_str()));
  EXPECT_EQ(back.GetSource(), nullptr);
  EXPECT_EQ(back.GetBytecode(), nullptr);
}

// One sink spans the three sample files and is checked once at the end.
TEST_F(RobotFile, SampleFiles) {
  RecordingSink sink;
  {
    // Version 1 header: no dates line; the dates keep their values.
    Robot robot;
    // The date set before loading shows that a version 1 file leaves the dates alone: the source
    // date stays "kept", and the code date stays at the "0" of a new robot.
    robot.SetSourceDate("kept");
    ASSERT_TRUE(robot.Load(TestData("documents/version1_header.bot").c_str()));
    EXPECT_STREQ(robot.GetRobotName(), "Old Timer");
    EXPECT_STREQ(robot.GetSourceDate(), "kept");
    EXPECT_STREQ(robot.GetCodeDate(), "0");
    EXPECT_EQ(robot.GetHardware().version, 450u);
    EXPECT_TRUE(robot.GetHardware().xbullets);
    EXPECT_STREQ(robot.GetSource(), "1 2 +");
  }
  {
    // Two icons announced, three blocks: the third is read and dropped.
    Robot robot;
    // The role lookup -6 must still give the second icon, so the dropped block leaves the role
    // table as it was.
    ASSERT_TRUE(robot.Load(TestData("documents/two_icons_three_blocks.bot").c_str()));
    EXPECT_EQ(robot.GetNumIcons(), 2);
    EXPECT_EQ(robot.GetIcon(0)[0], 'a');
    EXPECT_EQ(robot.GetIcon(1)[0], 'b');
    EXPECT_EQ(robot.GetIcon(-6)[0], 'b');  // the third block's Death role is not taken
  }
  {
    Robot robot;
    // A robot name and a source that read END_ROBOT must not end the file.
    ASSERT_TRUE(robot.Load(TestData("documents/named_end_robot.bot").c_str()));
    EXPECT_STREQ(robot.GetRobotName(), "END_ROBOT");
    EXPECT_EQ(robot.GetNumSounds(), 3u);  // SOUND and ZSOUND blocks are accepted
    EXPECT_STREQ(robot.GetSource(), "END_ROBOT");
  }
  // The streamed front() is evaluated only when the expectation fails, that is, only when the list
  // is not empty.
  EXPECT_TRUE(sink.Errors().empty()) << sink.Errors().front();
}

// Two icons are announced and both blocks claim flags 6, and the file has no HARDWARE block yet
// still loads. The later block takes the role, and the earlier icon's flags drop to 0.
TEST_F(RobotFile, DuplicateRolesInAFileKeepTheLaterIcon) {
  const std::string pixels(kIconBytes, 'q');
  WriteAll(Path("dup.bot"), "GTRX2 \"D\" 2 2 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nICON32 6\n" + pixels +
                                "\nEND_ICON\nICON32 6\n" + pixels + "\nEND_ICON\nEND_ROBOT\n");
  Robot robot;
  ASSERT_TRUE(robot.Load(Path("dup.bot").c_str()));
  EXPECT_EQ(robot.GetRoleIcon(kRoleDeath), 1);
  EXPECT_EQ(robot.GetIconFlags(0), 0u);  // a role has at most one icon
  EXPECT_EQ(robot.GetIconFlags(1), 6u);
}

// Loading registers the roles in file order; icon 0 keeps the role it holds
// when a later icon takes role 1, whose default entry names icon 0.
TEST_F(RobotFile, LoadedRolesKeepEveryHolder) {
  WriteAll(Path("roles.bot"), "GTRX2 \"R\" 2 2 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nICON32 2\n" +
                                  std::string(kIconBytes, 'a') + "\nEND_ICON\nICON32 1\n" +
                                  std::string(kIconBytes, 'b') + "\nEND_ICON\nEND_ROBOT\n");
  Robot robot;
  ASSERT_TRUE(robot.Load(Path("roles.bot").c_str()));
  EXPECT_EQ(robot.GetIconFlags(0), 2u);
  EXPECT_EQ(robot.GetIconFlags(1), 1u);
  EXPECT_EQ(robot.GetIcon(-1)[0], 'b');
  EXPECT_EQ(robot.GetIcon(-2)[0], 'a');
  EXPECT_EQ(robot.GetIcon(-4)[0], 'b');
}

// A header that announced more icons than its file held leaves empty slots;
// the robot must still save, with the real count.
TEST_F(RobotFile, EmptyIconSlotsAreSkippedOnSaving) {
  // Eight thousand blank bytes of source make the file long enough for two announced icons.
  // Compare the "icon count beyond the file" case, where the same count without that room is
  // refused.
  std::string source(8000, ' ');  // room enough in the file for the announced icons
  WriteAll(Path("short.bot"), "GTRX2 \"Short\" 2 2 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nSOURCE_CODE 8000 " +
                                  source + " END_SOURCE_CODE\nICON32 1\n" + std::string(kIconBytes, 'z') +
                                  "\nEND_ICON\nEND_ROBOT\n");
  Robot robot;
  ASSERT_TRUE(robot.Load(Path("short.bot").c_str()));
  EXPECT_EQ(robot.GetNumIcons(), 2);
  // The slot with no block reports flags 8, a value the reader refuses when it appears in a file
  // (see the "icon flags 8" case).
  EXPECT_EQ(robot.GetIconFlags(1), 8u);
  robot.SetSaveFile(Path("saved.bot").c_str());
  ASSERT_TRUE(robot.Save());
  // The first 22 bytes are the 20-byte header line with its line feed, then the dates line's
  // opening quote and 0; the icon count now reads 1.
  EXPECT_EQ(ReadAll(Path("saved.bot")).substr(0, 22), "GTRX2 \"Short\" 2 1 0\n\"0");
  Robot back;
  ASSERT_TRUE(back.Load(Path("saved.bot").c_str()));
  EXPECT_EQ(back.GetNumIcons(), 1);
  EXPECT_EQ(back.GetIcon(-1)[0], 'z');
}

struct Malformed {
  // Shown by SCOPED_TRACE when the case fails.
  const char* what;
  std::string bytes;
  std::string message;  // %s is the path
  int line = 0;         // the line the reader reached, which the message names after the path
};

// The counts are spliced in as text, so cases can pass negative, huge or non-numeric counts. With
// the default, the header announces no icons and no sounds.
std::string Header(const std::string& counts = "0 0") {
  return "GTRX2 \"Bad\" 2 " + counts + "\n\"0\" \"0\" \"0\" \"0\" \"0\"\n";
}

std::vector<Malformed> MalformedFiles() {
  const std::string px(kIconBytes, 'x');
  const char* invalid = "Error: Invalid file format: file %s";
  const char* corrupted = "Error: Corrupted file %s";
  const std::string newer = " found in file %s.  Perhaps this file requires a newer version of Gantrex II.";
  return {
      {"empty file", "", "Error reading file %s"},
      {"blanks only", "  \n ", "Error reading file %s"},
      {"long first word", "GTRX2x \"Bad\" 2 0 0", "Error: File %s is not a Gantrex II robot"},
      {"lower case", "gtrx2 \"Bad\" 2 0 0", "Error: File %s is not a Gantrex II robot"},
      {"other file", "#include <stdio.h>\n", "Error: File %s is not a Gantrex II robot"},
      {"no name", "GTRX2 2 0 0", invalid, 1},
      {"empty name", "GTRX2 \"\" 2 0 0", invalid, 1},
      {"name of 100", "GTRX2 \"" + std::string(100, 'n') + "\" 2 0 0", invalid, 1},
      {"unclosed name", "GTRX2 \"Bad", invalid, 1},
      {"no version", "GTRX2 \"Bad\" x", invalid, 1},
      {"version 3", "GTRX2 \"Bad\" 3 0 0\n",
       "Error: Unknown header version 3 in file %s.  Perhaps this robot requires a newer version of "
       "Gantrex."},
      {"version 0", "GTRX2 \"Bad\" 0 0 0\n",
       "Error: Unknown header version 0 in file %s.  Perhaps this robot requires a newer version of "
       "Gantrex."},
      {"no counts", "GTRX2 \"Bad\" 2\n", invalid, 1},
      {"one count", "GTRX2 \"Bad\" 1 0\n", invalid, 1},
      {"no dates", "GTRX2 \"Bad\" 2 0 0\nEND_ROBOT\n", invalid, 2},
      {"four dates", "GTRX2 \"Bad\" 2 0 0\n\"0\" \"0\" \"0\" \"0\"\nEND_ROBOT\n", invalid, 3},
      {"date of 40",
       "GTRX2 \"Bad\" 2 0 0\n\"" + std::string(40, 'd') + "\" \"0\" \"0\" \"0\" \"0\"\nEND_ROBOT\n", invalid,
       2},
      {"empty date", "GTRX2 \"Bad\" 2 0 0\n\"\" \"0\" \"0\" \"0\" \"0\"\nEND_ROBOT\n", invalid, 2},
      {"huge icon count", Header("4000000000 0") + "END_ROBOT\n", corrupted, 2},
      {"icon count beyond the file", Header("2 0") + "ICON32 0\n" + px + "\nEND_ICON\nEND_ROBOT\n", corrupted,
       2},
      {"negative icon count", Header("-1 0") + "END_ROBOT\n", corrupted, 2},
      {"negative sound count", Header("0 -5") + "END_ROBOT\n", corrupted, 2},
      {"count beyond 32 bits", Header("0 4294967296") + "END_ROBOT\n", invalid, 1},
      {"no blocks", Header(), invalid, 2},
      {"no END_ROBOT", Header() + "HARDWARE 1000 END_HARDWARE\n", invalid, 3},
      {"unknown block", Header() + "PICTURE 1\nEND_ROBOT\n", "Unexpected block PICTURE" + newer, 3},
      {"two sources",
       Header() + "SOURCE_CODE 1 a END_SOURCE_CODE\nSOURCE_CODE 1 b END_SOURCE_CODE\nEND_ROBOT\n",
       "Multiple SOURCE_CODE blocks in file %s", 4},
      {"source without length", Header() + "SOURCE_CODE abc END_SOURCE_CODE\nEND_ROBOT\n", invalid, 3},
      {"source length beyond 32 bits", Header() + "SOURCE_CODE 99999999999 a END_SOURCE_CODE\nEND_ROBOT\n",
       invalid, 3},
      {"huge source length", Header() + "SOURCE_CODE 4294967295 a END_SOURCE_CODE\nEND_ROBOT\n", corrupted,
       3},
      {"source cut short", Header() + "SOURCE_CODE 10 abc", corrupted, 3},
      {"source too long for its length", Header() + "SOURCE_CODE 2 abc END_SOURCE_CODE\nEND_ROBOT\n",
       corrupted, 3},
      {"source without end", Header() + "SOURCE_CODE 3 abc\nEND_ROBOT\n", corrupted, 4},
      {"bytecode without count", Header() + "BYTECODE x END_BYTECODE\nEND_ROBOT\n", invalid, 3},
      {"huge bytecode count", Header() + "BYTECODE 4000000000 1 2 END_BYTECODE\nEND_ROBOT\n", corrupted, 3},
      {"bytecode count beyond the file", Header() + "BYTECODE 10 1 2 3 END_BYTECODE\nEND_ROBOT\n", corrupted,
       3},
      {"bytecode word missing", Header() + "BYTECODE 3 1 2 END_BYTECODE\nEND_ROBOT\n                  ",
       corrupted, 3},
      {"bytecode word too large", Header() + "BYTECODE 1 2147483648 END_BYTECODE\nEND_ROBOT\n", corrupted, 3},
      {"bytecode without end", Header() + "BYTECODE 2 1 2 3 END_BYTECODE\nEND_ROBOT\n", corrupted, 3},
      {"two bytecode blocks", Header() + "BYTECODE 1 1 END_BYTECODE\nBYTECODE 1 1 END_BYTECODE\nEND_ROBOT\n",
       "Unexpected block BYTECODE" + newer, 4},
      {"bad hardware", Header() + "HARDWARE 1000 LASER END_HARDWARE\nEND_ROBOT\n",
       "Invalid file format: file %s", 3},
      {"hardware version", Header() + "HARDWARE 2000 END_HARDWARE\nEND_ROBOT\n",
       "Invalid file format: file %s", 3},
      {"hardware cpu of four billion", Header() + "HARDWARE 1000 CPU4000000000 END_HARDWARE\nEND_ROBOT\n",
       "Invalid file format: file %s", 3},
      {"hardware without end", Header() + "HARDWARE 1000 BULLETS", "Invalid file format: file %s", 3},
      {"icon flags 8", Header("1 0") + "ICON32 8\n" + px + "\nEND_ICON\nEND_ROBOT\n", "Corrupted file %s", 3},
      {"icon without flags", Header("1 0") + "ICON32 \n" + px + "\nEND_ICON\nEND_ROBOT\n",
       "Corrupted file %s", 4},
      {"icon flags at the end",
       Header("1 0") + "SOURCE_CODE 3100 " + std::string(3100, ' ') + " END_SOURCE_CODE\nICON32 1",
       "Corrupted file %s", 4},
      {"icon pixels cut short",
       Header("1 0") + "SOURCE_CODE 3100 " + std::string(3100, ' ') + " END_SOURCE_CODE\nICON32 1\n" +
           px.substr(0, 3000),
       "Corrupted file %s", 5},
      {"icon pixels too many", Header("1 0") + "ICON32 1\n" + px + "xx\nEND_ICON\nEND_ROBOT\n",
       "Corrupted file %s", 4},
      {"icon without end", Header("1 0") + "ICON32 1\n" + px + "\nEND_ROBOT\n", "Corrupted file %s", 5},
      {"extra icon broken", Header("0 0") + "ICON32 9\n" + px + "\nEND_ICON\nEND_ROBOT\n",
       "Corrupted file %s", 3},
      {"icon of another size", Header() + "ICON16 1\n" + px + "\nEND_ICON\nEND_ROBOT\n",
       "Unexpected block ICON16" + newer, 3},
      // a block word is cut at 99 characters
      {"long block word", Header() + std::string(150, 'W') + "\nEND_ROBOT\n",
       "Unexpected block " + std::string(99, 'W') + newer, 3},
  };
}

// One character ends a source length and one ends icon flags, whatever it
// is (the writer puts a space and a line feed there); the bytes after it are
// the source or the pixels, whitespace and all. Saving again writes the
// usual separators.
TEST_F(RobotFile, AnyOneCharacterEndsALengthOrFlags) {
  // The pixels begin with a space, a line feed, a carriage return and a quote, so a reader that
  // skipped whitespace after the flags would lose pixel bytes.
  const std::vector<unsigned char> picture = BinaryPicture(7);
  const std::string pixels(picture.begin(), picture.end());
  // Each case gives the byte after the source length and the byte after the icon flags. Letters
  // are included to show that the byte's value is not checked.
  const struct {
    const char* sourceSeparator;
    const char* flagsSeparator;
  } kCases[] = {{"\n", " "}, {"\t", "\r"}, {"x", "y"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sourceSeparator);
    // "SOURCE_CODE 5" is followed by one separator and then "  abc"; the two blanks belong to the
    // five-byte source.
    WriteAll(Path("sep.bot"), Header("1 0") + "SOURCE_CODE 5" + c.sourceSeparator +
                                  "  abc END_SOURCE_CODE\nICON32 2" + c.flagsSeparator + pixels +
                                  "\nEND_ICON\nEND_ROBOT\n");
    RecordingSink sink;
    Robot robot;
    ASSERT_TRUE(robot.Load(Path("sep.bot").c_str()));
    EXPECT_TRUE(sink.Errors().empty());
    EXPECT_EQ(std::string(robot.GetSource(), robot.GetSourceLength()), "  abc");
    EXPECT_EQ(robot.GetIconFlags(0), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(robot.GetIcon(-2)), kIconBytes), pixels);
    robot.SetSaveFile(Path("canonical.bot").c_str());
    ASSERT_TRUE(robot.Save());
    // Saving adds the default hardware block that the hand-made file lacked, and uses the writer's
    // own separators: a space after the length and a line feed after the flags.
    EXPECT_EQ(ReadAll(Path("canonical.bot")),
              Header("1 0") + "HARDWARE  1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0\n END_HARDWARE\n" +
                  "SOURCE_CODE 5   abc END_SOURCE_CODE\nICON32 2\n" + pixels + "\nEND_ICON\nEND_ROBOT\n");
  }
}

// Replaces only the first %s; a format without one comes back unchanged.
std::string Fill(std::string format, const std::string& path) {
  std::size_t at = format.find("%s");
  if (at != std::string::npos) format.replace(at, 2, path);
  return format;
}

// Every case reuses the same file name, rewritten on each pass.
TEST_F(RobotFile, MalformedFilesAreRefusedWithTheirMessage) {
  for (const Malformed& m : MalformedFiles()) {
    SCOPED_TRACE(m.what);
    const std::string path = Path("bad.bot");
    WriteAll(path, m.bytes);
    RecordingSink sink;
    Robot robot;
    EXPECT_FALSE(robot.Load(path.c_str()));
    // Even a refused load records the path as the save file.
    EXPECT_STREQ(robot.GetSaveFile(), path.c_str());
    const std::string where = m.line == 0 ? path : path + " (line " + std::to_string(m.line) + ")";
    // Exactly one error is expected, so the reader must stop at its first problem.
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{Fill(m.message, where)});
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under the address sanitizer. Clang reports it only through
// __has_feature, which is tested inside its own #if because a preprocessor without __has_feature
// could not evaluate the call.
#define GX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GX_ADDRESS_SANITIZER 1
#endif
#endif

// Files big enough for what they announce (sparse, so they cost no disk),
// read with the address space held to what the test process uses now plus
// 512 MiB: whatever cannot be made is "Out of memory", not a crash.
TEST_F(RobotFile, OutOfMemoryWhileLoading) {
#ifdef GX_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer keeps its own account of memory";
#else
  const struct {
    const char* what;
    std::string head;
  } kCases[] = {
      {"icons", Header("5400 0")},
      {"source", Header() + "SOURCE_CODE 16000000 "},
      {"bytecode", Header() + "BYTECODE 8000000 "},
  };
  // The first field of /proc/self/statm is the process's total virtual size in pages.
  long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  ASSERT_NE(statm, nullptr);
  ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
  std::fclose(statm);
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
  struct rlimit small = saved;
  // Room for a few megabytes more: less than any of the cases asks for in a
  // file of the largest size the reader takes.
  small.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (8u << 20);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("huge.bot");
    WriteAll(path, c.head);
    // truncate stretches the file to the largest accepted size without writing data, leaving a
    // sparse file; the size check passes, and allocating what the header announces is what must
    // fail.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxRobotFileBytes)), 0);
    RecordingSink sink;
    Robot robot;
    // Only the soft limit is lowered and the hard limit is kept, so the soft limit can be raised
    // back without privilege.
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &small), 0);
    const bool loaded = robot.Load(path.c_str());
    ::setrlimit(RLIMIT_AS, &saved);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Out of memory"});
    // Removed on each pass so the sparse file does not outlive its case.
    std::remove(path.c_str());
  }
#endif
}

// A file above the largest size is refused by its size, before anything is
// read or allocated; one of exactly that size is read.
TEST_F(RobotFile, FileAboveTheLargestSizeIsRefused) {
  const std::string path = Path("large.bot");
  const std::string robot = Header() + "HARDWARE 1000 END_HARDWARE\nEND_ROBOT\n";
  // Blank padding after END_ROBOT brings the file to exactly kMaxRobotFileBytes; the load must
  // accept both that size and the trailing blanks.
  WriteAll(path, robot + std::string(kMaxRobotFileBytes - robot.size(), ' '));
  RecordingSink sink;
  Robot exact;
  EXPECT_TRUE(exact.Load(path.c_str()));
  EXPECT_TRUE(sink.Errors().empty());
  // The two sizes are one byte over the limit and a size beyond 32 bits. truncate grows the file
  // sparsely, so neither case writes the data.
  for (const long long size : {static_cast<long long>(kMaxRobotFileBytes) + 1, 4500000000LL}) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    // Cleared so that each size is checked against its own single message.
    sink.Clear();
    Robot large;
    EXPECT_FALSE(large.Load(path.c_str()));
    EXPECT_EQ(sink.Errors(),
              std::vector<std::string>{"Error: File " + path +
                                       " is too large for a robot file (more than 16777216 bytes)"});
  }
}

// Files that cannot be opened are refused with the system's reason.
TEST_F(RobotFile, UnopenableFilesGiveTheReason) {
  // A folder with a robot file's name, for the "Is a directory" case.
  ASSERT_EQ(::mkdir(Path("folder.bot").c_str(), 0777), 0);
  const struct {
    std::string path;
    std::string reason;
  } kCases[] = {
      {Path("nowhere.bot"), "No such file or directory"},
      {Path("folder.bot"), "Is a directory"},
      {Path("nowhere/inside.bot"), "No such file or directory"},
  };
  for (const auto& c : kCases) {
    RecordingSink sink;
    Robot robot;
    EXPECT_FALSE(robot.Load(c.path.c_str()));
    // The reason is the system's text for the error: "No such file or directory" for a missing
    // file or folder, and "Is a directory" for a folder.
    EXPECT_EQ(sink.Errors(),
              std::vector<std::string>{"Error opening robot file " + c.path + ": " + c.reason});
    // As with malformed files, the path is kept even when opening fails.
    EXPECT_STREQ(robot.GetSaveFile(), c.path.c_str());
  }
}

// A file cut anywhere is refused with one message and no crash; a file cut
// right after a whole block misses its END_ROBOT.
TEST_F(RobotFile, TruncatedAnywhere) {
  // The full robot, once compiled, gives a file with every kind of block to cut.
  Robot robot = FullRobot(Path("full.bot"));
  ASSERT_TRUE(robot.Compile());
  ASSERT_TRUE(robot.Save());
  const std::string whole = ReadAll(Path("full.bot"));
  const std::string path = Path("cut.bot");
  // The messages about the file's form name the line the reader reached.
  const std::string at = path + " (line ";
  const std::vector<std::string> known = {
      "Error reading file " + path,
      "Error: File " + path + " is not a Gantrex II robot",
      "Error: Invalid file format: file " + at,
      "Error: Corrupted file " + at,
      "Invalid file format: file " + at,
      "Corrupted file " + at,
  };
  // (Only the final line feed may go: END_ROBOT ends the file either way.)
  for (std::size_t cut = 0; cut + 1 < whole.size(); ++cut) {
    // Inside the pixel bytes one cut in 61 tells as much as every one.
    bool inPixels = false;
    // For each ICON32 block, cuts from 21 bytes after the word up to kIconBytes after it fall
    // inside the pixels; only cuts that are multiples of 61 are tried there.
    for (std::size_t at = whole.find("ICON32"); at != std::string::npos; at = whole.find("ICON32", at + 1))
      if (cut > at + 20 && cut < at + kIconBytes) inPixels = true;
    if (inPixels && cut % 61 != 0) continue;
    // This is the prefix of length cut, from 0 up to the file's size minus 2. The empty file is
    // tried; the file missing only its last line feed is not.
    WriteAll(path, whole.substr(0, cut));
    RecordingSink sink;
    Robot loaded;
    ASSERT_FALSE(loaded.Load(path.c_str())) << cut;
    // Each cut must give exactly one error, whatever the position.
    ASSERT_EQ(sink.Errors().size(), 1u) << cut;
    const std::string text = sink.Errors()[0];
    const std::size_t lineAt = text.find(" (line ");
    // " (line " is 7 characters, so lineless keeps the text up to and including it and drops the
    // number, which varies with the cut. It can then be matched against the known prefixes.
    const std::string lineless = lineAt == std::string::npos ? text : text.substr(0, lineAt + 7);
    // A message that names a line must end with the closing parenthesis, so a line part followed
    // by other text is not accepted.
    const bool lineNamed = lineAt == std::string::npos || text.back() == ')';
    // Otherwise, an "Unexpected block" message is accepted when it names the file; the block word
    // in it depends on where the cut fell.
    bool expected = (lineNamed && std::find(known.begin(), known.end(), lineless) != known.end()) ||
                    (text.rfind("Unexpected block ", 0) == 0 && text.find(path) != std::string::npos);
    EXPECT_TRUE(expected) << cut << ": " << text;
  }
  // Cut after a whole block. (The icon blocks go too: with them the file
  // could not hold the icons its header announces.)
  Robot bare;
  // A robot with the same source and code but no icons, so its header announces none and a cut
  // after any whole block leaves a file that only lacks END_ROBOT.
  bare.SetRobotName("Plain");
  bare.SetSaveFile(Path("plain.bot").c_str());
  bare.SetSource(robot.GetSource());
  ASSERT_TRUE(bare.Compile());
  ASSERT_TRUE(bare.Save());
  const std::string noIcons = ReadAll(Path("plain.bot"));
  // Pointers avoid copying the two files into each case.
  const struct {
    const std::string* file;
    const char* end;
  } kEnds[] = {{&noIcons, " END_HARDWARE\n"},
               {&noIcons, " END_SOURCE_CODE\n"},
               {&noIcons, "END_BYTECODE\n"},
               {&whole, "\nEND_ICON\n"}};
  for (const auto& e : kEnds) {
    // rfind takes the last match. For the icons, that is the end of the third block, so every
    // announced icon is present.
    std::size_t at = e.file->rfind(e.end);
    ASSERT_NE(at, std::string::npos) << e.end;
    WriteAll(path, e.file->substr(0, at + std::string(e.end).size()));
    RecordingSink sink;
    Robot loaded;
    EXPECT_FALSE(loaded.Load(path.c_str()));
    const long lines = std::count(e.file->begin(), e.file->begin() + at + std::string(e.end).size(), '\n');
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Error: Invalid file format: file " + path + " (line " +
                                                      std::to_string(lines) + ")"})
        << e.end;
  }
}

// The names the backup should get: the last ".bot" becomes ".bak", a name without an extension
// gains ".bak", and a dot in a folder name is not taken as an extension.
TEST_F(RobotFile, BackupNames) {
  const struct {
    const char* file;
    const char* backup;
  } kCases[] = {{"fred.bot", "fred.bak"},
                {"fred", "fred.bak"},
                {"my.robots/fred", "my.robots/fred.bak"},
                {"my.robots/fred.x.bot", "my.robots/fred.x.bak"}};
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    // Each case in a folder of its own.
    const std::string folder = "case" + std::to_string(n++);
    ASSERT_EQ(::mkdir(Path(folder).c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(Path(folder + "/my.robots").c_str(), 0777), 0);
    const std::string file = Path(folder + "/" + c.file), backupFile = Path(folder + "/" + c.backup);
    Robot robot;
    robot.SetRobotName("Old");
    robot.SetSaveFile(file.c_str());
    RecordingSink sink;
    // The first save has no earlier file, so it makes no backup.
    ASSERT_TRUE(robot.Save());
    EXPECT_FALSE(Exists(backupFile));
    robot.SetRobotName("New");
    // The second save turns the "Old" file into the backup and writes "New" in its place, with no
    // message.
    ASSERT_TRUE(robot.Save());
    EXPECT_TRUE(sink.messages.empty());
    Robot backup, current;
    ASSERT_TRUE(backup.Load(backupFile.c_str()));
    ASSERT_TRUE(current.Load(file.c_str()));
    EXPECT_STREQ(backup.GetRobotName(), "Old");
    EXPECT_STREQ(current.GetRobotName(), "New");
  }
}

// When the save file already has the backup's name, a second save keeps only the new robot under
// that name; the listing shows that no other file is left.
TEST_F(RobotFile, SavingUnderTheBackupNameKeepsTheFile) {
  Robot robot;
  robot.SetRobotName("One");
  robot.SetSaveFile(Path("fred.bak").c_str());
  RecordingSink sink;
  ASSERT_TRUE(robot.Save());
  robot.SetRobotName("Two");
  ASSERT_TRUE(robot.Save());
  EXPECT_TRUE(sink.messages.empty());
  Robot back;
  ASSERT_TRUE(back.Load(Path("fred.bak").c_str()));
  EXPECT_STREQ(back.GetRobotName(), "Two");
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"fred.bak"});
}

// After one save, a folder holding a file is placed where the backup would go.
TEST_F(RobotFile, AFailedBackupStillSaves) {
  Robot robot;
  robot.SetRobotName("One");
  robot.SetSaveFile(Path("fred.bot").c_str());
  ASSERT_TRUE(robot.Save());
  // A non-empty folder in the backup's place cannot be deleted or replaced.
  ASSERT_EQ(::mkdir(Path("fred.bak").c_str(), 0777), 0);
  WriteAll(Path("fred.bak/keep"), "x");
  RecordingSink sink;
  robot.SetRobotName("Two");
  ASSERT_TRUE(robot.Save());
  // The failed backup is reported once as an error, yet Save returns true and the new robot is
  // written.
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Unable to create backup file"});
  Robot back;
  ASSERT_TRUE(back.Load(Path("fred.bot").c_str()));
  EXPECT_STREQ(back.GetRobotName(), "Two");
}

// Two refusals: a folder that does not exist, and a robot with no name.
TEST_F(RobotFile, SavingRefusals) {
  RecordingSink sink;
  Robot robot;
  robot.SetRobotName("Lost");
  robot.SetSaveFile(Path("no/such/folder/lost.bot").c_str());
  EXPECT_FALSE(robot.Save());
  // This message ends with a period after the system's reason, unlike the one from Load.
  EXPECT_EQ(sink.Errors(),
            std::vector<std::string>{"Error opening robot file " + Path("no/such/folder/lost.bot") +
                                     " for saving: No such file or directory."});
  sink.Clear();
  Robot nameless;
  nameless.SetSaveFile(Path("nameless.bot").c_str());
  EXPECT_FALSE(nameless.Save());
  // The nameless save is refused before any file is created, and the robot stays modified.
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Error saving file " + Path("nameless.bot")});
  EXPECT_FALSE(Exists(Path("nameless.bot")));
  EXPECT_TRUE(nameless.IsModified());
}

// A save file that names a folder is refused without touching the folder or making a backup.
TEST_F(RobotFile, AFolderIsNeverReplaced) {
  ASSERT_EQ(::mkdir(Path("robots").c_str(), 0777), 0);
  RecordingSink sink;
  Robot robot;
  robot.SetRobotName("Folder");
  robot.SetSaveFile(Path("robots").c_str());
  EXPECT_FALSE(robot.Save());
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Error opening robot file " + Path("robots") +
                                                    " for saving: Is a directory."});
  struct stat st;
  ASSERT_EQ(::stat(Path("robots").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_FALSE(Exists(Path("robots.bak")));
}

// A replaced robot file keeps its permission bits; the old file, permissions
// and all, becomes the backup. A first save makes a file as any new file is.
TEST_F(RobotFile, SavedFileKeepsThePermissionsOfTheFileItReplaces) {
  // With umask 022, a new file gets 0666 & ~022 = 0644, the mode the first save must give.
  const mode_t oldMask = ::umask(022);
  Robot robot;
  robot.SetRobotName("Private");
  robot.SetSaveFile(Path("private.bot").c_str());
  ASSERT_TRUE(robot.Save());
  struct stat st;
  ASSERT_EQ(::stat(Path("private.bot").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // Each pass sets a mode on the current file before saving, so both the new file and the backup
  // made from the old one must carry it.
  for (const mode_t mode : {0600u, 0640u, 0755u}) {
    ASSERT_EQ(::chmod(Path("private.bot").c_str(), mode), 0);
    ASSERT_TRUE(robot.Save());
    ASSERT_EQ(::stat(Path("private.bot").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
    ASSERT_EQ(::stat(Path("private.bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
  ::umask(oldMask);
}

// A robot file that is a symbolic link is saved through the link: the target
// gets the new robot (its old version becomes the target's backup) and the
// link stays a link. A link to a missing file creates that file.
TEST_F(RobotFile, SavingThroughASymbolicLinkWritesItsTarget) {
  // The link's target is relative, so it resolves inside the test folder where the link lives.
  ASSERT_EQ(::mkdir(Path("real").c_str(), 0777), 0);
  Robot robot;
  robot.SetRobotName("Old");
  robot.SetSaveFile(Path("real/target.bot").c_str());
  ASSERT_TRUE(robot.Save());
  ASSERT_EQ(::symlink("real/target.bot", Path("link.bot").c_str()), 0);
  robot.SetRobotName("New");
  robot.SetSaveFile(Path("link.bot").c_str());
  ASSERT_TRUE(robot.Save());
  struct stat st;
  ASSERT_EQ(::lstat(Path("link.bot").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  Robot loaded;
  ASSERT_TRUE(loaded.Load(Path("real/target.bot").c_str()));
  EXPECT_STREQ(loaded.GetRobotName(), "New");
  Robot backup;
  ASSERT_TRUE(backup.Load(Path("real/target.bak").c_str()));
  EXPECT_STREQ(backup.GetRobotName(), "Old");
  // The backup goes beside the target, not beside the link.
  EXPECT_FALSE(Exists(Path("link.bak")));

  // A link to a file that does not exist yet: the save must create real/later.bot and keep the
  // link as a link.
  ASSERT_EQ(::symlink("real/later.bot", Path("dangling.bot").c_str()), 0);
  robot.SetSaveFile(Path("dangling.bot").c_str());
  ASSERT_TRUE(robot.Save());
  ASSERT_EQ(::lstat(Path("dangling.bot").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  Robot later;
  ASSERT_TRUE(later.Load(Path("real/later.bot").c_str()));
  EXPECT_STREQ(later.GetRobotName(), "New");
}

// A temporary file that a killed save left behind (nobody holds it locked) is
// removed by the next save; a file of another name is left alone.
TEST_F(RobotFile, StaleTemporaryFilesAreRemoved) {
  // Two names the save treats as its leftovers, and one it must not touch: a digit after .tmp
  // still counts, a letter does not.
  WriteAll(Path("fred.bot.tmp"), "half a robot");
  WriteAll(Path("fred.bot.tmp7"), "half a robot");
  WriteAll(Path("fred.bot.tmpx"), "not ours");
  Robot robot;
  robot.SetRobotName("Fred");
  robot.SetSaveFile(Path("fred.bot").c_str());
  ASSERT_TRUE(robot.Save());
  EXPECT_FALSE(Exists(Path("fred.bot.tmp")));
  EXPECT_FALSE(Exists(Path("fred.bot.tmp7")));
  EXPECT_TRUE(Exists(Path("fred.bot.tmpx")));
  Robot loaded;
  ASSERT_TRUE(loaded.Load(Path("fred.bot").c_str()));
  EXPECT_STREQ(loaded.GetRobotName(), "Fred");

  // One that a save in progress holds locked stays.
  WriteAll(Path("fred.bot.tmp"), "being written");
  // flock works on a read-only descriptor; the exclusive lock marks the file as held by a save in
  // progress.
  const int held = ::open(Path("fred.bot.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // The save still succeeds, but it leaves the locked file's contents alone.
  ASSERT_TRUE(robot.Save());
  EXPECT_EQ(ReadAll(Path("fred.bot.tmp")), "being written");
  ::close(held);
  // Closing the only descriptor drops the lock, so the next save removes the file.
  ASSERT_TRUE(robot.Save());
  EXPECT_FALSE(Exists(Path("fred.bot.tmp")));
}

// Writing fails midway (the file size limit stops the writes even for root):
// the old robot file is untouched and still loads, no backup was made, and
// no partial file is left behind.
TEST_F(RobotFile, AFailedWriteKeepsTheOldFile) {
  Robot robot;
  robot.SetRobotName("Old");
  robot.SetSaveFile(Path("fred.bot").c_str());
  robot.SetSource("1 2 +");
  ASSERT_TRUE(robot.Save());
  const std::string old = ReadAll(Path("fred.bot"));

  robot.SetRobotName("New");
  // The 200000-byte source is far over the 65536-byte file size limit set below, so the write
  // fails partway.
  robot.SetSource(std::string(200000, 'x').c_str());
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 65536;
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG ("File too large") instead of
  // ending the process.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  RecordingSink sink;
  // The limit and the signal handling are restored right after Save, before any check runs.
  bool saved_ok = robot.Save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(sink.Errors(),
            std::vector<std::string>{"Error saving file " + Path("fred.bot") + ": File too large"});
  EXPECT_TRUE(robot.IsModified());
  EXPECT_EQ(ReadAll(Path("fred.bot")), old);
  // Only the original file remains: no backup and no temporary file.
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"fred.bot"});
  Robot back;
  ASSERT_TRUE(back.Load(Path("fred.bot").c_str()));
  EXPECT_STREQ(back.GetRobotName(), "Old");
}

}  // namespace
