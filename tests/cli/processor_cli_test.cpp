// The processor through the command-line tool: one robot runs every
// arithmetic, logic, trigonometry and stack case of the unit tests in a row
// and must print exactly the values they expect, then fail as they expect.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/language/compiler.h"
#include "tests/battle/processor_cases.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ProcessorCli, BattlePrintsWhatTheUnitTestsExpect) {
  std::string source;
  std::vector<Word> expected;
  auto add = [&](const auto& family) {
    for (const ProgramCase& c : family) {
      if (*c.fault != '\0') continue;
      source += std::string(c.source) + " dropall\n";
      expected.insert(expected.end(), c.prints.begin(), c.prints.end());
    }
  };
  add(kArithmetic);
  add(kLogic);
  add(kTrigonometry);
  add(kStack);
  source += "5 0 /\n";
  std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), false);
  ASSERT_NE(block, nullptr);
  const UWord faultInstruction = block->length - 1;  // counted from 1: the word before END

  const std::string dir = testing::TempDir() + "gx_processor_cli_" + std::to_string(getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  const std::string program = dir + "/prog.txt", out = dir + "/out";
  {
    std::ofstream f(program);
    f << source;
  }
  const std::string command = "'" + CliPath() + "' battle --seed 1 '" + program + "' >'" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<std::string> lines = Lines(ReadFile(out));
  std::remove(program.c_str());
  std::remove(out.c_str());
  std::remove(dir.c_str());

  std::vector<std::string> want = {"Seed: 1"};
  for (Word v : expected) want.push_back("Robot prog prints " + std::to_string(v));
  want.push_back("Robot prog error: Division by zero at instruction " + std::to_string(faultInstruction) +
                 ".");
  // The division is the last line's third token.
  const long lastLine = static_cast<long>(std::count(source.begin(), source.end(), '\n'));
  want.push_back("  at line " + std::to_string(lastLine) + " column 5: /");
  ASSERT_GE(lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(want.size())), want);
  EXPECT_NE(lines[want.size()].find("prog\tBuggy"), std::string::npos) << lines[want.size()];
}

}  // namespace
