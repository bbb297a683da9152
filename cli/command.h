// gantrex-cli commands register themselves here: each command lives in its
// own cmd_*.cpp file with a static CommandRegistrar, and main() dispatches.
// run() reads its arguments with a CommandLine (cli/command_line.h), which
// also answers --help and -h: `help COMMAND` runs `COMMAND --help`.
#pragma once

#include <string>
#include <vector>

struct CliCommand {
  const char* name;                                  // "compile"
  const char* synopsis;                              // "compile [--count] FILE"
  const char* summary;                               // one line for --help
  int (*run)(const std::vector<std::string>& args);  // args after the name
  int order;                                         // position in the --help list
};

std::vector<CliCommand>& CliCommands();

struct CommandRegistrar {
  explicit CommandRegistrar(const CliCommand& command) { CliCommands().push_back(command); }
};

// Exit codes shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;     // the input was read but refused (compile error, bad robot file...)
constexpr int kExitUnreadable = 2;  // a file could not be read, or the command line is wrong
