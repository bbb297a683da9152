// The recording file: what is written reads back the same, and a file that is
// not a sound recording of a known format is refused with a reason, never
// read half-way.
#include "core/record/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Reads the whole file in binary mode, so line ends stay as they are and the result can be
// compared byte for byte with what SaveToBytes produces.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A robot file made in memory: a short program, default hardware, no icons.
std::string SmallBot() {
  // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros can only be used in
  // functions that return void.
  Robot robot;
  robot.SetRobotName("Tiny");
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  robot.SetSource("start: 5 print start jump");
  EXPECT_TRUE(robot.Compile());
  std::string bytes;
  EXPECT_TRUE(robot.SaveToBytes(bytes, "tiny"));
  return bytes;
}

// Each field is set away from its default so a round trip shows it. The seed is negative. The
// generator is advanced five steps, so its state differs from a freshly seeded one. The history
// holds a word at both ends of its range, and one record entry is set.
Recording SmallRecording() {
  Recording r;
  r.madeBy = RecordingMadeBy();
  r.seed = -17;
  Random random;
  random.Seed(99);
  for (int i = 0; i < 5; ++i) random.Next();
  r.random = random.GetState();
  r.maxChronons = 1500;
  r.afterEnd = 19;
  r.maxPoints = 30;
  RecordedRobot robot;
  robot.name = "Tiny";
  robot.file = "tiny.txt";
  robot.team = 2;
  robot.history[0] = 7;
  // The smallest 32-bit word is written as an expression because the literal 2147483648 does not
  // fit in an int.
  robot.history[68] = -2147483647 - 1;
  robot.record[12] = 3;
  robot.bot = SmallBot();
  r.robots.push_back(robot);
  return r;
}

// The file around a payload, with a length and checksum that fit it.
std::string Wrap(const std::string& payload, unsigned format = kRecordingFormat) {
  // The header line holds the marker word, the format number, the payload's length in decimal and
  // its CRC-32 as eight hex digits. For example, a 120-byte payload in format 1 gives the marker,
  // then 1 120, then the checksum, then a newline. Eighty characters leave room for the longest
  // lengths.
  char header[80];
  std::snprintf(header, sizeof header, "GANTREX-RECORDING %u %zu %08x\n", format, payload.size(),
                static_cast<unsigned>(Crc32(payload)));
  return header + payload;
}

nlohmann::json PayloadOf(const std::string& file) {
  // Drops the header line through its newline and parses the rest as JSON. A test can then edit
  // the contents and put them back with Wrap, so the checksum fits again.
  return nlohmann::json::parse(file.substr(file.find('\n') + 1));
}

// Beside the small in-memory robot, three sample robot files are stored whole, so the round trip
// also carries real files with icons.
TEST(RecordingFile, ReadsBackWhatWasWritten) {
  RecordingSink sink;
  Recording r = SmallRecording();
  for (const char* name : {"castor", "hound", "mortar"}) {
    RecordedRobot robot;
    robot.name = name;
    robot.bot = ReadBytes(SourceDir() + "/robots/" + name + ".bot");
    r.robots.push_back(robot);
  }
  Recording back;
  std::string why;
  // Encodes and decodes in memory, so no file on disk takes part.
  ASSERT_TRUE(DecodeRecording(EncodeRecording(r), back, why)) << why;
  EXPECT_EQ(back.madeBy, r.madeBy);
  EXPECT_EQ(back.seed, -17);
  EXPECT_EQ(back.random, r.random);
  EXPECT_EQ(back.maxChronons, 1500u);
  EXPECT_EQ(back.afterEnd, 19u);
  EXPECT_EQ(back.maxPoints, 30u);
  ASSERT_EQ(back.robots.size(), 4u);
  for (std::size_t i = 0; i < r.robots.size(); ++i) {
    EXPECT_EQ(back.robots[i].bot, r.robots[i].bot) << i;
    EXPECT_EQ(back.robots[i].name, r.robots[i].name) << i;
    EXPECT_EQ(back.robots[i].team, r.robots[i].team) << i;
    EXPECT_EQ(back.robots[i].history, r.robots[i].history) << i;
    EXPECT_EQ(back.robots[i].record, r.robots[i].record) << i;
  }
  // The robot files are whole: icons and all.
  Robot castor;
  // Index 1 is castor, because the small recording's Tiny sits at index 0 and the sample robots
  // follow in the order they were pushed.
  ASSERT_TRUE(castor.LoadFromBytes(back.robots[1].bot, "castor"));
  EXPECT_GT(castor.GetNumIcons(), 0);
  EXPECT_TRUE(sink.Errors().empty());
}

