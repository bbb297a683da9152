// gantrex-cli battle, run as a separate process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/documents/hardware.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

// Passed to every TempPath call in this file.
const char kTempPrefix[] = "gx_battle_cli_";

// A source file in a fresh directory, named so that its stem is `stem`.
std::string WriteSource(const std::string& stem, const std::string& text) {
  const std::string dir = TempPath(kTempPrefix, "dir");
  mkdir(dir.c_str(), 0700);
  // The battle output names a source robot by its file stem (talker prints as "Robot talker"), so
  // the file keeps exactly the stem it is given.
  const std::string path = dir + "/" + stem + ".txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// getline splits on newlines, so a trailing newline adds no empty last element: "a\nb\n" gives
// {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Sample(const std::string& name) { return TestData("battle/" + name + ".txt"); }

// Waits a chronon and jumps back forever, so the robot never fires or faults. It serves as a
// target or as a filler.
const char kIdle[] = "loop: sync loop jump\n";

// Two processes run the same traced four-robot battle of 300 chronons, and their outputs are
// compared line by line so that a failure names the first line that differs.
TEST(BattleCli, SameSeedSameTraceAcrossProcesses) {
  const std::vector<std::string> args = {"--seed",
                                         "42",
                                         "--trace",
                                         "--max-chronons",
                                         "300",
                                         Sample("gunner"),
                                         Sample("wanderer"),
                                         Sample("jumper"),
                                         Sample("grenadier")};
  CliRun first = RunCli("battle", args);
  CliRun second = RunCli("battle", args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  std::vector<std::string> a = Lines(first.out), b = Lines(second.out);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at line " << i + 1;
  std::vector<std::string> args43 = args;
  // args[1] is the value after --seed, so this run changes only the seed and its output must
  // differ.
  args43[1] = "43";
  EXPECT_NE(RunCli("battle", args43).out, first.out);
}

TEST(BattleCli, TextOutput) {
  CliRun run = RunCli(
      "battle", {"--seed", "7", "--trace", "--max-chronons", "20", Sample("gunner"), Sample("wanderer")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "Seed: 7");
  EXPECT_EQ(lines.back(), "Chronons: 20");
  // A trace line is the chronon, a 0 or 1 flag, then eight signed integers.
  const std::regex trace("(\\d+) ([01])( -?\\d+){8}");
  int traceLines = 0;
  for (std::size_t i = 1; i + 3 < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, trace)) << lines[i];
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i - 1) / 2 + 1) << lines[i];
    ++traceLines;
  }
  EXPECT_EQ(traceLines, 40);
  // An outcome row has the name and fate, then the chronon of death, damage, energy and shield,
  // tab separated. The order matches the robot objects in the Json test:
  // "talker\tBuggy\t1\t0\t120\t50" there has died 1, damage 0, energy 120, shield 50.
  const std::regex row(
      "[^\\t]+\\t(Alive|Buggy|Overloaded|Dead|killed by [^\\t]+)\\t\\d+\\t-?\\d+\\t-?\\d+\\t-?\\d+");
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 3], row)) << lines[lines.size() - 3];
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], row)) << lines[lines.size() - 2];
  EXPECT_EQ(lines[lines.size() - 3].substr(0, 7), "gunner\t");
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 9), "wanderer\t");
}

TEST(BattleCli, TheClockSeedIsPrintedAndReplays) {
  const std::vector<std::string> robots = {"--max-chronons", "200", "--trace", Sample("gunner"),
                                           Sample("jumper")};
  CliRun run = RunCli("battle", robots);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::smatch m;
  const std::string first = Lines(run.out).front();
  // With no --seed the CLI picks a seed itself and prints it on the first line. m[1] captures it,
  // possibly negative.
  ASSERT_TRUE(std::regex_match(first, m, std::regex("Seed: (-?\\d+)"))) << first;
  std::vector<std::string> replay = {"--seed", m[1]};
  replay.insert(replay.end(), robots.begin(), robots.end());
  // Putting the printed seed first with the same remaining options must reproduce the whole
  // output.
  EXPECT_EQ(RunCli("battle", replay).out, run.out);
}

