// gantrex-cli debug: the protocol, command by command, and a session that
// ends as the same battle ends without the debugger.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"

namespace {

// Line 4 holds addresses 0 1 2, line 5 "drop debug" 3 4, line 6 sync 5,
// line 7 "start jump" 6 7.
const char kStepper[] =
    "{ a robot to step through }\n"
    "#!!define speed 5\n"
    "start:\n"
    "  1 2 +\n"
    "  drop debug\n"
    "  sync\n"
    "  start jump\n";

std::string WriteSource(const std::string& name, const std::string& text) {
  const std::string path = TempPath("gx_debug_cli_", name + ".txt");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Hound() { return SourceDir() + "/robots/hound.bot"; }

TEST(DebugCli, Protocol) {
  const std::string stepper = WriteSource("stepper", kStepper);
  const std::string start = "stop chronon 1 address 0 line 4 column 3 start";
  struct Case {
    const char* input;
    std::vector<std::string> answers;  // after the start line
  };
  const Case cases[] = {
      {"", {}},
      {"step\nstep\n",
       {"stop chronon 1 address 1 line 4 column 5 step", "stop chronon 1 address 2 line 4 column 7 step"}},
      {"break 4\nbreak 1\nbreak 3\nbreak 6\nbreak x\nbreak 99\n",
       {"breakpoint 4 address 0", "error: no code on line 1", "error: no code on line 3",
        "breakpoint 6 address 5", "error: break needs a line number", "error: no code on line 99"}},
      {"break 6\ndelete 6\ndelete 6\ndelete 2\n",
       {"breakpoint 6 address 5", "deleted 6", "error: no breakpoint on line 6",
        "error: no breakpoint on line 2"}},
      // continue stops after the debug word, then at a breakpoint; from a
      // breakpoint it first executes that word.
      {"continue\nbreak 4\ncontinue\ncontinue\n",
       {"stop chronon 1 address 5 line 6 column 3 debug", "breakpoint 4 address 0",
        "stop chronon 2 address 0 line 4 column 3 breakpoint",
        "stop chronon 2 address 5 line 6 column 3 debug"}},
      // chronon stops after the debug word on its way, else at the robot's
      // first word of the next chronon.
      {"chronon\nchronon\nback\nback-chronon\nback\nbreak 5\nstep\nstep\nstep\nchronon\n",
       {"stop chronon 1 address 5 line 6 column 3 debug", "stop chronon 2 address 6 line 7 column 3 step",
        "stop chronon 1 address 5 line 6 column 3 step", "stop chronon 1 address 0 line 4 column 3 start",
        "stop chronon 1 address 0 line 4 column 3 start", "breakpoint 5 address 3",
        "stop chronon 1 address 1 line 4 column 5 step", "stop chronon 1 address 2 line 4 column 7 step",
        "stop chronon 1 address 3 line 5 column 3 step", "stop chronon 1 address 5 line 6 column 3 debug"}},
      {"step\nstep\nstep\nstack\nstep\nstack\n\nstep\nstack\n",
       {"stop chronon 1 address 1 line 4 column 5 step", "stop chronon 1 address 2 line 4 column 7 step",
        "stop chronon 1 address 3 line 5 column 3 step", "stack 3",
        "stop chronon 1 address 4 line 5 column 8 step", "stack",
        "stop chronon 1 address 5 line 6 column 3 step", "stack"}},
      {"print speed\nprint aim\nprint AIM\nprint aim'\nprint chronon\nprint bullet\nprint nothing\nprint\n",
       {"speed = 5", "aim = 90", "AIM = 90", "aim' = 90", "chronon = 1",
        "error: bullet cannot be read by a robot", "error: nothing is neither a register nor a define",
        "error: print needs one name"}},
      {"frobnicate 3\nstep 2\nquit\nstep\n",
       {"error: unknown command frobnicate", "error: step takes no operand"}},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli({"debug", "--seed", "1", stepper, Hound()}, c.input);
    EXPECT_EQ(run.exitCode, 0) << c.input << run.err;
    std::vector<std::string> expected = {start};
    expected.insert(expected.end(), c.answers.begin(), c.answers.end());
    EXPECT_EQ(Lines(run.out), expected) << c.input;
  }
}

TEST(DebugCli, RandomIsReadWithoutDrawing) {
  // The robot reads random (words 0 and 1) and prints it (word 2); printing
  // random first must not change what it reads.
  const std::string reader = WriteSource("reader", "start: random print drop sync start jump\n");
  const CliRun plain = RunCli({"battle", "--seed", "5", "--max-chronons", "3", reader, Hound()});
  const CliRun peeked = RunCli({"debug", "--seed", "5", "--max-chronons", "3", reader, Hound()},
                               "print random\nprint random\nstep\nstep\nstep\n");
  const std::vector<std::string> p = Lines(plain.out), d = Lines(peeked.out);
  ASSERT_GE(p.size(), 2u);
  ASSERT_EQ(d.size(), 7u) << peeked.out;
  EXPECT_EQ(d[1].rfind("random = ", 0), 0u);
  EXPECT_EQ(d[1], d[2]);
  // "Robot NAME prints V" in both, and V is what print random announced.
  EXPECT_EQ(d[5], p[1]);
  const std::string value = d[1].substr(d[1].find("= ") + 2);
  EXPECT_EQ(p[1].substr(p[1].rfind(' ') + 1), value);
}

// A session with steps both ways on the sample robots ends with exactly the
// lines `battle` prints for the same seed, right before the end stop.
TEST(DebugCli, EndsAsTheBattleEnds) {
  const std::vector<std::string> robots = {SourceDir() + "/robots/castor.bot",
                                           SourceDir() + "/robots/pollux.bot", Hound(),
                                           SourceDir() + "/robots/sapper.bot"};
  std::vector<std::string> battleArgs = {"battle", "--seed", "42", "--max-chronons", "400"};
  battleArgs.insert(battleArgs.end(), robots.begin(), robots.end());
  const CliRun battle = RunCli(battleArgs);
  ASSERT_EQ(battle.exitCode, 0);
  std::vector<std::string> expected = Lines(battle.out);
  expected.erase(expected.begin());  // Seed: 42

  std::string input;
  for (int i = 0; i < 30; ++i) input += "step\n";
  input += "chronon\nchronon\nback\nback\nback-chronon\nprint random\nprint range\nstack\n";
  for (int i = 0; i < 5; ++i) input += "back\n";
  input += "break 30\ncontinue\ncontinue\ndelete 30\n";
  for (int i = 0; i < 50; ++i) input += "continue\n";
  std::vector<std::string> debugArgs = {"debug", "--seed", "42", "--max-chronons", "400", "--slot", "2"};
  debugArgs.insert(debugArgs.end(), robots.begin(), robots.end());
  const CliRun debug = RunCli(debugArgs, input);
  ASSERT_EQ(debug.exitCode, 0) << debug.err;
  const std::vector<std::string> lines = Lines(debug.out);
  // The first end stop, and the result lines just before it.
  std::size_t end = 0;
  while (end < lines.size() && lines[end].find(" end") == std::string::npos) ++end;
  ASSERT_LT(end, lines.size()) << debug.out;
  ASSERT_GE(end, expected.size());
  const std::vector<std::string> results(lines.begin() + static_cast<long>(end - expected.size()),
                                         lines.begin() + static_cast<long>(end));
  EXPECT_EQ(results, expected);
  EXPECT_EQ(lines[end].rfind("stop chronon ", 0), 0u);
}

// A robot's error names its place in the source on the line after it, as
// `battle` prints it; the protocol's lines stay as they are.
TEST(DebugCli, ARobotErrorNamesItsPlace) {
  const std::string divider = WriteSource("divider", "{ fails at once }\n5 0 /\nloop: sync loop jump\n");
  const std::string stepper = WriteSource("stepper", kStepper);
  const CliRun battle = RunCli({"battle", "--seed", "7", "--max-chronons", "5", stepper, divider});
  ASSERT_EQ(battle.exitCode, 0);
  const std::vector<std::string> battleLines = Lines(battle.out);
  // The robot is named after its file.
  const std::string name = divider.substr(divider.rfind('/') + 1, divider.size() - divider.rfind('/') - 5);
  const std::vector<std::string> error = {"Robot " + name + " error: Division by zero at instruction 3.",
                                          "  at line 2 column 5: /"};
  auto follows = [&error](const std::vector<std::string>& lines) {
    return std::search(lines.begin(), lines.end(), error.begin(), error.end()) != lines.end();
  };
  EXPECT_TRUE(follows(battleLines)) << battle.out;
  const CliRun debug =
      RunCli({"debug", "--seed", "7", "--max-chronons", "5", stepper, divider}, "continue\ncontinue\nquit\n");
  ASSERT_EQ(debug.exitCode, 0) << debug.err;
  const std::vector<std::string> lines = Lines(debug.out);
  EXPECT_TRUE(follows(lines)) << debug.out;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "stop chronon 1 address 0 line 4 column 3 start");
}

TEST(DebugCli, RefusesWhatBattleRefuses) {
  const CliRun missing = RunCli({"debug", "/nonexistent/robot.txt"});
  const CliRun battle = RunCli({"battle", "/nonexistent/robot.txt"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, battle.err);
  EXPECT_EQ(RunCli({"debug", "--slot", "1", Hound()}).exitCode, 2);
  EXPECT_EQ(RunCli({"debug"}).exitCode, 2);
  const CliRun help = RunCli({"help", "debug"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("back-chronon"), std::string::npos);
}

}  // namespace
