// A seeded battle replays exactly: twice in one process, in two processes of
// gantrex-cli, and against the stored golden traces.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/determinism/battle_trace.h"
#include "tests/support/recording_sink.h"

namespace determinism {
namespace {

std::string Data(const std::string& name) { return TestData("determinism/" + name); }

// Every sample robot source, sorted.
std::vector<std::string> SampleSources() {
  std::vector<std::string> paths;
  const std::string dir = SourceDir() + "/robots/src";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) paths.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

struct Battle {
  std::string name;
  std::vector<Fighter> fighters;
  Word seed;
  std::vector<UWord> teams;
};

// The sample robots in groups of five, each with an Arsenal that fires every
// kind of munition, and a team battle of the test robots.
std::vector<Battle> Battles() {
  const Word seeds[] = {11, 12345, -7, 2026, 424242};
  const std::vector<std::string> samples = SampleSources();
  std::vector<Battle> battles;
  for (std::size_t first = 0, k = 0; first < samples.size(); first += 5, ++k) {
    Battle b{"samples" + std::to_string(k), {{Data("arsenal.txt"), FullArsenal()}}, seeds[k % 5], {}};
    for (std::size_t i = first; i < samples.size() && i < first + 5; ++i)
      b.fighters.push_back(SampleFighter(samples[i]));
    battles.push_back(b);
  }
  battles.push_back({"teams",
                     {{Data("chaser.txt"), FullArsenal()},
                      {Data("rewriter.txt"), FullArsenal()},
                      {Data("arsenal.txt"), FullArsenal()},
                      {Data("chaser.txt"), FullArsenal()},
                      {Data("rewriter.txt"), FullArsenal()},
                      {Data("arsenal.txt"), FullArsenal()}},
                     99,
                     {1, 1, 1, 2, 2, 2}});
  return battles;
}

constexpr UWord kChronons = 1500;

TEST(Determinism, SameSeedSameBattleTwiceInOneProcess) {
  RecordingSink sink;
  const std::vector<Battle> battles = Battles();
  ASSERT_GE(battles.size(), 2u) << "no sample robots in robots/src";
  std::set<UWord> munitionTypes;
  for (const Battle& b : battles) {
    SCOPED_TRACE(b.name + ", seed " + std::to_string(b.seed));
    const std::vector<std::string> files = WriteRobotFiles(b.fighters);
    const BattleRun first = RunBattle(files, b.seed, kChronons, b.teams);
    const BattleRun second = RunBattle(files, b.seed, kChronons, b.teams);
    ASSERT_GT(first.chronons, 20u);
    EXPECT_EQ(FirstDifference(first.trace, second.trace), "");
    for (const std::string& line : first.trace) {
      const std::size_t at = line.find(" M type ");
      if (at != std::string::npos) munitionTypes.insert(static_cast<UWord>(std::stoul(line.substr(at + 8))));
    }
    // Another seed gives another battle, so the comparison above means something.
    const BattleRun other = RunBattle(files, b.seed + 1, 50, b.teams);
    const BattleRun same = RunBattle(files, b.seed, 50, b.teams);
    EXPECT_NE(FirstDifference(same.trace, other.trace), "");
  }
  // Every munition there is was in flight at some chronon.
  for (UWord type :
       {MUNITION_MINE, MUNITION_BULLET, MUNITION_FLAME, MUNITION_LASER, MUNITION_MISSILE, MUNITION_GRENADE,
        MUNITION_GLUEBALL, MUNITION_PAINTBALL, MUNITION_REFLECTOR, MUNITION_FEEDBACK, MUNITION_TACNUKE,
        MUNITION_HELLBORE, MUNITION_STUNNER, MUNITION_IMPACT, MUNITION_EXPLOSION})
    EXPECT_EQ(munitionTypes.count(type), 1u) << "munition type " << type << " never appeared";
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// Runs gantrex-cli with these arguments; its standard output.
std::string RunCli(const std::vector<std::string>& args, int* exitCode) {
  const std::string out = TempDir() + "/out";
  std::string command = Quote(CliPath());
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >" + Quote(out) + " 2>/dev/null </dev/null";
  const int status = std::system(command.c_str());
  *exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ReadText(out);
}

// The trace lines of `battle --trace`: ten numbers.
std::vector<std::string> CliTraceLines(const std::string& output) {
  std::vector<std::string> trace;
  for (const std::string& line : Lines(output)) {
    std::istringstream in(line);
    long long v;
    int count = 0;
    while (in >> v) ++count;
    if (count == 10 && in.eof()) trace.push_back(line);
  }
  return trace;
}

TEST(Determinism, SameSeedSameBattleInTwoProcesses) {
  RecordingSink sink;
  std::vector<Battle> battles = Battles();
  ASSERT_GE(battles.size(), 2u);
  // The first battle of sample robots and the team battle.
  for (const Battle& b : {battles.front(), battles.back()}) {
    SCOPED_TRACE(b.name);
    const std::vector<std::string> files = WriteRobotFiles(b.fighters);
    std::vector<std::string> args = {"battle",  "--seed",         std::to_string(b.seed),
                                     "--trace", "--max-chronons", "600"};
    for (std::size_t i = 0; i < b.teams.size(); ++i)
      args.insert(args.begin() + 1, {"--team", std::to_string(i) + "=" + std::to_string(b.teams[i])});
    args.insert(args.end(), files.begin(), files.end());
    int firstExit = -1, secondExit = -1;
    const std::string first = RunCli(args, &firstExit);
    const std::string second = RunCli(args, &secondExit);
    ASSERT_EQ(firstExit, 0) << first;
    ASSERT_EQ(secondExit, 0);
    EXPECT_EQ(FirstDifference(Lines(first), Lines(second)), "");
    // And the separate process fought the battle this process fights.
    const BattleRun here = RunBattle(files, b.seed, 600, b.teams);
    EXPECT_GT(here.cliTrace.size(), 100u);
    EXPECT_EQ(FirstDifference(here.cliTrace, CliTraceLines(first)), "");
  }
}

// Short battles of the test robots, compared with the traces stored in
// tests/data/determinism. When a change to the battle is meant to alter
// them, run the test with GX_UPDATE_GOLDEN=1 to write them again, and review
// the difference.
struct Golden {
  const char* file;
  std::vector<const char*> robots;
  Word seed;
  UWord chronons;
  std::vector<UWord> teams;
};

TEST(Determinism, GoldenTraces) {
  RecordingSink sink;
  const Golden goldens[] = {
      {"arsenal_chaser_rewriter.trace", {"arsenal.txt", "chaser.txt", "rewriter.txt"}, 5, 30, {}},
      {"two_teams.trace", {"chaser.txt", "rewriter.txt", "chaser.txt", "rewriter.txt"}, 6, 45, {1, 1, 2, 2}},
  };
  const bool update = std::getenv("GX_UPDATE_GOLDEN") != nullptr;
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.file);
    std::vector<Fighter> fighters;
    for (const char* r : g.robots) fighters.push_back({Data(r), FullArsenal()});
    const BattleRun run = RunBattle(WriteRobotFiles(fighters), g.seed, g.chronons, g.teams);
    const std::string path = Data(g.file);
    if (update) {
      std::ofstream out(path, std::ios::binary);
      for (const std::string& line : run.trace) out << line << "\n";
      continue;
    }
    const std::vector<std::string> stored = Lines(ReadText(path));
    ASSERT_FALSE(stored.empty()) << path << " is missing; GX_UPDATE_GOLDEN=1 writes it";
    const std::string difference = FirstDifference(stored, run.trace);
    EXPECT_EQ(difference, "") << "The battle no longer follows " << path
                              << ". If the change is meant, run this test with GX_UPDATE_GOLDEN=1 and "
                                 "review the new trace.";
  }
}

}  // namespace
}  // namespace determinism