TEST(BattleCli, PrintsAndErrorsInOrder) {
  const std::string path = WriteSource("talker", "5 print 6 print\n 0 pull\n");
  CliRun run = RunCli("battle", {"--seed", "1", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The lone robot dies in chronon 1, which ends the battle. Its prints and its error go to stdout
  // in the order they happened.
  EXPECT_EQ(run.out,
            "Seed: 1\n"
            "Robot talker prints 5\n"
            "Robot talker prints 6\n"
            "Robot talker error: Stack underflow at instruction 6.\n"
            "  at line 2 column 4: pull\n"
            "talker\tBuggy\t1\t0\t120\t50\n"
            "Chronons: 1\n");
  EXPECT_EQ(run.err, "");
}

TEST(BattleCli, KilledByNamesTheKiller) {
  const std::string duck = WriteSource("duck", kIdle);
  // gunner against an idle duck: the duck's row must name gunner as its killer, and the battle
  // must end in fewer than 10000 chronons.
  CliRun run = RunCli("battle", {"--seed", "3", Sample("gunner"), duck});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3].substr(0, 13), "gunner\tAlive\t");
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 22), "duck\tkilled by gunner\t");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines.back(), m, std::regex("Chronons: (\\d+)")));
  EXPECT_LT(std::stoi(m[1]), 10000);
}

TEST(BattleCli, TeammatesEndTheBattleAtOnce) {
  const std::string a = WriteSource("a", kIdle), b = WriteSource("b", kIdle), c = WriteSource("c", kIdle);
  // With both robots on team 4 no opponents remain, so the battle ends after its first chronon.
  CliRun together = RunCli("battle", {"--seed", "1", "--team", "0=4", "--team", "1=4", a, b});
  ASSERT_EQ(together.exitCode, 0) << together.err;
  EXPECT_NE(together.out.find("\nChronons: 1\n"), std::string::npos) << together.out;
  // A third robot without a team keeps the battle going to the limit.
  CliRun three =
      RunCli("battle", {"--seed", "1", "--max-chronons", "50", "--team", "0=4", "--team", "1=4", a, b, c});
  EXPECT_NE(three.out.find("\nChronons: 50\n"), std::string::npos) << three.out;
}

