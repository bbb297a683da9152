// gantrex-cli ladder, run as a separate process: the same output for every
// number of workers and every sharding, battles that `battle --seed` fights
// again, and refusals of bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

// Builds the path of a compiled sample robot under the source tree's robots folder, so every test
// runs the same committed robot files.
std::string Bot(const std::string& name) { return SourceDir() + "/robots/" + name + ".bot"; }

// Takes args by value and appends more, so calls can be nested, as in With(With(settings, a), b),
// without changing the caller's vector.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Four robots, so a field size of 3 still leaves the ladder a choice of robots for each battle.
const std::vector<std::string> kField = {Bot("castor"), Bot("pollux"), Bot("hound"), Bot("mortar")};

TEST(LadderCli, TheSameForEveryNumberOfWorkersAndShards) {
  // Two settings: default size with text output, and a negative seed with size 3 and JSON output,
  // so both printers must be deterministic.
  for (const std::vector<std::string>& base :
       {std::vector<std::string>{"--seed", "3", "--battles", "12"},
        std::vector<std::string>{"--seed", "-9", "--battles", "20", "--size", "3", "--json"}}) {
    const std::vector<std::string> args = With(base, kField);
    const CliRun one = RunCli("ladder", With({"--jobs", "1"}, args));
    ASSERT_EQ(one.exitCode, 0) << one.err;
    for (const char* jobs : {"2", "3", "7"}) {
      const CliRun many = RunCli("ladder", With({"--jobs", jobs}, args));
      EXPECT_EQ(many.exitCode, 0);
      // The output must match the single-worker run byte for byte, not just in totals.
      EXPECT_EQ(many.out, one.out) << jobs << " jobs";
    }
    // Three machines, each its shard; the merge prints the whole.
    std::vector<std::string> parts;
    for (int i = 1; i <= 3; ++i) {
      parts.push_back(TempPath("gx_ladder_", "part" + std::to_string(i) + ".json"));
      const CliRun part = RunCli(
          "ladder", With({"--shard", std::to_string(i) + "/3", "--out", parts.back(), "--jobs", "1"}, args));
      ASSERT_EQ(part.exitCode, 0) << part.err;
      EXPECT_EQ(part.out, "");
    }
    // The first settings end with "12" and the second with "--json", so this picks the output
    // format the single-worker run used, and the merge must print in that same format to match it.
    const bool json = base.back() == "--json";
    const CliRun merged =
        RunCli("ladder", With(With({"--merge"}, {parts[2], parts[0], parts[1]}),
                              json ? std::vector<std::string>{"--json"} : std::vector<std::string>{}));
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, one.out);
    // A missing shard, a shard twice, a part of another ladder.
    const std::string other = TempPath("gx_ladder_", "other.json");
    // Same robots and shard layout but seed 4, so its part differs from the others only in
    // settings or seed and must be refused as foreign rather than as a duplicate.
    ASSERT_EQ(RunCli("ladder", {"--seed", "4", "--battles", "12", "--shard", "2/3", "--out", other, kField[0],
                                kField[1], kField[2], kField[3]})
                  .exitCode,
              0);
    struct Case {
      std::vector<std::string> parts;
      std::string err;
    };
    // Each case must fail with exit 1, a single error line and no output: shard 3 left out, shard
    // 2 repeated, a part of a different ladder (named against the first part given), and a robot
    // file passed where a part is expected.
    const Case cases[] = {
        {{parts[0], parts[1]}, "error: shard 3/3 is missing\n"},
        {{parts[0], parts[1], parts[1]}, "error: shard 2/3 is given twice\n"},
        {{parts[0], other},
         "error: " + other + " is a part of another ladder than " + parts[0] +
             " (other robots, settings or seed)\n"},
        {{Bot("castor")},
         "error: " + Bot("castor") +
             " is not a part of a ladder (gantrex-cli ladder --shard I/N --out FILE)\n"},
    };
    for (const Case& c : cases) {
      const CliRun run = RunCli("ladder", With({"--merge"}, c.parts));
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(LadderCli, EveryBattleIsAnOrdinaryBattle) {
  const CliRun run =
      RunCli("ladder", With({"--seed", "11", "--battles", "4", "--size", "3", "--json"}, kField));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  // Four battles of three robots each make 4 × 3 = 12 robot entries, which the battle total below
  // must add up to.
  ASSERT_EQ(j["battles"].size(), 4u);
  long long wins = 0, battles = 0;
  for (const auto& r : j["robots"]) {
    EXPECT_EQ(r["battles"].get<long long>(),
              r["wins"].get<long long>() + r["draws"].get<long long>() + r["losses"].get<long long>());
    // The confidence interval must bracket the win rate for every robot.
    EXPECT_LE(r["ci_low"].get<double>(), r["win_rate"].get<double>());
    EXPECT_GE(r["ci_high"].get<double>(), r["win_rate"].get<double>());
    wins += r["wins"].get<long long>();
    battles += r["battles"].get<long long>();
  }
  EXPECT_EQ(battles, 12);
  for (const auto& b : j["battles"]) {
    // The seed printed for each battle plus its robots must reproduce it in the battle command;
    // the chronon cap is given as 10000 so the replayed battle stops where the ladder's did.
    std::vector<std::string> args = {"--seed", std::to_string(b["seed"].get<long long>()), "--max-chronons",
                                     "10000"};
    for (const auto& f : b["robots"]) args.push_back(f.get<std::string>());
    // Four fixed arguments plus the three robots of a size-3 battle.
    ASSERT_EQ(args.size(), 7u);
    const CliRun battle = RunCli("battle", args);
    const std::string tail = "Chronons: " + std::to_string(b["chronons"].get<long long>()) + "\n";
    // The battle's text output ends with its chronon count, which must equal the one the ladder
    // recorded.
    EXPECT_EQ(battle.out.substr(battle.out.size() - tail.size()), tail) << battle.out;
    int alive = 0;
    std::string winner;
    // Counts lines holding a tab-separated Alive status; the winner is the text from the start of
    // that line up to the tab. For a first line rfind gives npos, and npos + 1 wraps to 0.
    for (std::size_t at = 0; (at = battle.out.find("\tAlive\t", at)) != std::string::npos; ++at) {
      ++alive;
      winner = battle.out.substr(battle.out.rfind('\n', at) + 1, at - battle.out.rfind('\n', at) - 1);
    }
    // A winner exists only when exactly one robot is alive; with none or several, the ladder must
    // record null.
    if (alive == 1)
      EXPECT_EQ(b["winner"], winner);
    else
      EXPECT_TRUE(b["winner"].is_null());
  }
}

// A robot that never wins: no wins of n, and the interval's top is the
// Wilson bound for it (0.27754 for n = 10).
TEST(LadderCli, WilsonIntervalOfNoWins) {
  const std::string dir = TempPath("gx_ladder_", "dir");
  mkdir(dir.c_str(), 0700);
  const std::string sitter = dir + "/sitter.txt";
  // The program only syncs and jumps back to its label, so it never attacks and must end with no
  // wins.
  std::ofstream(sitter) << "loop: sync loop jump\n";
  const CliRun run = RunCli("ladder", {"--seed", "2", "--battles", "10", "--max-chronons", "3000", "--json",
                                       sitter, Bot("mortar")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  // The robot without wins is expected second in the standings; the name check guards that
  // assumption.
  const auto& last = j["robots"][1];
  ASSERT_EQ(last["name"], "sitter");
  EXPECT_EQ(last["wins"], 0);
  EXPECT_EQ(last["ci_low"], 0.0);
  // With zero wins the Wilson top is z²/(n+z²); with z = 1.96 and n = 10 that is 3.8416 / 13.8416
  // ≈ 0.27754.
  EXPECT_NEAR(last["ci_high"].get<double>(), 0.27754, 1e-6);
}

TEST(LadderCli, BadInputIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string usage =
      "Usage: gantrex-cli ladder [--battles N] [--seed S] [--size K] [--max-chronons N] [--jobs J] [--json] "
      "[--shard I/N] [--out FILE] ROBOT...\n       gantrex-cli ladder --merge PART... [--json]\n";
  // Usage errors exit 2 with the usage text appended; an unreadable robot file also exits 2 but
  // prints only the error line.
  const Case cases[] = {
      {{Bot("castor")}, 2, "error: a ladder needs at least two robots\n" + usage},
      {{"--size", "3", Bot("castor"), Bot("pollux")},
       2,
       "error: --size 3 is larger than the field of 2 robots\n" + usage},
      {{"--shard", "0/2", "--out", "x", Bot("castor"), Bot("pollux")},
       2,
       "error: --shard needs I/N, a slice I from 1 to N\n" + usage},
      {{"--shard", "3/2", "--out", "x", Bot("castor"), Bot("pollux")},
       2,
       "error: --shard needs I/N, a slice I from 1 to N\n" + usage},
      {{"--shard", "1/2", Bot("castor"), Bot("pollux")},
       2,
       "error: --shard needs --out FILE for the partial result\n" + usage},
      {{"--size", "7", Bot("castor"), Bot("pollux")},
       2,
       "error: --size needs a number from 2 to 6\n" + usage},
      {{Bot("castor"), "/nonexistent/x.bot"},
       2,
       "error: cannot read /nonexistent/x.bot: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli("ladder", c.args);
    EXPECT_EQ(run.exitCode, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
    // Every refusal must leave standard output empty.
    EXPECT_EQ(run.out, "");
  }
}

// A robot's name may hold any byte: the JSON output and the partial results
// carry bytes that are not UTF-8 as U+FFFD (they made the ladder abort), the
// text shows control bytes as \xHH.
TEST(LadderCli, NamesThatAreNotUtf8) {
  const std::string bot = TempPath("gx_ladder_cli_", "odd.bot");
  // The name holds the byte 0xFF and an escape control byte; make must refuse the control byte
  // with exit 2.
  const CliRun made = RunCli("make", {"--name", "Odd\xff\x1b", SourceDir() + "/robots/src/castor.txt", bot});
  ASSERT_EQ(made.exitCode, 2) << made.err;  // a control byte is refused by make
  // With only the 0xFF byte left, make accepts the name.
  ASSERT_EQ(RunCli("make", {"--name", "Odd\xff", SourceDir() + "/robots/src/castor.txt", bot}).exitCode, 0);
  const std::vector<std::string> settings = {"--seed",         "5",  "--battles", "2",
                                             "--max-chronons", "40", "--jobs",    "1"};
  const CliRun json = RunCli("ladder", With(With(settings, {"--json", bot}), {Bot("pollux")}));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  bool found = false;
  // The bytes EF BF BD are the UTF-8 form of U+FFFD, which stands in for the 0xFF byte.
  for (const auto& r : j["robots"]) found = found || r["name"] == "Odd\xef\xbf\xbd";
  EXPECT_TRUE(found) << json.out;

  const std::string part = TempPath("gx_ladder_cli_", "part.json");
  const CliRun shard =
      RunCli("ladder", With(With(settings, {"--shard", "1/1", "--out", part, bot}), {Bot("pollux")}));
  ASSERT_EQ(shard.exitCode, 0) << shard.err;
  const CliRun merged = RunCli("ladder", {"--merge", part, "--json"});
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  // A 1/1 shard merged alone must print exactly the direct JSON output, so the partial file must
  // carry the replaced name too.
  EXPECT_EQ(merged.out, json.out);
  std::remove(part.c_str());
  std::remove(bot.c_str());
}

}  // namespace
