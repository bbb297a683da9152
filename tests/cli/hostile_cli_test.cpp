// gantrex-cli against hostile files, names and faults: output that cannot be
// written, files of any size, names with control bytes or bytes that are not
// UTF-8, a report that would replace an input, robots that vanish during a
// tournament, and the messages that say why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

class HostileCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("gx_hostile_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  // A robot file with the default hardware; "1 drop" dies at once.
  std::string MakeRobot(const std::string& file, const std::string& name, const char* source = "1 drop",
                        UWord cpu = 30) {
    RecordingSink quiet;
    Robot robot;
    HARDWARE hw;
    DefaultHardware(hw);
    hw.cpu = cpu;
    robot.SetRobotName(name.c_str());
    robot.SetHardware(hw);
    robot.SetSource(source);
    EXPECT_TRUE(robot.Compile());
    robot.SetSaveFile(Path(file).c_str());
    EXPECT_TRUE(robot.Save());
    return Path(file);
  }

  // Runs the tool through the shell with `redirect` for its standard output
  // (stderr is kept); `before` may feed its standard input.
  CliRun RunShell(const std::vector<std::string>& args, const std::string& redirect,
                  const std::string& before = "") const {
    std::string command = before + Quote(CliPath());
    for (const std::string& a : args) command += " " + Quote(a);
    const std::string err = Path("stderr.txt");
    command += " " + redirect + " 2>" + Quote(err);
    const int status = std::system(("sh -c " + Quote(command)).c_str());
    CliRun run;
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.err = ReadFile(err);
    return run;
  }

  std::filesystem::path dir_;
};

// Every command reports output it could not write, with the reason, and exits
// 2: to a full device and to a closed standard output.
TEST_F(HostileCli, LostOutputIsReportedByEveryCommand) {
  const std::string robot = MakeRobot("a.bot", "A", "main: 1 print main jump");
  const std::string other = MakeRobot("b.bot", "B");
  const std::string source = Write("a.txt", "main: 1 print main jump\n");
  const struct {
    std::vector<std::string> args;
    std::string what;
  } kCases[] = {
      {{"compile", source}, "the compiled words"},
      {{"info", robot}, "the robot's description"},
      {{"battle", "--seed", "1", "--max-chronons", "5", robot, other}, "the battle's output"},
      {{"battle", "--seed", "1", "--max-chronons", "5", "--json", robot, other}, "the battle's output"},
      {{"battle", "--seed", "1", "--max-chronons", "5", "--trace", robot}, "the battle's output"},
      {{"tournament", "--type", "round-robin", "--solo", "1", "--seed", "1", "--report", Path("r.txt"), robot,
        other},
       "the report to standard output"},
      {{"--help"}, "the help text"},
      {{"help", "battle"}, "the help text"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    CliRun full = RunShell(c.args, ">/dev/full");
    EXPECT_EQ(full.exitCode, 2) << full.err;
    EXPECT_NE(full.err.find("error: cannot write " + c.what + ": No space left on device\n"),
              std::string::npos)
        << full.err;
    CliRun closed = RunShell(c.args, ">&-");
    EXPECT_EQ(closed.exitCode, 2) << closed.err;
    EXPECT_NE(closed.err.find("error: cannot write " + c.what + ": Bad file descriptor\n"), std::string::npos)
        << closed.err;
  }
}

// A closed standard output is not taken over by a file the tool opens: the
// robot file make writes holds the robot, whatever was printed.
TEST_F(HostileCli, ClosedStandardOutputIsNotReused) {
  const std::string source = Write("m.txt", "1 drop\n");
  CliRun run = RunShell({"make", "--name", "M", source, Path("m.bot")}, ">&-");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordingSink quiet;
  Robot made;
  ASSERT_TRUE(made.Load(Path("m.bot").c_str()));
  EXPECT_STREQ(made.GetRobotName(), "M");
}

// Files of any size are refused with a message before they are read whole,
// never with an abort.
TEST_F(HostileCli, EndlessAndOversizedFilesAreRefused) {
  const std::string large = Path("large.bot");
  { std::ofstream(large, std::ios::binary) << "GTRX2 \"Large\" 2 0 0\n"; }
  std::filesystem::resize_file(large, 100u * 1024u * 1024u);
  const std::string robot = MakeRobot("ok.bot", "Ok");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      {{"battle", "/dev/zero"},
       "error: /dev/zero is too large for a robot source (more than 16777216 bytes)\n"},
      {{"compile", "/dev/zero"},
       "error: /dev/zero is too large for a robot source (more than 16777216 bytes)\n"},
      {{"make", "--name", "z", "/dev/zero", Path("z.bot")},
       "error: /dev/zero is too large for a robot source (more than 16777216 bytes)\n"},
      {{"battle", large, robot},
       "error: File " + large + " is too large for a robot file (more than 16777216 bytes)\n"},
      {{"info", large},
       "error: File " + large + " is too large for a robot file (more than 16777216 bytes)\n"},
      {{"compile", large},
       "error: File " + large + " is too large for a robot file (more than 16777216 bytes)\n"},
  };
  for (const auto& c : kCases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("z.bot")));
}

