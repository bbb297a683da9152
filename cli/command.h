// gantrex-cli commands register themselves here: each command lives in its
// own cmd_*.cpp file with a static CommandRegistrar, and main() dispatches.
#pragma once

#include <string>
#include <vector>

struct CliCommand {
  const char* name;                                  // "compile"
  const char* synopsis;                              // "compile [--count] FILE"
  const char* summary;                               // one line for --help
  const char* help;                                  // the full text for `help COMMAND`
  int (*run)(const std::vector<std::string>& args);  // args after the name
  int order;                                         // position in the --help list
  // Whether run() itself answers --help and -h (a command that reads its
  // command line with CommandLine); otherwise main() prints `help`.
  bool ownHelp = false;
};

std::vector<CliCommand>& CliCommands();

struct CommandRegistrar {
  explicit CommandRegistrar(const CliCommand& command) { CliCommands().push_back(command); }
};

// Exit codes shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;     // the input was read but refused (compile error, bad robot file...)
constexpr int kExitUnreadable = 2;  // a file could not be read, or the command line is wrong
