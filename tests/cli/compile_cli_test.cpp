// gantrex-cli compile, run as a separate process.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

const char kTempPrefix[] = "gx_compile_cli_";

std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = TempPath(kTempPrefix, name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(CompileCli, PrintsOneWordPerLine) {
  const std::string path = TestData("language/spinner.txt");
  CliRun run = RunCli({"compile", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ReadFile(TestData("language/spinner.words")));
  EXPECT_EQ(run.err, "");
}

TEST(CompileCli, CountPrintsOneLine) {
  CliRun run = RunCli({"compile", "--count", TestData("language/spinner.txt")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "18\n");
  // The option may follow the file; counting resolves no labels.
  const std::string path = WriteTemp("count.txt", "a b: nowhere");
  run = RunCli({"compile", path, "--count"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "3\n");
}

TEST(CompileCli, EmptySourceIsEnd) {
  CliRun run = RunCli({"compile", WriteTemp("empty.txt", "")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "2013265979\n");
}

TEST(CompileCli, RefusedSourcesGiveFileLineColumn) {
  struct Case {
    const char* file;
    const char* message;  // after "FILE:"
  } cases[] = {
      {"unknown_label_crlf.txt", "3:3: error: nowhere: Unknown token\n"},
      {"stray_brace_cr.txt", "3:3: error: Unexpected '}' found\n"},
      {"define_at_end.txt", "2:16: error: Unexpected end of source code found\n"},
      {"duplicate_label.txt", "2:2: error: Duplicate label found\n"},
      {"number_out_of_range.txt", "1:6: error: Number out of range\n"},
      {"nul_byte.txt", "2:2: error: a NUL character cannot stand in robot source text\n"},
  };
  for (const Case& c : cases) {
    const std::string path = TestData(std::string("language/") + c.file);
    CliRun run = RunCli({"compile", path});
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    EXPECT_EQ(run.err, path + ":" + c.message) << c.file;
  }
}

TEST(CompileCli, WarningDoesNotStopTheCompilation) {
  const std::string path = TestData("language/unterminated_comment.txt");
  CliRun run = RunCli({"compile", path});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "7\n2013265979\n");
  EXPECT_EQ(run.err, path + ":3:1: warning: End of code found in comment\n");
}

TEST(CompileCli, UnreadableFileOrBadCommandLineExitTwo) {
  const std::string missing = TempPath(kTempPrefix, "does_not_exist.txt");
  CliRun run = RunCli({"compile", missing});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: cannot read " + missing + ": No such file or directory\n");

  run = RunCli({"compile", testing::TempDir()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("error: cannot read"), std::string::npos) << run.err;

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"compile"}, {"compile", "--bogus", "x.txt"}, {"compile", "a.txt", "b.txt"}}) {
    run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << args.size();
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CompileCli, HelpDescribesTheCommand) {
  CliRun run = RunCli({"help", "compile"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: gantrex-cli compile [--count] FILE\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("FILE:LINE:COLUMN: error: TEXT"), std::string::npos);
  run = RunCli({"--help"});
  EXPECT_NE(run.out.find("compile [--count] FILE"), std::string::npos);
}

}  // namespace