// A missing file exits 2 in every command, as the README says; a file that
// is there but refused exits 1.
TEST_F(HostileCli, MissingFilesExitTwoEverywhere) {
  const std::string missingBot = Path("missing.bot");
  const std::string missingText = Path("missing.txt");
  const std::string robot = MakeRobot("ok.bot", "Ok");
  const std::vector<std::vector<std::string>> kCases = {
      {"compile", missingBot},        {"compile", missingText},
      {"info", missingBot},           {"battle", missingBot},
      {"battle", robot, missingText}, {"make", "--name", "M", missingText, Path("m.bot")},
  };
  for (const auto& args : kCases) {
    CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(": No such file or directory\n"), std::string::npos) << run.err;
  }
}

// Names with control bytes are shown visibly in text and escaped in JSON;
// bytes that are not UTF-8 do not make the JSON invalid.
TEST_F(HostileCli, HostileNamesReachNoOutputRaw) {
  const std::string escape = MakeRobot("esc.bot", "Esc\x1b[2JName\nNext");
  const std::string latin = MakeRobot("latin.bot", "Caf\xe9 \xff");
  const std::string plain = MakeRobot("plain.bot", "Plain");

  CliRun info = RunCli({"info", escape});
  ASSERT_EQ(info.exitCode, 0);
  EXPECT_NE(info.out.find("Name: Esc\\x1b[2JName\\x0aNext\n"), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find('\x1b'), std::string::npos);

  CliRun battle = RunCli({"battle", "--seed", "3", "--max-chronons", "5", escape, latin, plain});
  ASSERT_EQ(battle.exitCode, 0) << battle.err;
  EXPECT_NE(battle.out.find("\nEsc\\x1b[2JName\\x0aNext\t"), std::string::npos) << battle.out;
  EXPECT_EQ(battle.out.find('\x1b'), std::string::npos);
  // The robot's line stays one line of six fields.
  const std::size_t at = battle.out.find("\nEsc") + 1;
  const std::string line = battle.out.substr(at, battle.out.find('\n', at) - at);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;

  CliRun json = RunCli({"battle", "--seed", "3", "--max-chronons", "5", "--json", escape, latin, plain});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << json.out;
  EXPECT_EQ(parsed["robots"][0]["name"], "Esc\x1b[2JName\nNext");
  EXPECT_EQ(parsed["robots"][1]["name"], "Caf\xef\xbf\xbd \xef\xbf\xbd");
  EXPECT_NE(json.out.find("\"Esc\\u001b[2JName\\nNext\""), std::string::npos) << json.out;

  CliRun report = RunCli({"tournament", "--type", "round-robin", "--solo", "1", "--seed", "1", "--report",
                          Path("r.txt"), escape, plain});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_NE(report.out.find("\nEsc\\x1b[2JName\\x0aNext "), std::string::npos) << report.out;
  EXPECT_EQ(ReadFile(Path("r.txt")), report.out);
}

