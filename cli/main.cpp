/*
 * The gantrex-cli entry point guards the standard descriptors and lets a CLI11 App read only the
 * tool-level flags. It then hands the remaining arguments to the run function of a registered
 * command. Commands join the list through CliCommands during static initialisation, and Sorted
 * orders a copy of it for the help text by order, then by name. `help COMMAND` reuses the
 * command's own --help path, so each help text is kept in one place.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"
#include "core/version.h"

std::vector<CliCommand>& CliCommands() {
  // A function-local static is built on its first call, so registrars in other translation units
  // can append to it during static initialisation whatever their order.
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

// The tool's help: how to call it and every command with its summary.
class ToolHelp : public CLI::FormatterBase {
 public:
  std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override {
    std::string text =
        "gantrex-cli: the Gantrex robot tools for the terminal.\n"
        "\n"
        "Usage: gantrex-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
        "       gantrex-cli help COMMAND\n"
        "       gantrex-cli --help\n"
        "       gantrex-cli --version\n"
        "\n"
        "Commands:\n";
    for (const CliCommand& c : Sorted()) {
      // A synopsis of several forms continues "       gantrex-cli COMMAND ...",
      // lined up under "Usage: "; in this list each form stands as a command.
      std::string synopsis = c.synopsis;
      const std::string more = "\n       gantrex-cli ";
      // A synopsis "run FILE\n       gantrex-cli run --json FILE" is listed as "run FILE\n  run
      // --json FILE".
      for (std::size_t at; (at = synopsis.find(more)) != std::string::npos;)
        synopsis.replace(at, more.size(), "\n  ");
      text += "  " + synopsis + "\n      " + c.summary + "\n";
    }
    return text +
           "\n"
           "Exit status: 0 success, 1 the input was refused (its messages are on stderr),\n"
           "2 a file could not be read or the command line is wrong.\n";
  }
};

int UnknownCommand(const std::string& name) {
  std::fprintf(stderr, "error: unknown command '%s'; see gantrex-cli --help\n", name.c_str());
  return kExitUnreadable;
}

int PrintHelp(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  // The tool's own options stand before the command's word; everything from
  // that word on belongs to the command.
  CLI::App tool(std::string(), "gantrex-cli");
  tool.set_help_flag("-h,--help");
  bool version = false;
  tool.add_flag("--version", version);
  // prefix_command stops the tool's parsing at the first positional argument and leaves it, with
  // everything after it, in remaining().
  tool.prefix_command();
  tool.formatter(std::make_shared<ToolHelp>());
  // With no arguments, the help goes to standard error with exit status 2, as for a wrong command
  // line.
  if (argc < 2) {
    std::fputs(tool.help().c_str(), stderr);
    return kExitUnreadable;
  }
  try {
    tool.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return PrintHelp(tool.help());
  } catch (const CLI::ParseError&) {
    // Any tool-level parse failure, such as an unrecognised leading option, is reported as an
    // unknown command named by argv[1].
    return UnknownCommand(argv[1]);
  }
  if (version) {
    std::printf("gantrex-cli %s\n", kGantrexVersion);
    return StdoutWritten("the version") ? kExitOk : kExitUnreadable;
  }
  std::vector<std::string> args = tool.remaining();
  const std::string first = args.empty() ? std::string() : args[0];
  if (first == "help") {
    if (args.size() < 2) return PrintHelp(tool.help());
    const CliCommand* c = Find(args[1]);
    // The command prints its own help, as for `COMMAND --help`.
    return c != nullptr ? c->run({"--help"}) : UnknownCommand(args[1]);
  }
  const CliCommand* c = Find(first);
  if (c == nullptr) return UnknownCommand(first);
  return c->run(std::vector<std::string>(args.begin() + 1, args.end()));
}
