// gantrex-cli tournament, run as a separate process over robot files made
// from source here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Each test works in its own empty directory and removes it afterwards; the robot files, rosters
// and reports all go there.
class TournamentCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the directory unique, so tests running at the same
    // time in other processes never share files.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("gx_tournament_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything already under that name, so every test starts from an empty directory.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A robot that dies in its first chronon: every bout is decided at once.
  std::string MakeRobot(const std::string& name, const char* source = "1 drop") {
    RecordingSink quiet;
    Robot robot;
    HARDWARE hw;
    DefaultHardware(hw);
    robot.SetRobotName(name.c_str());
    robot.SetSource(source);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(robot.Compile());
    robot.SetHardware(hw);
    const std::string path = Path(name + ".bot");
    robot.SetSaveFile(path.c_str());
    // The returned path is what the tests pass to the command line as a robot file or write into a
    // roster.
    EXPECT_TRUE(robot.Save());
    return path;
  }

  // The report without the lines that carry the date and the time taken.
  static std::string Body(const std::string& report) {
    // Skips the first two lines: for "Title\nTotal\nrest", cut ends at the second newline and
    // "rest" is returned. If there are fewer than two newlines, the result is empty.
    std::size_t cut = report.find('\n');
    // Looks for the second newline only when there is a first.
    if (cut != std::string::npos) cut = report.find('\n', cut + 1);
    return cut == std::string::npos ? std::string() : report.substr(cut + 1);
  }

  std::filesystem::path dir_;
};

// What Body leaves of a report for Ann, Bob and Cy when every robot scores 0: two empty lines, the
// header, then one row each in roster order.
const char kThreeZeros[] =
    "\n\nRobot Name                 Solo Score\n"
    "Ann                        0\n"
    "Bob                        0\n"
    "Cy                         0\n";

TEST_F(TournamentCli, RunsRobotFilesWritesAndPrintsTheReport) {
  const std::string report = Path("report.txt");
  // With three robots, a round-robin has three pairings. With --solo 2, each pairing is fought
  // twice, so this is six bouts, which between them total the 120 chronons checked below.
  CliRun run = RunCli("tournament", {"--type", "round-robin", "--solo", "2", "--report", report,
                                     MakeRobot("Ann"), MakeRobot("Bob"), MakeRobot("Cy")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // stderr is a pipe here, not a terminal.
  EXPECT_EQ(run.err, "") << "no progress line off a terminal";
  // stdout must match the written report file byte for byte.
  EXPECT_EQ(run.out, ReadFile(report));
  // rfind with position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(run.out.rfind("Round-Robin Tournament finished on ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nTotal 120 chronons simulated in "), std::string::npos) << run.out;
  EXPECT_EQ(Body(run.out), kThreeZeros);
}

TEST_F(TournamentCli, ReadsARosterFile) {
  const std::string roster = Path("league.ros");
  // Binary mode writes the CRLF as is. The roster mixes CRLF and LF endings and has no final
  // newline, and all three robots must still be read.
  std::ofstream(roster, std::ios::binary) << MakeRobot("Ann") << "\r\n"
                                          << MakeRobot("Bob") << "\n"
                                          << MakeRobot("Cy");
  // The same options as before, in the --option=value form.
  CliRun run = RunCli("tournament", {"--type=round-robin", "--report=" + Path("r.txt"), roster});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Body(run.out), kThreeZeros);
}

TEST_F(TournamentCli, RobotsThatFailToLoadAreLeftOut) {
  const std::string missing = Path("missing.bot");
  // A basic tournament with one of each kind of bout. The missing file is reported on stderr but
  // does not fail the run, and Ann and Bob play without it.
  CliRun run = RunCli("tournament", {"--type", "basic", "--solo", "1", "--group", "1", "--rounds", "1",
                                     "--report", Path("r.txt"), MakeRobot("Ann"), missing, MakeRobot("Bob")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("error: Unable to load robot file " + missing + "\n"), std::string::npos) << run.err;
  EXPECT_EQ(Body(run.out),
            "\n\nRobot Name                 Solo Score  Group Score Total\n"
            "Ann                        0           0           0\n"
            "Bob                        0           0           0\n");
}

TEST_F(TournamentCli, ReportThatCannotBeWrittenIsStillPrinted) {
  // The parent directory is never created, so the report cannot be opened.
  const std::string report = Path("no_such_dir/report.txt");
  CliRun run =
      RunCli("tournament", {"--type", "round-robin", "--report", report, MakeRobot("Ann"), MakeRobot("Bob")});
  // Exit status 1, yet the full report still goes to stdout.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "error: Unable to create the tournament report " + report + "\n");
  EXPECT_EQ(Body(run.out),
            "\n\nRobot Name                 Solo Score\nAnn                        0\nBob                    "
            "    0\n");
}

TEST_F(TournamentCli, RefusedTournamentsExitOne) {
  const std::string a = MakeRobot("Ann"), b = MakeRobot("Bob"), c = MakeRobot("Cy");
  // Five robot files make only two whole pairs, fewer than team combat needs, so the run is
  // refused with exit 1 and nothing on stdout.
  CliRun run = RunCli("tournament", {"--type", "team", "--report", Path("r.txt"), a, b, c, a, b});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "error: Team combat requires at least 3 pairs of robots\n");
  EXPECT_EQ(run.out, "");
  run = RunCli("tournament", {"--type", "groups", "--report", Path("r.txt"), a});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "error: Tournament roster must contain at least two robots\n");
  // Neither refused run creates the report file.
  EXPECT_FALSE(std::filesystem::exists(Path("r.txt")));
}

