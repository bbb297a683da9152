// gantrex-cli compile, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

const char kTempPrefix[] = "gx_compile_cli_";

// Writes in binary mode so CR LF pairs and Latin-1 bytes reach the tool unchanged; the unnamed
// ofstream is flushed and closed at the end of the statement, before the path is returned and
// handed to RunCli.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = TempPath(kTempPrefix, name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The expected stdout is a stored .words file compared byte for byte, and clean source must leave
// stderr empty.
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
  // The option may follow the file.
  const std::string path = WriteTemp("count.txt", "a here: here jump");
  // "a here: here jump" gives 4: the words a, here and jump plus the closing word that even empty
  // source gets, while the label definition here: adds no word of its own.
  run = RunCli({"compile", path, "--count"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "4\n");
}

// --count refuses what compile refuses, with the same messages and status.
TEST(CompileCli, CountRefusesWhatCompileRefuses) {
  // Each refused file is run both ways and the --count stderr must equal plain compile's, so
  // counting has to pass through every check the compiler makes rather than counting tokens.
  for (const char* file : {"unknown_label_crlf.txt", "duplicate_label.txt", "number_out_of_range.txt",
                           "stray_brace_cr.txt", "nul_byte.txt"}) {
    const std::string path = TestData(std::string("language/") + file);
    const CliRun compiled = RunCli({"compile", path});
    const CliRun counted = RunCli({"compile", "--count", path});
    // A refused source exits 1, unlike command-line and read errors, which exit 2.
    EXPECT_EQ(counted.exitCode, 1) << file;
    EXPECT_EQ(counted.out, "") << file;
    EXPECT_EQ(counted.err, compiled.err) << file;
  }
}

TEST(CompileCli, ListingPlacesEveryWord) {
  // Labels, a define used before its line, a two-word register, several
  // words per line, a comment, CR LF and a Latin-1 label.
  const std::string path = WriteTemp("listing.txt",
                                     "{ spin }\r\n"
                                     "start: Aim 5 + aim' store\r\n"
                                     "  twice caf\xe9 jump # again\r\n"
                                     "caf\xe9: start jump\r\n"
                                     "#!!define twice 2\r\n");
  CliRun run = RunCli({"compile", "--listing", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "0\t2030043162\t2:8\tAim\n"
            "1\t2013265963\t2:8\tAim\n"
            "2\t5\t2:12\t5\n"
            "3\t2013265920\t2:14\t+\n"
            "4\t2030043162\t2:16\taim'\n"
            "5\t2013265962\t2:21\tstore\n"
            "6\t2\t3:3\ttwice\n"
            "7\t9\t3:9\tcaf\xe9\n"
            "8\t2013265955\t3:14\tjump\n"
            "9\t0\t4:7\tstart\n"
            "10\t2013265955\t4:13\tjump\n"
            "11\t2013265979\t6:1\t\n");
  // The listing's words are compile's words.
  std::string words;
  // Rebuilds compile's plain output from the listing by keeping the field between the first and
  // second tab of each line, so "2\t5\t2:12\t5\n" contributes "5\n".
  size_t lineStart = 0;
  while (lineStart < run.out.size()) {
    const size_t first = run.out.find('\t', lineStart) + 1;
    words += run.out.substr(first, run.out.find('\t', first) - first) + "\n";
    // Every listing line ends in '\n', so after the last line lineStart equals the size and the
    // loop stops.
    lineStart = run.out.find('\n', lineStart) + 1;
  }
  EXPECT_EQ(words, RunCli({"compile", path}).out);

  // A refused source lists nothing and says why, as compile does.
  const std::string refused = TestData("language/unknown_label_crlf.txt");
  run = RunCli({"compile", "--listing", refused});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, RunCli({"compile", refused}).err);
  // One of the two.
  run = RunCli({"compile", "--listing", "--count", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
}

TEST(CompileCli, EmptySourceIsEnd) {
  CliRun run = RunCli({"compile", WriteTemp("empty.txt", "")});
  EXPECT_EQ(run.exitCode, 0);
  // Empty source compiles to one word, the same value that closes the listing above.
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
    // stderr is exactly the path, a colon, then LINE:COLUMN, the severity and the text; stdout
    // stays empty.
    EXPECT_EQ(run.err, path + ":" + c.message) << c.file;
  }
}

TEST(CompileCli, WarningDoesNotStopTheCompilation) {
  const std::string path = TestData("language/unterminated_comment.txt");
  CliRun run = RunCli({"compile", path});
  EXPECT_EQ(run.exitCode, 0);
  // A warning keeps exit status 0 and the words, here 7 and the closing word; the warning names
  // where the source ended, 3:1.
  EXPECT_EQ(run.out, "7\n2013265979\n");
  EXPECT_EQ(run.err, path + ":3:1: warning: End of code found in comment\n");
}

// Lint warnings go to stderr after a successful compilation and change
// neither the words nor the exit status.
TEST(CompileCli, LintWarningsOnStderr) {
  // Three lint findings: a label named like the register s at 1:1, aim store at 1:6, and the 7
  // after jump at 2:8, which no label marks.
  const std::string path = WriteTemp("lint.txt", "s: 5 aim store\r\ns jump 7\r\n");
  CliRun run = RunCli({"compile", path});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            path +
                ":1:1: warning: label s is named like the register s: every use of s means the register "
                "s, not this label. Rename the label.\n" +
                path +
                ":1:6: warning: aim store stores into the address that aim holds. To store into aim, "
                "write aim' store (or aim' recall store if aim holds an address on purpose).\n" +
                path +
                ":2:8: warning: this code is never run: it follows jump, which never goes on to the "
                "next word, and no label marks it. Put a label before it, or remove it.\n");
  // The lint-free source gives the same words, so the warnings changed nothing in the code: aim
  // store already compiles as aim' recall store, and s names the register in both.
  EXPECT_EQ(run.out, RunCli({"compile", WriteTemp("lint_fixed.txt", "t: 5 aim' recall store s jump 7")}).out);
  run = RunCli({"compile", "--count", path});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "8\n");
  // --count also writes the lint warnings on stderr, checked here by the 2:8 position alone.
  EXPECT_NE(run.err.find(":2:8: warning: "), std::string::npos);
}