// Loading a robot file and saving it to bytes gives the file's own bytes, so a recording holds
// exactly what was on disk.
TEST(RecordingFile, RobotBytesAreWhatTheFileWriterWrites) {
  const std::string path = SourceDir() + "/robots/hound.bot";
  Robot robot;
  ASSERT_TRUE(robot.Load(path.c_str()));
  std::string bytes;
  ASSERT_TRUE(robot.SaveToBytes(bytes, "hound"));
  EXPECT_EQ(bytes, ReadBytes(path));
}

TEST(RecordingFile, EveryTruncationIsRefused) {
  const std::string file = EncodeRecording(SmallRecording());
  // Every prefix that is shorter than the whole file is tried, the empty one included, and each
  // must be refused with a reason.
  for (std::size_t n = 0; n < file.size(); ++n) {
    Recording back;
    std::string why;
    ASSERT_FALSE(DecodeRecording(file.substr(0, n), back, why)) << "cut at " << n;
    ASSERT_FALSE(why.empty());
  }
  Recording back;
  std::string why;
  // One byte added after the end is refused as damaged too.
  EXPECT_FALSE(DecodeRecording(file + " ", back, why));
  EXPECT_NE(why.find("damaged"), std::string::npos) << why;
}

TEST(RecordingFile, EveryChangedByteIsRefused) {
  RecordingSink sink;
  const std::string file = EncodeRecording(SmallRecording());
  for (std::size_t i = 0; i < file.size(); ++i) {
    // Each byte is flipped four ways: its lowest bit, the 0x20 bit, its top bit, and all eight
    // bits. That makes four decodes per byte of the file, and every one must fail with a reason.
    for (unsigned char mask : {0x01, 0x20, 0x80, 0xff}) {
      std::string damaged = file;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      Recording back;
      std::string why;
      ASSERT_FALSE(DecodeRecording(damaged, back, why)) << "byte " << i << " ^ " << int(mask);
      ASSERT_FALSE(why.empty());
    }
  }
}

TEST(RecordingFile, ALaterFormatIsNamed) {
  const std::string file = EncodeRecording(SmallRecording());
  // The text after the format number is not a valid length, yet the expected reason names the
  // formats, so the format is judged before the rest of the header.
  std::string later = "GANTREX-RECORDING 2 whatever comes after\n{}";
  Recording back;
  std::string why;
  EXPECT_FALSE(DecodeRecording(later, back, why));
  EXPECT_EQ(why,
            "it was made by a newer version of Gantrex (recording format 2; this version reads format 1)");
  // A robot file fed in as a recording is refused as not being one.
  EXPECT_FALSE(DecodeRecording(ReadBytes(SourceDir() + "/robots/hound.bot"), back, why));
  EXPECT_EQ(why, "it is not a Gantrex recording");
}