// Every malformed command line exits 2 with nothing on stdout, and puts the usage text after the
// first error line.
TEST_F(TournamentCli, BadCommandLinesExitTwo) {
  const std::string a = MakeRobot("Ann"), b = MakeRobot("Bob");
  const std::string r = Path("r.txt");
  struct {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"--report", r, a, b}, "error: no tournament type given (--type)\n"},
      {{"--type", "league", "--report", r, a, b},
       "error: unknown tournament type 'league'; use complete, basic, team, testing, round-robin or "
       "groups\n"},
      {{"--type", "basic", a, b}, "error: no report file given (--report)\n"},
      {{"--type", "basic", "--report", r}, "error: no roster file or robot files given\n"},
      {{"--type", "basic", "--report", r, "--solo", "0", a, b},
       "error: --solo must be a whole number of at least 1, not '0'\n"},
      {{"--type", "basic", "--report", r, "--rounds", "-2", a, b},
       "error: --rounds must be a whole number of at least 1, not '-2'\n"},
      {{"--type", "basic", "--report", r, "--wc-group", "12x", a, b},
       "error: --wc-group must be a whole number of at least 1, not '12x'\n"},
      {{"--type", "basic", "--report", r, "--group", a, b},
       nullptr},  // takes the robot path as its number: refused
      {{"--type", "basic", "--report", r, "--seed", "many", a, b},
       "error: --seed must be a whole number from -2147483648 to 4294967295\n"},
      {{"--type", "basic", "--report", r, "--fast", a, b}, "error: unknown option '--fast'\n"},
      {{"--type", "basic", "--report", r, Path("x.ros"), a},
       "error: give either one roster file or robot files, not both\n"},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli("tournament", c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    if (c.message != nullptr) {
      // Only the first line of stderr is compared, because the usage text follows it.
      EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
    }
    EXPECT_NE(run.err.find("Usage: gantrex-cli tournament --type"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // An unreadable roster also exits 2. Here stderr is exactly the one line with the system's error
  // text, and no usage text follows it.
  CliRun run = RunCli("tournament", {"--type", "basic", "--report", r, Path("missing.ros")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "error: cannot read roster file " + Path("missing.ros") + ": No such file or directory\n");
  // No run in this test ever creates the report.
  EXPECT_FALSE(std::filesystem::exists(r));
}

// With --seed the whole tournament is one random stream: the same seed gives
// the same bouts, to the chronon.
TEST_F(TournamentCli, SameSeedReplaysTheTournament) {
  // Both programs draw on the arena's random numbers (the jumper calls random directly), so the
  // seed is what fixes each bout.
  const char* gunner =
      "spin: aim 2 + aim' store range 0 > shoot ifg spin jump shoot: 40 fire' store spin jump";
  const char* jumper =
      "loop: random 21 mod 10 - movex' store random 21 mod 10 - movey' store "
      "nearest aim' store 20 fire' store sync loop jump";
  const std::vector<std::string> robots = {MakeRobot("Gun", gunner), MakeRobot("Jump", jumper),
                                           MakeRobot("Gun2", gunner), MakeRobot("Jump2", jumper)};
  auto run = [&](const char* seed) {
    std::vector<std::string> args = {"--type",   "testing", "--solo", "2",  "--group",  "2",
                                     "--rounds", "1",       "--seed", seed, "--report", Path("r.txt")};
    // The robot files come after all the options.
    args.insert(args.end(), robots.begin(), robots.end());
    CliRun r = RunCli("tournament", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Line 2 without its timing: "Total N chronons".
    const std::size_t total = r.out.find("\nTotal ");
    const std::size_t simulated = r.out.find(" simulated", total);
    // For example, "\nTotal 812 chronons" followed by the body. The timing and date, which differ
    // between runs, are cut off.
    return r.out.substr(total, simulated - total) + Body(r.out);
  };
  const std::string first = run("7");
  // A second run with the same seed must match the first, chronon count included.
  EXPECT_EQ(run("7"), first);
  // Guards against both runs producing an equal but empty result.
  EXPECT_NE(first.find("Gun "), std::string::npos) << first;
}

TEST_F(TournamentCli, HelpDescribesTheCommand) {
  // Runs the binary through the shell with stdout and stderr both redirected into one file, and
  // requires exit status 0.
  const std::string command = Quote(CliPath()) + " help tournament >" + Quote(Path("help")) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string help = ReadFile(Path("help"));
  for (const char* word :
       {"--solo N", "--wc-group N", "--max-points N", "--seed N", "round-robin", "Exit status"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

// --json: the standings agree with the report file, which is still written,
// and every bout is listed with its robots, result and chronons; in a
// round-robin the points of the bouts add up to each robot's score.
TEST_F(TournamentCli, JsonListsTheStandingsAndEveryBout) {
  const std::string robots = SourceDir() + "/robots/";
  // Sample robots from the source tree, so the bouts do more than end at once.
  const std::vector<std::string> field = {robots + "castor.bot", robots + "pollux.bot", robots + "hound.bot"};
  std::vector<std::string> args = {"--type", "round-robin", "--solo",       "3",     "--seed",
                                   "11",     "--report",    Path("rr.txt"), "--json"};
  args.insert(args.end(), field.begin(), field.end());
  const CliRun run = RunCli("tournament", args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // parse throws if stdout is anything other than a single JSON document, so with --json the
  // report text must not be printed.
  const nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["type"], "round-robin");
  EXPECT_EQ(j["seed"], 11);
  EXPECT_EQ(j["report"], Path("rr.txt"));

  // The standings in the report's order with its scores.
  const std::string report = ReadFile(Path("rr.txt"));
  ASSERT_NE(report.find("Round-Robin Tournament finished on"), std::string::npos);
  std::string rows;
  for (const auto& s : j["standings"]) {
    char row[128];
    // Rebuilds each report row: the name is left-justified in 26 columns, then a space, which puts
    // the score in column 28 under "Solo Score".
    std::snprintf(row, sizeof row, "%-26s %-d\n", s["name"].get<std::string>().c_str(), s["duel"].get<int>());
    rows += row;
    // A round-robin has only duels, so each robot's points equal its duel score.
    EXPECT_EQ(s["points"], s["duel"]);
  }
  EXPECT_EQ(Body(report), "\n\nRobot Name                 Solo Score\n" + rows);

  // Three pairings of three bouts, numbered in order; chronons add up.
  const auto& battles = j["battles"];
  // Three pairings times --solo 3 gives nine bouts.
  ASSERT_EQ(battles.size(), 9u);
  std::map<std::string, int> points;
  long long chronons = 0;
  for (std::size_t i = 0; i < battles.size(); ++i) {
    const auto& b = battles[i];
    // Bouts are numbered from 1 in the order they were fought.
    EXPECT_EQ(b["number"], i + 1);
    EXPECT_EQ(b["phase"], "duel");
    chronons += b["chronons"].get<long long>();
    ASSERT_EQ(b["robots"].size(), 2u);
    std::vector<std::string> survivors;
    for (const auto& r : b["robots"]) {
      // Adds up each robot's points across bouts, keyed by name, for the check against the
      // standings below.
      points[r["name"]] += r["points"].get<int>();
      const std::string fate = r["fate"];
      if (fate == "Alive") survivors.push_back(r["name"]);
      // A robot has a nonzero died value exactly when its fate is anything other than Alive.
      EXPECT_EQ(r["died"] == 0, fate == "Alive") << b;
      EXPECT_NE(std::find(field.begin(), field.end(), r["file"].get<std::string>()), field.end());
    }
    // The survivors are the Alive robots, in the same order as the bout's robot list.
    EXPECT_EQ(b["survivors"], survivors) << b;
  }
  // The top-level chronon count is the sum over all bouts.
  EXPECT_EQ(chronons, j["chronons"].get<long long>());
  for (const auto& s : j["standings"]) EXPECT_EQ(points[s["name"]], s["duel"]) << s;

  // The same tournament without --json prints the report itself.
  std::vector<std::string> textArgs = {"--type", "round-robin", "--solo",   "3",
                                       "--seed", "11",          "--report", Path("rr2.txt")};
  textArgs.insert(textArgs.end(), field.begin(), field.end());
  const CliRun text = RunCli("tournament", textArgs);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The same seed without --json prints the report itself, whose body must match the one written
  // by the JSON run.
  EXPECT_EQ(Body(text.out), Body(report));
}

}  // namespace