// The report must not replace one of the tournament's input files.
TEST_F(HostileCli, ReportCannotReplaceAnInput) {
  const std::string a = MakeRobot("a.bot", "A");
  const std::string b = MakeRobot("b.bot", "B");
  const std::string roster = Write("league.ros", a + "\n" + b + "\n");
  const std::string robotBytes = ReadFile(a);
  const std::string rosterBytes = ReadFile(roster);
  const struct {
    std::vector<std::string> inputs;
    std::string report;
    std::string what;
  } kCases[] = {
      {{a, b}, a, "the robot file " + a},
      {{a, b}, Path("./b.bot"), "the robot file " + b},
      {{roster}, roster, "the roster file"},
      {{roster}, a, "the robot file " + a},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"tournament", "--type",   "round-robin", "--solo",
                                     "1",          "--report", c.report};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << c.report;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              "error: --report " + c.report + " is " + c.what +
                  " of the tournament; the report would replace it\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(ReadFile(a), robotBytes);
  EXPECT_EQ(ReadFile(roster), rosterBytes);
}

// Messages that say why: the price and the limit of an excluded robot, the
// upper limit of --max-chronons, an empty token, the blanks of a roster path.
TEST_F(HostileCli, MessagesSayWhy) {
  const std::string a = MakeRobot("a.bot", "A");
  const std::string b = MakeRobot("b.bot", "B");
  const std::string rich = MakeRobot("rich.bot", "Rich", "1 drop", 45);
  CliRun excluded = RunCli({"tournament", "--type", "round-robin", "--solo", "1", "--max-points", "5",
                            "--report", Path("r.txt"), a, b, rich});
  EXPECT_NE(
      excluded.err.find("error: Robot Rich has illegal or excessive hardware and is disqualified (price "),
      std::string::npos)
      << excluded.err;
  EXPECT_TRUE(std::regex_search(excluded.err, std::regex("price [0-9]+ points, limit 5 points\\)\n")))
      << excluded.err;

  CliRun chronons = RunCli({"battle", "--max-chronons", "4294967295", a});
  EXPECT_EQ(chronons.exitCode, 2);
  EXPECT_EQ(chronons.err.substr(0, chronons.err.find('\n') + 1),
            "error: --max-chronons needs a number from 1 to 4294967294\n");

  const std::string empty = Write("empty.txt", "1 print;;2");
  CliRun token = RunCli({"compile", empty});
  EXPECT_EQ(token.exitCode, 1);
  EXPECT_EQ(token.err, empty + ":1:9: error: Empty token: a ';' or ',' that ends no token\n");

  // A byte-order mark at the start of a roster is dropped; blanks after a
  // path are named.
  const std::string bom = Write("bom.ros", "\xEF\xBB\xBF" + a + "\n" + b + "\n");
  CliRun withBom =
      RunCli({"tournament", "--type", "round-robin", "--solo", "1", "--report", Path("r.txt"), bom});
  EXPECT_EQ(withBom.exitCode, 0) << withBom.err;
  const std::string blanks = Write("blanks.ros", a + "\n" + b + "  \n" + rich + "\n");
  CliRun withBlanks =
      RunCli({"tournament", "--type", "round-robin", "--solo", "1", "--report", Path("r.txt"), blanks});
  EXPECT_NE(withBlanks.err.find("error: robot 2 of the roster is \"" + b + "  \", with blanks at its end\n"),
            std::string::npos)
      << withBlanks.err;
}

// Saving through make keeps the replaced file's permissions and writes
// through a symbolic link.
TEST_F(HostileCli, MakeKeepsPermissionsAndLinks) {
  const std::string source = Write("s.txt", "1 drop\n");
  const std::string target = MakeRobot("target.bot", "Old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const std::string link = Path("link.bot");
  std::filesystem::create_symlink("target.bot", link);
  CliRun run = RunCli({"make", "--name", "New", source, link});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  RecordingSink quiet;
  Robot saved;
  ASSERT_TRUE(saved.Load(target.c_str()));
  EXPECT_STREQ(saved.GetRobotName(), "New");
}

// --version prints the project's version on one line.
TEST(VersionCli, PrintsTheProjectVersion) {
  CliRun run = RunCli({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(std::regex_match(run.out, std::regex("gantrex-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.out;
  EXPECT_EQ(run.err, "");
}

}  // namespace
