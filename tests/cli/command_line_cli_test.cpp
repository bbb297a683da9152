// How every gantrex-cli command reads its command line: values that look
// like options, an option given twice, --NAME=VALUE, an option without its
// value at the end, "--", unknown options and help, with the exact messages
// and exit statuses scripts rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

// Robot files kept in the source tree under robots/.
std::string Bot(const std::string& name) { return SourceDir() + "/robots/" + name + ".bot"; }

// Every command-line mistake ends with the command's full usage line. These strings must match
// exactly.
const char kBattleUsage[] =
    "Usage: gantrex-cli battle [--seed N] [--max-chronons N] [--team SLOT=TEAM]... [--trace] [--events] "
    "[--profile SLOT] [--json] [--record FILE] ROBOT...\n";
const char kMakeUsage[] =
    "Usage: gantrex-cli make --name NAME [--hardware \"WORDS\"] [--icon ROLE=FILE.bmp ...] SOURCE OUT.bot\n";
const char kCompileUsage[] = "Usage: gantrex-cli compile [--count | --listing] FILE\n";

// Each case must exit with 2, print exactly the given text on stderr and print nothing on stdout.
TEST(CommandLineCli, MistakesAreNamedInTheCommandsOwnWords) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string battle = kBattleUsage, make = kMakeUsage, compile = kCompileUsage;
  // Case groups: an option at the end without its value, values the option does not take, words
  // that only look like options ("-5" and "--" included), wrong operand counts, and names of
  // unknown commands.
  const Case cases[] = {
      // An option at the end without its value.
      {{"battle", "--seed"}, "error: --seed needs a number from -2147483648 to 2147483647\n" + battle},
      {{"battle", Bot("castor"), "--team"},
       "error: --team needs SLOT=TEAM, a slot from 0 to 5 and a team number\n" + battle},
      {{"battle", Bot("castor"), "--record"}, "error: --record needs a file name\n" + battle},
      {{"make", "--name", "X", "a", "--icon"}, "error: --icon needs ROLE=FILE\n" + make},
      {{"make", "a", "b", "--name"}, "error: --name needs a NAME\n" + make},
      {{"replay", "--trace"},
       "error: no RECORDING given\nUsage: gantrex-cli replay [--trace] [--events] [--json] RECORDING.gxr\n"},
      // Values that are not what the option takes.
      {{"battle", "--seed", "x", Bot("castor")},
       "error: --seed needs a number from -2147483648 to 2147483647\n" + battle},
      {{"battle", "--max-chronons", "0", Bot("castor")},
       "error: --max-chronons needs a number from 1 to 4294967294\n" + battle},
      {{"battle", "--team", "6=1", Bot("castor")},
       "error: --team needs SLOT=TEAM, a slot from 0 to 5 and a team number\n" + battle},
      {{"battle", "--team", "1=1", Bot("castor")},
       "error: --team names slot 1, but there are only 1 robots\n" + battle},
      {{"battle", "--record", "", Bot("castor")}, "error: --record needs a file name\n" + battle},
      {{"make", "--name", "X", "--icon", "9=a.bmp", "a", "b"},
       "error: --icon '9=a.bmp': the role is a number 0 to 7 or a role name such as \"Shields Down\"\n" +
           make},
      // What looks like an option and is none; "--" ends nothing.
      {{"compile", "--bogus", "x"}, "error: unknown option '--bogus'\n" + compile},
      {{"compile", "-5"}, "error: unknown option '-5'\n" + compile},
      {{"compile", "--", "x"}, "error: unknown option '--'\n" + compile},
      {{"battle", Bot("castor"), "-x"}, "error: unknown option '-x'\n" + battle},
      {{"battle", "--trace", "--bogus=1", Bot("castor")}, "error: unknown option '--bogus=1'\n" + battle},
      {{"make", "--name", "A\x01", "a", "b"},
       "error: the name 'A\\x01' holds a control character; a robot's name cannot\n" + make},
      // Operands.
      {{"compile"}, "error: no FILE given\n" + compile},
      {{"compile", "a", "b"}, "error: only one FILE can be compiled at a time\n" + compile},
      {{"compile", "--count", "--listing", "a"},
       "error: --count and --listing cannot be used together\n" + compile},
      {{"info", "a", "b"}, "error: only one ROBOT.bot at a time\nUsage: gantrex-cli info ROBOT.bot\n"},
      {{"make", "--name", "X", "a"}, "error: expected SOURCE and OUT.bot\n" + make},
      {{"make", "a", "b"}, "error: --name NAME is required\n" + make},
      {{"battle", "a", "b", "c", "d", "e", "f", "g"},
       "error: at most six robots fight in the arena\n" + battle},
      // The tool's own words.
      {{"nosuch"}, "error: unknown command 'nosuch'; see gantrex-cli --help\n"},
      {{"--bogus"}, "error: unknown command '--bogus'; see gantrex-cli --help\n"},
      {{"help", "nosuch"}, "error: unknown command 'nosuch'; see gantrex-cli --help\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    std::string line;
    // Rebuilds the command line so that a failure shows which case it was.
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(run.exitCode, 2) << line;
    EXPECT_EQ(run.err, c.err) << line;
    EXPECT_EQ(run.out, "") << line;
  }
}