// make writes the same warnings as compile and writes the robot all the same.
TEST(CompileCli, MakeWritesTheLintWarningsToo) {
  const std::string path = WriteTemp("lint_make.txt", "s: 5 aim store\r\ns jump 7\r\n");
  const std::string bot = TempPath(kTempPrefix, "lint_make.bot");
  const CliRun compile = RunCli({"compile", path});
  const CliRun make = RunCli({"make", "--name", "Linty", path, bot});
  EXPECT_EQ(make.exitCode, 0) << make.err;
  EXPECT_FALSE(compile.err.empty());
  // make must repeat compile's warnings exactly while still exiting 0 and writing nothing on
  // stdout.
  EXPECT_EQ(make.err, compile.err);
  EXPECT_EQ(make.out, "");
  // info exiting 0 shows that the file make wrote despite the warnings loads as a robot.
  EXPECT_EQ(RunCli({"info", bot}).exitCode, 0);
  std::remove(bot.c_str());
}

TEST(CompileCli, UnreadableFileOrBadCommandLineExitTwo) {
  const std::string missing = TempPath(kTempPrefix, "does_not_exist.txt");
  CliRun run = RunCli({"compile", missing});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // The message ends with the system's error text for the failed open.
  EXPECT_EQ(run.err, "error: cannot read " + missing + ": No such file or directory\n");

  run = RunCli({"compile", testing::TempDir()});
  EXPECT_EQ(run.exitCode, 2);
  // Only the prefix is checked for a directory, since the text after it comes from the system.
  EXPECT_NE(run.err.find("error: cannot read"), std::string::npos) << run.err;

  // No file, an unknown option and two files are each a command-line error.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"compile"}, {"compile", "--bogus", "x.txt"}, {"compile", "a.txt", "b.txt"}}) {
    run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << args.size();
    // rfind with start 0 returns 0 only when stderr begins with "error: ".
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CompileCli, HelpDescribesTheCommand) {
  CliRun run = RunCli({"help", "compile"});
  EXPECT_EQ(run.exitCode, 0);
  // The usage line must open the help text, and the help must name the FILE:LINE:COLUMN error form
  // and the --listing option.
  EXPECT_EQ(run.out.rfind("Usage: gantrex-cli compile [--count | --listing] FILE\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("FILE:LINE:COLUMN: error: TEXT"), std::string::npos);
  EXPECT_NE(run.out.find("--listing"), std::string::npos);
  run = RunCli({"--help"});
  // The general help lists the compile synopsis too.
  EXPECT_NE(run.out.find("compile [--count | --listing] FILE"), std::string::npos);
}

}  // namespace