// Contents that pass the checksum but break the rules (as a program of
// another make could write them) are refused too.
TEST(RecordingFile, UnsoundContentsAreRefused) {
  RecordingSink sink;
  const nlohmann::json good = PayloadOf(EncodeRecording(SmallRecording()));
  {
    Recording back;
    std::string why;
    // The unchanged payload, rewrapped, must decode, so that each failure below comes from its own
    // edit alone.
    ASSERT_TRUE(DecodeRecording(Wrap(good.dump()), back, why)) << why;
  }
  // The robot file as the payload holds it, in base64. Cutting eight characters, a multiple of
  // four, keeps it valid base64 but leaves the robot short.
  const std::string tinyBot = good["robots"][0]["bot"];
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* reason;
  };
  // Each case edits a copy of the good payload once and names a piece of text the reason must
  // contain.
  const Case cases[] = {
      {"no robots", [](auto& j) { j["robots"] = nlohmann::json::array(); }, "one to six robots"},
      {"seven robots",
       [](auto& j) {
         // Copies of robot 0 get slots 1 to 6 in order, so only the count of seven is wrong.
         for (int i = 1; i < 7; ++i) {
           j["robots"].push_back(j["robots"][0]);
           j["robots"][i]["slot"] = i;
         }
       },
       "one to six robots"},
      {"slot out of order", [](auto& j) { j["robots"][0]["slot"] = 1; }, "out of order"},
      {"negative team", [](auto& j) { j["robots"][0]["team"] = -1; }, "team"},
      {"team as text", [](auto& j) { j["robots"][0]["team"] = "1"; }, "team"},
      {"short history",
       [](auto& j) {
         // Two entries, where the small recording set entry 68 and so needs at least 69.
         j["robots"][0]["history"] = {1, 2};
       },
       "history"},
      {"history word too large", [](auto& j) { j["robots"][0]["history"][3] = 2147483648LL; }, "history"},
      {"bot not base64", [](auto& j) { j["robots"][0]["bot"] = "****"; }, "damaged robot file"},
      {"bot cut", [&](auto& j) { j["robots"][0]["bot"] = tinyBot.substr(0, tinyBot.size() - 8); },
       "does not load"},
      {"no random table", [](auto& j) { j["random"].erase("table"); }, "random"},
      {"taps apart", [](auto& j) { j["random"]["front"] = 5; }, "random"},
      {"tap out of range",
       [](auto& j) {
         j["random"]["rear"] = 31;
         j["random"]["front"] = 3;
       },
       "random"},
      {"table word too large", [](auto& j) { j["random"]["table"][0] = 4294967296LL; }, "random"},
      {"small arena", [](auto& j) { j["arena"]["width"] = 60; }, "arena"},
      {"no chronons", [](auto& j) { j["max_chronons"] = 0; }, "chronon limit"},
      {"fractional seed", [](auto& j) { j["seed"] = 1.5; }, "seed"},
      {"not an object", [](auto& j) { j = nlohmann::json::array(); }, "does not hold"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = good;
    c.change(j);
    Recording back;
    std::string why;
    EXPECT_FALSE(DecodeRecording(Wrap(j.dump()), back, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // rfind with start position 0 matches only at the front, so this checks that every reason
    // begins with the damaged prefix.
    EXPECT_EQ(why.rfind("it is damaged (", 0), 0u) << c.what << ": " << why;
  }
  Recording back;
  std::string why;
  // The checksum fits, but the JSON is cut short.
  EXPECT_FALSE(DecodeRecording(Wrap("{\"robots\": [1, 2"), back, why));
  EXPECT_EQ(why, "it is damaged (its contents are not JSON)");
}

std::string TempDir() {
  // mkdtemp fills in the X's in place, so the pattern must be a writable array and not a string
  // literal.
  char pattern[] = "/tmp/gx_recording_XXXXXX";
  const char* dir = mkdtemp(pattern);
  EXPECT_NE(dir, nullptr);
  // On failure the EXPECT above records it, and /tmp is used so the test can go on.
  return dir != nullptr ? dir : "/tmp";
}

TEST(RecordingFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const std::string dir = TempDir();
  const std::string path = dir + "/battle.gxr";
  const Recording r = SmallRecording();
  std::string why;
  ASSERT_TRUE(WriteRecording(r, path, why)) << why;
  const std::string first = ReadBytes(path);
  Recording back;
  ASSERT_TRUE(ReadRecording(path, back, why)) << why;

  // A folder in the way, a folder that does not exist: refused, nothing made.
  ASSERT_EQ(mkdir((dir + "/folder.gxr").c_str(), 0755), 0);
  // The target path is an existing folder.
  EXPECT_FALSE(WriteRecording(r, dir + "/folder.gxr", why));
  EXPECT_NE(why.find("folder.gxr"), std::string::npos) << why;
  // The target's parent folder does not exist.
  EXPECT_FALSE(WriteRecording(r, dir + "/missing/x.gxr", why));
  // A full disk: the temporary file cannot be written out, and the old file
  // stays whole.
  if (access("/dev/full", W_OK) == 0) {
    // Every write to /dev/full fails because the device reports no space, so this runs only where
    // the device can be opened for writing.
    EXPECT_FALSE(WriteRecording(r, "/dev/full", why));
  }
  EXPECT_EQ(ReadBytes(path), first);
  std::string listing;
  // None of the temporary names a writer could use may be left behind.
  for (const char* name : {"battle.gxr.tmp", "folder.gxr.tmp", "battle.gxr.tmp1"})
    EXPECT_NE(access((dir + "/" + name).c_str(), F_OK), 0) << name;
  // The inner folder and the file go first, because rmdir removes only empty folders.
  rmdir((dir + "/folder.gxr").c_str());
  std::remove(path.c_str());
  rmdir(dir.c_str());
}

TEST(RecordingFile, ReadingNamesTheFileAndTheReason) {
  Recording back;
  std::string why;
  EXPECT_FALSE(ReadRecording("/nonexistent/b.gxr", back, why));
  // The reason ends with the system's text for the error that opening the file hit.
  EXPECT_EQ(why, "Cannot read the recording /nonexistent/b.gxr: No such file or directory");
  const std::string path = SourceDir() + "/robots/hound.bot";
  EXPECT_FALSE(ReadRecording(path, back, why));
  EXPECT_EQ(why, "The recording " + path + " cannot be replayed: it is not a Gantrex recording.");
}

}  // namespace
