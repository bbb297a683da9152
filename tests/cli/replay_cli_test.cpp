// gantrex-cli battle --record, tournament --record and replay, run as
// separate processes: a replay prints exactly what the battle printed, with
// the robot files there or gone, and a bad recording is refused.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

// Prefix for this file's temporary paths, kept separate from other tests' files.
const char kTempPrefix[] = "gx_replay_cli_";

std::string MakeDir() {
  const std::string dir = TempPath(kTempPrefix, "dir");
  mkdir(dir.c_str(), 0700);
  return dir;
}

// Binary mode writes the bytes unchanged; the ASSERT returns only from this helper on failure, so
// callers keep running.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Skips every name starting with a dot, which drops "." and "..", and sorts the rest because
// readdir order is unspecified.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Copies of sample robots (and a source) in a folder of their own, which the
// test removes before replaying.
struct Field {
  // The default member initializer makes the folder before the constructor body copies files into
  // it.
  std::string dir = MakeDir();
  std::vector<std::string> files;
  explicit Field(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      // A name containing ".txt" is a source taken from the battle test data; any other name is a
      // compiled sample robot.
      const bool source = n.find(".txt") != std::string::npos;
      const std::string from = source ? TestData("battle/" + n) : SourceDir() + "/robots/" + n + ".bot";
      files.push_back(dir + "/" + (source ? n : n + ".bot"));
      WriteBytes(files.back(), ReadFile(from));
    }
  }
  // Deletes only the robot copies; the folder stays, so a recording written inside it is still
  // there to replay.
  void Remove() {
    for (const std::string& f : files) std::remove(f.c_str());
  }
};

TEST(ReplayCli, ReplayPrintsWhatTheBattlePrinted) {
  const std::vector<std::vector<std::string>> fields = {
      {"castor", "pollux"},
      {"hound", "mortar", "gunner.txt"},
      {"lancer", "leech", "sapper", "dodger", "torch", "mirage"}};
  // Round 1 also gets --team options below, so one battle per field is recorded with teams.
  const std::vector<std::vector<std::string>> options = {
      {}, {"--trace"}, {"--json"}, {"--json", "--trace"}, {"--events", "--trace"}, {"--json", "--events"}};
  int seed = 0;
  for (const auto& names : fields) {
    for (int round = 0; round < static_cast<int>(options.size()); ++round) {
      Field field(names);
      const std::vector<std::string>& extra = options[static_cast<std::size_t>(round)];
      const std::string recording = field.dir + "/battle.gxr";
      std::vector<std::string> args = {
          "--seed", std::to_string(seed * 7919 + 3), "--max-chronons", "2000", "--record", recording};
      if (round == 1) args.insert(args.end(), {"--team", "0=2", "--team", "1=2"});
      args.insert(args.end(), extra.begin(), extra.end());
      args.insert(args.end(), field.files.begin(), field.files.end());
      ++seed;
      const CliRun battle = RunCli("battle", args);
      ASSERT_EQ(battle.exitCode, 0) << battle.err;
      // With the robot files present, and gone.
      for (int gone = 0; gone < 2; ++gone) {
        if (gone) field.Remove();
        // Only the output options and the recording are passed, so the seed, chronon cap, teams
        // and robots must all come from the recording.
        std::vector<std::string> replayArgs = extra;
        replayArgs.push_back(recording);
        const CliRun replay = RunCli("replay", replayArgs);
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(replay.out, battle.out) << names[0] << " round " << round << " gone " << gone;
        // Standard error must match as well as standard output.
        EXPECT_EQ(replay.err, battle.err);
      }
    }
  }
}

