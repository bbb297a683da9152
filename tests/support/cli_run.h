#pragma once

// Running the built gantrex-cli as a separate process from a test, and the
// small file helpers that go with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"

// What one run of the tool left: its exit status (-1 when it did not exit
// normally) and everything it wrote to stdout and stderr.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `s` as one shell word in single quotes, whatever it contains.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A path in the test temporary directory that no other call and no other
// test process returns: `prefix`, the process id, a running count, `name`.
inline std::string TempPath(const std::string& prefix, const std::string& name) {
  static int counter = 0;
  return testing::TempDir() + prefix + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" +
         name;
}

// Runs gantrex-cli with `args` (the command name first) and `input` on its
// standard input (empty by default).
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "") {
  const std::string outPath = TempPath("gx_cli_run_", "out");
  const std::string errPath = TempPath("gx_cli_run_", "err");
  const std::string inPath = TempPath("gx_cli_run_", "in");
  {
    std::ofstream in(inPath, std::ios::binary);
    in << input;
  }
  std::string command = Quote(CliPath());
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >" + Quote(outPath) + " 2>" + Quote(errPath) + " <" + Quote(inPath);
  const int status = std::system(command.c_str());
  CliRun run;
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  std::remove(inPath.c_str());
  return run;
}

// Runs `gantrex-cli command args...`.
inline CliRun RunCli(const std::string& command, std::vector<std::string> args) {
  args.insert(args.begin(), command);
  return RunCli(args);
}