TEST(BattleCli, RobotFiles) {
  // A robot file with a laser: the robot keeps its own name and hardware.
  const std::string path = TempPath(kTempPrefix, "zapper.bot");
  {
    // DefaultHardware with lasers switched on. WriteHardware writes it between the HARDWARE and
    // END_HARDWARE markers.
    HARDWARE hw;
    DefaultHardware(hw);
    hw.lasers = true;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The header line carries the robot's name "Zap Zap", which is different from the file name
    // zapper.bot. It is followed by a line of five quoted strings.
    std::fprintf(f, "GTRX2 \"Zap Zap\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nHARDWARE ");
    WriteHardware(f, hw);
    // 20 laser' store, then idle: 20 0x79000039 store sync 4 jump
    std::fprintf(f,
                 " END_HARDWARE\nBYTECODE 6 20 2030043193 2013265962 2013265977 3 2013265955 END_BYTECODE\n"
                 "END_ROBOT\n");
    std::fclose(f);
  }
  CliRun run = RunCli("battle", {"--seed", "2", "--max-chronons", "3", path, WriteSource("duck", kIdle)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 120 energy, 20 for the laser, 2 back in each of three chronons.
  EXPECT_NE(run.out.find("\nZap Zap\tAlive\t0\t120\t106\t50\n"), std::string::npos) << run.out;
  std::remove(path.c_str());
}

// A robot that cannot be loaded exits with 1 and prints nothing on stdout. A missing file exits
// with 2, the same status as a wrong command line.
TEST(BattleCli, RefusedRobots) {
  const std::string broken = TempPath(kTempPrefix, "broken.bot");
  std::ofstream(broken, std::ios::binary) << "GTRX2 \"x\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nNONSENSE\n";
  CliRun run = RunCli("battle", {broken});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("error: Unexpected block NONSENSE found in file"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");

  const std::string bad = WriteSource("bad", "1 2\n  3 nowhere\n");
  run = RunCli("battle", {bad});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(bad + ":2:5: error: "), std::string::npos) << run.err;

  run = RunCli("battle", {"/nonexistent/robot.txt"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("error: cannot read /nonexistent/robot.txt"), std::string::npos) << run.err;
  std::remove(broken.c_str());
}

TEST(BattleCli, WrongCommandLines) {
  const std::string r = WriteSource("r", kIdle);
  // In order: no robot, seven robots, a seed that is not a number, a seed one past the 32-bit
  // maximum, zero chronons, slot 6, slot 1 with only one robot, and a team without "=" followed by
  // an unknown option. Every case must exit with 2, print the usage on stderr and print nothing on
  // stdout.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {r, r, r, r, r, r, r},
      {"--seed", "x", r},
      {"--seed", "2147483648", r},
      {"--max-chronons", "0", r},
      {"--team", "6=1", r},
      {"--team", "1=1", r},
      {"--team", "0", r},
      {"--frobnicate", r},
  };
  for (const auto& args : cases) {
    CliRun run = RunCli("battle", args);
    EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("Usage: gantrex-cli battle"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

TEST(BattleCli, Json) {
  // The words 5, print, 0 and pull are instructions 1 to 4, so the underflow is at instruction 4.
  const std::string talker = WriteSource("talker", "5 print 0 pull\n");
  CliRun run = RunCli("battle",
                      {"--seed", "11", "--json", "--trace", "--max-chronons", "2", talker, Sample("gunner")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string& j = run.out;
  EXPECT_EQ(j.front(), '{');
  EXPECT_NE(j.find("\"seed\": 11,"), std::string::npos) << j;
  // The talker dies in the first chronon, which ends the battle.
  EXPECT_NE(j.find("\"chronons\": 1,"), std::string::npos) << j;
  // A print event carries its chronon, slot, robot name, type and value, plus the exact text line
  // that the plain output prints.
  EXPECT_NE(j.find("{\"chronon\": 1, \"slot\": 0, \"robot\": \"talker\", \"type\": \"print\", \"value\": 5, "
                   "\"text\": \"Robot talker prints 5\"}"),
            std::string::npos)
      << j;
  EXPECT_NE(j.find("\"type\": \"error\", \"message\": \"Stack underflow\", \"instruction\": 4, "
                   "\"text\": \"Robot talker error: Stack underflow at instruction 4.\"}"),
            std::string::npos)
      << j;
  // killer is -1 here because the robot died of its own error, not by another robot.
  EXPECT_NE(j.find("{\"slot\": 0, \"name\": \"talker\", \"team\": 0, \"fate\": \"Buggy\", \"killer\": -1, "
                   "\"died\": 1, \"damage\": 0, \"energy\": 120, \"shield\": 50}"),
            std::string::npos)
      << j;
  // With --json the trace is an array of per-chronon arrays that start with the chronon and then
  // the slot.
  EXPECT_NE(j.find("\"trace\": [\n    [1, 0, "), std::string::npos) << j;
  EXPECT_EQ(j.find("Seed:"), std::string::npos);
  int depth = 0;
  // This is a rough well-formedness check: opening and closing braces and brackets must balance
  // over the whole output.
  for (char c : j) depth += c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
  EXPECT_EQ(depth, 0);
  CliRun plain = RunCli("battle", {"--seed", "11", "--json", "--max-chronons", "2", talker});
  // Without --trace the JSON has no trace key at all.
  EXPECT_EQ(plain.out.find("\"trace\""), std::string::npos);
}

// --events adds its lines and changes nothing else; each kind has its
// fields in the documented order; the JSON form holds the same events; the
// damage the events take away adds up to what each robot lost.
TEST(BattleCli, EventsExplainTheBattle) {
  const std::vector<std::string> robots = {Sample("gunner"),    Sample("wanderer"),
                                           Sample("laserbot"),  Sample("jumper"),
                                           Sample("minelayer"), WriteSource("talker", "5 print 0 pull\n")};
  std::vector<std::string> args = {"--seed", "5", "--trace", "--max-chronons", "400"};
  args.insert(args.end(), robots.begin(), robots.end());
  // The same battle without --events, kept as the reference that every non-event line must
  // reproduce.
  const CliRun plain = RunCli("battle", args);
  // --events is added after the robot paths, so options are also read after operands.
  args.push_back("--events");
  const CliRun text = RunCli("battle", args);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  std::string rest;
  std::vector<std::vector<std::string>> events;
  // One pattern per event kind. The fourth word chooses the pattern and the whole line must match
  // it, with "-" standing for a field the kind leaves empty.
  const std::map<std::string, std::regex> shapes = {
      {"launch", std::regex("event \\d+ launch [0-5] [a-z-]+( -?\\d+){4}")},
      {"hit", std::regex("event \\d+ hit [0-5] -?\\d [a-z-]+( -?\\d+){4}")},
      {"collision", std::regex("event \\d+ collision [0-5] (-1|[0-5])( -?\\d+){2}")},
      {"explosion", std::regex("event \\d+ explosion [0-5] [a-z-]+( -?\\d+){4}")},
      {"death",
       std::regex("event \\d+ death [0-5] (killed -?\\d [a-z-]+ -?\\d+ -?\\d+ -|wall -1 wall -?\\d+ -?\\d+ -|"
                  "error -1 - -?\\d+ -?\\d+ \\d+|energy -1 - -?\\d+ -?\\d+ -)")},
      {"signal", std::regex("event \\d+ signal [0-5] \\d+")}};
  for (const std::string& line : Lines(text.out)) {
    // A line that does not begin with "event " joins rest, which must equal the plain run byte for
    // byte.
    if (line.rfind("event ", 0) != 0) {
      rest += line + "\n";
      continue;
    }
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 4u) << line;
    auto shape = shapes.find(words[2]);
    ASSERT_NE(shape, shapes.end()) << line;
    EXPECT_TRUE(std::regex_match(line, shape->second)) << line;
    events.push_back(words);
  }
  EXPECT_EQ(rest, plain.out);
  // The talker's error line, then its death with the same instruction.
  const std::string error =
      "Robot talker error: Stack underflow at instruction 4.\n  at line 1 column 11: pull\nevent 1 death 5 "
      "error -1 - ";
  EXPECT_NE(text.out.find(error), std::string::npos) << text.out;

  std::vector<std::string> jsonArgs = args;
  jsonArgs.push_back("--json");
  const CliRun json = RunCli("battle", jsonArgs);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // ordered_json keeps the keys in file order, so the fields can be compared position by position
  // with the words of the text line.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(json.out);
  ASSERT_TRUE(j.contains("battle_events"));
  const auto& list = j["battle_events"];
  ASSERT_EQ(list.size(), events.size());
  std::map<int, long long> lost;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::vector<std::string> fromJson;
    for (const auto& [key, value] : e.items()) {
      // The place of an error is the text's "  at" line, not a field.
      if (key == "line" || key == "column" || key == "token") continue;
      // Strings are taken raw and other values are dumped. Spaces become dashes so that a
      // multi-word value matches its dash-joined word in the text.
      std::string v = value.is_string() ? value.get<std::string>() : value.dump();
      for (char& c : v)
        if (c == ' ') c = '-';
      fromJson.push_back(v);
    }
    // Drops the leading "event" word and every "-" placeholder, because the JSON omits empty
    // fields instead of writing them.
    std::vector<std::string> fromText(events[i].begin() + 1, events[i].end());
    fromText.erase(std::remove(fromText.begin(), fromText.end(), "-"), fromText.end());
    EXPECT_EQ(fromJson, fromText) << e.dump();
    // Adds up, per robot slot, the damage of every event that carries a damage field.
    if (e.contains("damage")) lost[e["robot"].get<int>()] += e["damage"].get<long long>();
  }
  // Every robot started with the default 120 damage capacity.
  ASSERT_EQ(j["robots"].size(), robots.size());
  for (const auto& robot : j["robots"])
    EXPECT_EQ(lost[robot["slot"].get<int>()], 120 - robot["damage"].get<long long>()) << robot.dump();
  // Without --events the JSON has no battle_events and is otherwise the same.
  nlohmann::ordered_json without = j;
  without.erase("battle_events");
  jsonArgs.erase(std::find(jsonArgs.begin(), jsonArgs.end(), "--events"));
  // Removing --events again must give the same JSON with only battle_events missing.
  EXPECT_EQ(nlohmann::ordered_json::parse(RunCli("battle", jsonArgs).out), without);
}

// After a robot's error line, where the failing word was written: the token
// as written, the column counting bytes; a robot file carries its source,
// but only a source that gives the file's code is trusted.
TEST(BattleCli, ARobotErrorNamesItsPlaceInTheSource) {
  struct Case {
    const char* name;
    std::string source;
    std::string error;  // the error line and the line after it
  };
  // Columns count bytes from 1. In "x: 1 0 /" the slash is at column 8, and the label and the
  // braced comment compile to nothing, so "1 0 /" is instructions 1 to 3. In "\t15 Laser' zap" the
  // tab is one byte, so "zap" is at column 12. The token is reported as written ("zap") and not as
  // what it expands to.
  const std::vector<Case> cases = {
      {"talker", "5 print\n  0 pull\n",
       "Robot talker error: Stack underflow at instruction 4.\n  at line 2 column 5: pull\n"},
      {"divider", "{ a comment }\nx: 1 0 /\r\nx jump\n",
       "Robot divider error: Division by zero at instruction 3.\n  at line 2 column 8: /\n"},
      {"beamer", "#!!define zap store\n\t15 Laser' zap\n",
       "Robot beamer error: Laser not equipped at instruction 3.\n  at line 2 column 12: zap\n"}};
  for (const Case& c : cases) {
    const std::string path = WriteSource(c.name, c.source);
    const CliRun run = RunCli("battle", {"--seed", "1", "--max-chronons", "3", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(c.error), std::string::npos) << c.name << "\n" << run.out;
    // The same robot as a robot file made from its source.
    const std::string bot = path.substr(0, path.size() - 4) + ".bot";
    // make compiles the source into a robot file. The error place must survive because the file
    // carries that source.
    const CliRun made = RunCli("make", {"--name", c.name, path, bot});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const CliRun fromFile = RunCli("battle", {"--seed", "1", "--max-chronons", "3", bot});
    EXPECT_NE(fromFile.out.find(c.error), std::string::npos) << c.name << "\n" << fromFile.out;
  }
  // A robot file whose source was changed after its code was made (the same
  // length, another number) gets its error line alone.
  const std::string path = WriteSource("stale", "1 0 /\n");
  const std::string bot = path.substr(0, path.size() - 4) + ".bot";
  ASSERT_EQ(RunCli("make", {"--name", "stale", path, bot}).exitCode, 0);
  std::string file;
  {
    std::ifstream in(bot, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    file = text.str();
  }
  // The source "1 0 /\n" is six bytes, so it is stored after "SOURCE_CODE 6 ".
  const std::size_t at = file.find("SOURCE_CODE 6 1 0 /");
  ASSERT_NE(at, std::string::npos) << file;
  // Overwrites the first byte of the stored source, so "1 0 /" becomes "2 0 /" with the length
  // unchanged and the compiled code untouched.
  file[at + std::string("SOURCE_CODE 6 ").size()] = '2';
  std::ofstream(bot, std::ios::binary) << file;
  const CliRun stale = RunCli("battle", {"--seed", "1", "--max-chronons", "3", bot});
  ASSERT_EQ(stale.exitCode, 0) << stale.err;
  EXPECT_NE(stale.out.find("Robot stale error: Division by zero at instruction 3.\n"), std::string::npos)
      << stale.out;
  // The division still fails in the stored code, but no "  at line" place is printed.
  EXPECT_EQ(stale.out.find("  at line"), std::string::npos) << stale.out;
}

// --profile adds its section after the outcome and changes nothing before
// it; the lines and the subroutines each add up to the instructions, and the
// JSON holds the same profile.
TEST(BattleCli, ProfileAddsUp) {
  const std::string slow = WriteSource("slow",
                                       "{ a path search that takes too long }\n"
                                       "loop: search call\n"
                                       "  sync loop jump\n"
                                       "search: 0\n"
                                       "step: 1 + dup 40 < step ifg\n"
                                       "  drop return\n");
  // gunner is slot 0 and slow is slot 1, the slot that --profile names.
  std::vector<std::string> args = {"--seed", "4", "--max-chronons", "50", Sample("gunner"), slow};
  const CliRun plain = RunCli("battle", args);
  args.insert(args.begin(), {"--profile", "1"});
  const CliRun run = RunCli("battle", args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The plain output must be an exact prefix, so the profile only adds lines after the outcome.
  ASSERT_EQ(run.out.compare(0, plain.out.size(), plain.out), 0) << run.out;
  const std::vector<std::string> lines = Lines(run.out.substr(plain.out.size()));
  ASSERT_GE(lines.size(), 6u) << run.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex("Profile of slow \\(slot 1\\): (\\d+) instructions")))
      << lines[0];
  const long long total = std::stoll(m[1]);
  EXPECT_GT(total, 0);
  EXPECT_EQ(lines[1], "line\tinstructions\tsource");
  std::size_t i = 2;
  long long byLines = 0, byRoutines = 0;
  std::vector<std::string> routines;
  for (; i < lines.size() && lines[i] != "subroutine\taddress\tinstructions"; ++i) {
    ASSERT_TRUE(std::regex_match(lines[i], m, std::regex("([2-6])\t(\\d+)\t.*"))) << lines[i];
    byLines += std::stoll(m[2]);
  }
  // Subroutine rows stop one short of the end, because the last line is the out-of-instructions
  // summary.
  for (++i; i + 1 < lines.size(); ++i) {
    ASSERT_TRUE(std::regex_match(lines[i], m, std::regex("(\\w+)\t(\\d+)\t(\\d+)"))) << lines[i];
    routines.push_back(m[1]);
    byRoutines += std::stoll(m[3]);
  }
  EXPECT_EQ(byLines, total);
  EXPECT_EQ(byRoutines, total);
  EXPECT_EQ(routines, (std::vector<std::string>{"loop", "search", "step"}));
  // 40 rounds of the search do not fit in a chronon of 30 instructions.
  ASSERT_TRUE(std::regex_match(lines.back(), m, std::regex("Out of instructions in (\\d+) chronons: 1-\\d+ .*")))
      << lines.back();
  EXPECT_NE(run.out.find("\n5\t"), std::string::npos);
  EXPECT_NE(run.out.find("\tstep: 1 + dup 40 < step ifg\n"), std::string::npos) << run.out;

  args.push_back("--json");
  const CliRun json = RunCli("battle", args);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::ordered_json p = nlohmann::ordered_json::parse(json.out)["profile"];
  EXPECT_EQ(p["slot"], 1);
  EXPECT_EQ(p["robot"], "slow");
  EXPECT_EQ(p["instructions"].get<long long>(), total);
  long long sum = 0;
  for (const auto& l : p["lines"]) sum += l["instructions"].get<long long>();
  EXPECT_EQ(sum, total);
  // m still holds the summary match from above, so the JSON must list one spent chronon per
  // chronon counted there.
  EXPECT_EQ(p["spent_chronons"].size(), std::stoul(m[1]));

  // Slots start at 0, so with two robots slot 2 is refused with exit status 2.
  const CliRun wrong = RunCli("battle", {"--profile", "2", Sample("gunner"), slow});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("error: --profile names slot 2, but there are only 2 robots"), std::string::npos)
      << wrong.err;
}

}  // namespace