TEST(ReplayCli, TournamentBoutsAreRecordedOneFileEach) {
  Field field({"castor", "pollux", "hound"});
  const std::string dir = field.dir + "/bouts";
  const CliRun run = RunCli("tournament", {"--type", "round-robin", "--solo", "2", "--seed", "5", "--report",
                                           field.dir + "/report.txt", "--record", dir, field.files[0],
                                           field.files[1], field.files[2]});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> names = Listing(dir);
  // Three pairs in order, each fought twice, make six files numbered from 0001 and named after the
  // pair.
  const std::vector<std::string> expected = {"0001-castor-pollux.gxr", "0002-castor-pollux.gxr",
                                             "0003-castor-hound.gxr",  "0004-castor-hound.gxr",
                                             "0005-pollux-hound.gxr",  "0006-pollux-hound.gxr"};
  EXPECT_EQ(names, expected);
  // The robots are deleted before replaying, so each bout must replay from its file alone.
  field.Remove();
  // Each bout replays to its end as the tournament fought it: 19 chronons
  // after it was decided, or cut at 1500.
  for (const std::string& name : names) {
    const CliRun replay = RunCli("replay", {dir + "/" + name});
    ASSERT_EQ(replay.exitCode, 0) << name << replay.err;
    const std::size_t at = replay.out.rfind("Chronons: ");
    ASSERT_NE(at, std::string::npos) << replay.out;
    // Parses the last "Chronons: " value; the offset 10 skips that label's ten characters.
    const long chronons = std::stol(replay.out.substr(at + 10));
    EXPECT_GE(chronons, 1) << name;
    EXPECT_LE(chronons, 1500 + 19) << name;
    // Twice the same.
    EXPECT_EQ(RunCli("replay", {dir + "/" + name}).out, replay.out);
  }
}

TEST(ReplayCli, BadRecordingsAreRefused) {
  Field field({"castor", "pollux"});
  const std::string good = field.dir + "/good.gxr";
  ASSERT_EQ(RunCli("battle", {"--seed", "1", "--record", good, field.files[0], field.files[1]}).exitCode, 0);
  const std::string bytes = ReadFile(good);
  // At least 100 bytes, so the byte 50 from the end exists and half the file is a real cut.
  ASSERT_GT(bytes.size(), 100u);
  const std::string cut = field.dir + "/cut.gxr";
  WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
  std::string flipped = bytes;
  // XOR with 4 flips one bit, which the expected message says the checksum catches.
  flipped[bytes.size() - 50] = static_cast<char>(flipped[bytes.size() - 50] ^ 4);
  const std::string changed = field.dir + "/changed.gxr";
  WriteBytes(changed, flipped);
  const std::string later = field.dir + "/later.gxr";
  // The header claims format 9; the expected message says this version reads format 1.
  WriteBytes(later, "GANTREX-RECORDING 9 10 00000000\n0123456789");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Damaged, newer or foreign files exit 1; an unreadable path or a usage error exits 2, and the
  // usage text follows only usage errors.
  const Case cases[] = {
      {{cut}, 1, "error: The recording " + cut + " cannot be replayed: it is damaged (it is cut short).\n"},
      {{changed},
       1,
       "error: The recording " + changed +
           " cannot be replayed: it is damaged (its checksum does not match).\n"},
      {{later},
       1,
       "error: The recording " + later +
           " cannot be replayed: it was made by a newer version of Gantrex (recording format 9; this version "
           "reads format 1).\n"},
      {{field.files[0]},
       1,
       "error: The recording " + field.files[0] + " cannot be replayed: it is not a Gantrex recording.\n"},
      {{field.dir + "/none.gxr"},
       2,
       "error: Cannot read the recording " + field.dir + "/none.gxr: No such file or directory\n"},
      {{}, 2, "error: no RECORDING given\nUsage: gantrex-cli replay [--trace] [--events] [--json] RECORDING.gxr\n"},
      {{"--fast", good},
       2,
       "error: unknown option '--fast'\nUsage: gantrex-cli replay [--trace] [--events] [--json] RECORDING.gxr\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli("replay", c.args);
    EXPECT_EQ(run.exitCode, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // A recording that cannot be written: the battle is still printed, exit 1,
  // and nothing is left where it should have gone.
  const CliRun failed = RunCli(
      "battle", {"--seed", "1", "--record", field.dir + "/no/such.gxr", field.files[0], field.files[1]});
  EXPECT_EQ(failed.exitCode, 1);
  // rfind with position 0 tests that the output starts with the seed line, so the battle is still
  // printed in full.
  EXPECT_EQ(failed.out.rfind("Seed: 1\n", 0), 0u);
  EXPECT_EQ(failed.err,
            "error: Cannot write the recording " + field.dir + "/no/such.gxr: No such file or directory\n");
}

}  // namespace