TEST(CommandLineCli, ValuesMayLookLikeOptionsAndTheLastOneCounts) {
  const std::vector<std::string> robots = {Bot("castor"), Bot("pollux")};
  auto battle = [&](std::vector<std::string> options) {
    options.insert(options.begin(), "battle");
    options.insert(options.end(), robots.begin(), robots.end());
    return RunCli(options);
  };
  // "-5" after --seed is taken as its value and not as an unknown option.
  const CliRun negative = battle({"--seed", "-5", "--max-chronons", "3"});
  EXPECT_EQ(negative.exitCode, 0) << negative.err;
  EXPECT_EQ(negative.out.rfind("Seed: -5\n", 0), 0u) << negative.out;
  EXPECT_NE(negative.out.find("Chronons: 3\n"), std::string::npos) << negative.out;

  // Each option is given twice and the second value wins: seed 2 and four chronons.
  const CliRun twice = battle({"--seed", "1", "--max-chronons", "9", "--seed", "2", "--max-chronons", "4"});
  EXPECT_EQ(twice.out.rfind("Seed: 2\n", 0), 0u) << twice.out;
  EXPECT_NE(twice.out.find("Chronons: 4\n"), std::string::npos) << twice.out;
  // --NAME=VALUE is the same option, and the same battle.
  const CliRun joined = battle({"--seed=2", "--max-chronons=4"});
  EXPECT_EQ(joined.exitCode, 0) << joined.err;
  EXPECT_EQ(joined.out, twice.out);

  // --team is repeatable and takes one SLOT=TEAM each time.
  const CliRun teams =
      battle({"--seed", "3", "--max-chronons", "2", "--json", "--team", "0=4", "--team", "1=7"});
  EXPECT_EQ(teams.exitCode, 0) << teams.err;
  // The names Castor and Pollux come from the robot files and not from their lowercase file names.
  EXPECT_NE(teams.out.find("\"slot\": 0, \"name\": \"Castor\", \"team\": 4"), std::string::npos) << teams.out;
  EXPECT_NE(teams.out.find("\"slot\": 1, \"name\": \"Pollux\", \"team\": 7"), std::string::npos) << teams.out;

  // A value may begin with a dash: a file named "-x" is read as one.
  const CliRun dashFile = RunCli(
      "make", {"--name", "X", "--icon", "1=-x.bmp", SourceDir() + "/robots/src/castor.txt", "out.bot"});
  EXPECT_EQ(dashFile.exitCode, 2);
  EXPECT_EQ(dashFile.err, "error: cannot read -x.bmp: No such file or directory\n");
}

TEST(CommandLineCli, HelpIsTheSameEveryWayItIsAskedFor) {
  // For each command, "help CMD", "CMD --help", "CMD -h" and a --help placed among other operands
  // must all print the same usage on stdout with status 0.
  for (const std::string command : {"compile", "info", "make", "battle", "replay", "tournament", "ladder"}) {
    const CliRun viaHelp = RunCli({"help", command});
    ASSERT_EQ(viaHelp.exitCode, 0) << command;
    EXPECT_EQ(viaHelp.out.rfind("Usage: gantrex-cli " + command + " ", 0), 0u) << viaHelp.out;
    EXPECT_EQ(viaHelp.err, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{command, "--help"}, {command, "-h"}, {command, "x", "--help", "y"}}) {
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.exitCode, 0) << command;
      EXPECT_EQ(run.out, viaHelp.out) << command;
    }
  }
  // The tool-wide help is the same whether asked for by --help, help or -h.
  const CliRun tool = RunCli({"--help"});
  EXPECT_EQ(tool.exitCode, 0);
  EXPECT_EQ(tool.out.rfind("gantrex-cli: the Gantrex robot tools for the terminal.\n", 0), 0u);
  EXPECT_EQ(RunCli({"help"}).out, tool.out);
  EXPECT_EQ(RunCli({"-h"}).out, tool.out);
  // No arguments at all prints the same overview, but on stderr and with exit status 2.
  const CliRun nothing = RunCli(std::vector<std::string>{});
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_EQ(nothing.err, tool.out);
}

TEST(CommandLineCli, OverviewListsEveryFormOfACommandAsACommand) {
  const std::string out = RunCli({"--help"}).out;
  // The command list after "Commands:" shows each form without the tool's name in front, and
  // ladder --merge is listed as a command line of its own.
  const std::string list = out.substr(out.find("Commands:\n"));
  EXPECT_EQ(list.find("gantrex-cli"), std::string::npos) << list;
  EXPECT_NE(list.find("\n  ladder --merge PART... [--json]\n"), std::string::npos) << list;
}

}  // namespace
