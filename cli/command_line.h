// A command's command line, read with CLI11.
//
// Options are --NAME VALUE or --NAME=VALUE (the value is the next argument
// whatever it looks like, so `--seed -5` and `--name -x` work; an option
// given twice keeps its last value unless it is declared repeatable), flags
// are --NAME, operands are the other arguments in order. -h or --help prints
// the command's help text. Every mistake is reported in the command's own
// words:
//   error: PROBLEM
//   Usage: gantrex-cli SYNOPSIS
// on standard error, with exit status 2. An argument that begins with '-'
// and is not an option (also "--", which ends nothing here) is
// "unknown option 'ARG'".
#pragma once

#include <CLI/CLI.hpp>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CommandLine {
 public:
  // name: the command's word; synopsis and help: its usage line (without
  // "gantrex-cli ") and its help text, as `help COMMAND` shows them.
  CommandLine(const char* name, const char* synopsis, const char* help);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // --NAME VALUE into `into`; `missing` is the problem when no value follows.
  void Text(const std::string& name, std::string& into, const std::string& missing);
  // --NAME VALUE, repeatable: every value in the order given.
  void Texts(const std::string& name, std::vector<std::string>& into, const std::string& missing);
  // --NAME N, a whole decimal number from low to high (ParseNumber). `bad`
  // gives the problem for a value that is not one (VALUE as given); `missing`
  // the problem when no value follows.
  void Number(const std::string& name, long long low, long long high, long long& into,
              const std::string& missing, std::function<std::string(const std::string& value)> bad);
  // The same, with one problem for both.
  void Number(const std::string& name, long long low, long long high, long long& into,
              const std::string& problem);
  // --NAME, no value.
  void Flag(const std::string& name, bool& into);
  // The arguments that are not options, in order.
  void Operands(std::vector<std::string>& into);

  // Reads the arguments that follow the command's word. True: the options
  // and operands are set and the command runs. False: the command ends with
  // `status`, because the help text was printed (0, or 2 when standard output
  // failed) or the command line is wrong (2, the problem printed).
  bool Parse(const std::vector<std::string>& args, int& status);

  // Whether the option was given.
  bool Given(const std::string& name) const;

  // Prints the problem and the usage line on standard error; returns 2.
  int Usage(const std::string& problem) const;

 private:
  struct NumberCheck {
    std::string name;
    long long low, high;
    long long* into;
    std::string given;
    std::function<std::string(const std::string&)> bad;
  };

  CLI::App app_;
  std::string synopsis_;
  std::vector<std::string> valueOptions_;                     // names that take the next argument
  std::vector<std::pair<std::string, std::string>> missing_;  // option name, problem
  std::deque<NumberCheck> numbers_;                           // CLI11 keeps pointers to their `given`
  std::vector<std::string>* operands_ = nullptr;
};
