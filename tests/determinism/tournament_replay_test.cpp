// A Complete tournament with a fixed seed writes the same report twice, apart
// from the lines that tell when it finished and how long it took.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/determinism/battle_trace.h"
#include "tests/support/recording_sink.h"

namespace determinism {
namespace {

// Wraps a text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen): it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// The report with its time lines masked: the finishing date, and the seconds
// and the rate of the totals line (its chronon count stays).
std::vector<std::string> WithoutTimes(const std::string& report) {
  // Static, so each pattern is compiled once. The trailing .* carries the mask to the end of the
  // line; text before "simulated in" stays.
  static const std::regex finished("Tournament finished on .*");
  static const std::regex totals("simulated in .* seconds \\(.* chronons/sec\\)");
  std::vector<std::string> lines;
  for (std::string line : Lines(report)) {
    line = std::regex_replace(line, finished, "Tournament finished on TIME");
    line = std::regex_replace(line, totals, "simulated in TIME");
    lines.push_back(line);
  }
  return lines;
}

TEST(Determinism, CompleteTournamentWithSeedGivesTheSameReport) {
  RecordingSink sink;
  std::vector<std::string> sources;
  // If the directory cannot be opened, the list stays empty and the size assertion below fails.
  const std::string dir = SourceDir() + "/robots/src";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        sources.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  // readdir returns names in no fixed order, so sorting picks the same robots, in the same order,
  // on every run.
  std::sort(sources.begin(), sources.end());
  std::vector<Fighter> fighters;
  // At most seven samples plus the arsenal robot, so the assertion below needs six samples at
  // least.
  for (std::size_t i = 0; i < sources.size() && fighters.size() < 7; ++i)
    fighters.push_back(SampleFighter(sources[i]));
  fighters.push_back({TestData("determinism/arsenal.txt"), FullArsenal()});
  ASSERT_GE(fighters.size(), 7u) << "too few sample robots in robots/src";
  const std::vector<std::string> files = WriteRobotFiles(fighters);

  std::vector<std::string> reports;
  for (int run = 0; run < 2; ++run) {
    // Both runs write this path; the first report is read before the second run replaces it.
    const std::string report = TempDir() + "/report.txt";
    std::string command = Quote(CliPath()) +
                          " tournament --type complete --seed 42 --solo 2 --group 1 --rounds 1 --wc-solo 1 "
                          "--wc-group 2 --report " +
                          Quote(report);
    for (const std::string& f : files) command += " " + Quote(f);
    // Output is discarded and standard input is closed, so the command cannot wait for input.
    command += " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    // -1 means no shell could be started; WIFEXITED rules out a death by signal.
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    reports.push_back(ReadText(report));
    ASSERT_FALSE(reports.back().empty());
  }
  // The finishing line must be present, otherwise its mask would hide nothing.
  EXPECT_NE(reports[0].find("Tournament finished on"), std::string::npos) << reports[0];
  EXPECT_EQ(FirstDifference(WithoutTimes(reports[0]), WithoutTimes(reports[1])), "") << reports[0];
}

}  // namespace
}  // namespace determinism
