#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/version.h"

std::vector<CliCommand>& CliCommands() {
  static std::vector<CliCommand> commands;
  return commands;
}

namespace {

std::vector<CliCommand> Sorted() {
  std::vector<CliCommand> list = CliCommands();
  std::sort(list.begin(), list.end(), [](const CliCommand& a, const CliCommand& b) {
    return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
  });
  return list;
}

const CliCommand* Find(const std::string& name) {
  for (const CliCommand& c : CliCommands())
    if (name == c.name) return &c;
  return nullptr;
}

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "gantrex-cli: the Gantrex robot tools for the terminal.\n"
               "\n"
               "Usage: gantrex-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
               "       gantrex-cli help COMMAND\n"
               "       gantrex-cli --help\n"
               "       gantrex-cli --version\n"
               "\n"
               "Commands:\n");
  for (const CliCommand& c : Sorted()) std::fprintf(out, "  %s\n      %s\n", c.synopsis, c.summary);
  std::fprintf(out,
               "\n"
               "Exit status: 0 success, 1 the input was refused (its messages are on stderr),\n"
               "2 a file could not be read or the command line is wrong.\n");
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(stderr);
    return kExitUnreadable;
  }
  const std::string& first = args[0];
  if (first == "--version") {
    std::printf("gantrex-cli %s\n", kGantrexVersion);
    return StdoutWritten("the version") ? kExitOk : kExitUnreadable;
  }
  if (first == "--help" || first == "-h") {
    PrintUsage(stdout);
    return StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
  }
  if (first == "help") {
    if (args.size() < 2) {
      PrintUsage(stdout);
      return StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
    }
    const CliCommand* c = Find(args[1]);
    if (c == nullptr) {
      std::fprintf(stderr, "error: unknown command '%s'; see gantrex-cli --help\n", args[1].c_str());
      return kExitUnreadable;
    }
    std::printf("Usage: gantrex-cli %s\n\n%s", c->synopsis, c->help);
    return StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
  }
  const CliCommand* c = Find(first);
  if (c == nullptr) {
    std::fprintf(stderr, "error: unknown command '%s'; see gantrex-cli --help\n", first.c_str());
    return kExitUnreadable;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const std::string& a : rest) {
    if (a == "--help" || a == "-h") {
      std::printf("Usage: gantrex-cli %s\n\n%s", c->synopsis, c->help);
      return StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
    }
  }
  return c->run(rest);
}
