/*
 * Wraps a CLI11 App so that each command declares its options into its own variables and then
 * calls Parse once. Text, Texts, Number, Flag and Operands register options and fill side tables
 * that Parse reads: valueOptions_ for options that take the next argument, missing_ for the
 * message used when that value is absent, and numbers_ for values checked after CLI11 has
 * finished. Every failure goes through Usage, so all declarations must come before Parse.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <utility>

#include "cli/command.h"
#include "cli/input.h"
#include "cli/output.h"

namespace {

// The help text as the command states it: its usage line, then its text.
class HelpText : public CLI::FormatterBase {
 public:
  HelpText(std::string synopsis, std::string help) : synopsis_(std::move(synopsis)), help_(std::move(help)) {}
  std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override {
    return "Usage: gantrex-cli " + synopsis_ + "\n\n" + help_;
  }

 private:
  std::string synopsis_;
  std::string help_;
};

bool StartsWith(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

}  // namespace

CommandLine::CommandLine(const char* name, const char* synopsis, const char* help)
    : app_(std::string(), name), synopsis_(synopsis) {
  app_.set_help_flag("-h,--help");
  // Unrecognised arguments go into remaining() instead of throwing, so Parse can report them in
  // the command's own unknown-option wording.
  app_.allow_extras(true);
  app_.formatter(std::make_shared<HelpText>(synopsis, help));
}

void CommandLine::Text(const std::string& name, std::string& into, const std::string& missing) {
  app_.add_option(name, into)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  valueOptions_.push_back(name);
  missing_.emplace_back(name, missing);
}

void CommandLine::Texts(const std::string& name, std::vector<std::string>& into, const std::string& missing) {
  app_.add_option(name, into)
      ->allow_extra_args(false)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  valueOptions_.push_back(name);
  missing_.emplace_back(name, missing);
}

void CommandLine::Number(const std::string& name, long long low, long long high, long long& into,
                         const std::string& missing, std::function<std::string(const std::string&)> bad) {
  // numbers_ is a deque, so pushing a later check leaves the earlier `given` strings at the
  // addresses CLI11 holds; the raw text is checked against low and high only in Parse.
  numbers_.push_back({name, low, high, &into, std::string(), std::move(bad)});
  app_.add_option(name, numbers_.back().given)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  valueOptions_.push_back(name);
  missing_.emplace_back(name, missing);
}

void CommandLine::Number(const std::string& name, long long low, long long high, long long& into,
                         const std::string& problem) {
  Number(name, low, high, into, problem, [problem](const std::string&) { return problem; });
}

void CommandLine::Flag(const std::string& name, bool& into) { app_.add_flag(name, into); }

void CommandLine::Operands(std::vector<std::string>& into) {
  app_.add_option("OPERAND", into);
  operands_ = &into;
}

bool CommandLine::Given(const std::string& name) const { return app_.count(name) > 0; }

int CommandLine::Usage(const std::string& problem) const {
  std::fprintf(stderr, "%sUsage: gantrex-cli %s\n", ErrorLine(problem).c_str(), synopsis_.c_str());
  return kExitUnreadable;
}

bool CommandLine::Parse(const std::vector<std::string>& args, int& status) {
  auto takesValue = [this](const std::string& arg) {
    for (const std::string& name : valueOptions_)
      if (arg == name) return true;
    return false;
  };
  // "--" ends the options in CLI11; here it is an option nobody knows.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (takesValue(args[i])) {
      ++i;
    } else if (args[i] == "--") {
      status = Usage("unknown option '--'");
      return false;
    }
  }
  // CLI11's vector overload of parse consumes arguments from the back, so they are handed over
  // reversed.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app_.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app_.help().c_str(), stdout);
    status = StdoutWritten("the help text") ? kExitOk : kExitUnreadable;
    return false;
  } catch (const CLI::ArgumentMismatch& e) {
    // An option at the end of the line, without its value.
    for (const auto& m : missing_) {
      // The option name followed by a colon at the start of CLI11's message picks the command's
      // wording for that option.
      if (StartsWith(e.what(), m.first + ":")) {
        status = Usage(m.second);
        return false;
      }
    }
    status = Usage(e.what());
    return false;
  } catch (const CLI::ParseError& e) {
    status = Usage(e.what());
    return false;
  }
  // The first argument that looks like an option and is none.
  std::vector<std::string> unknown = app_.remaining();
  if (operands_ != nullptr)
    for (const std::string& operand : *operands_)
      if (operand.size() > 1 && operand[0] == '-') unknown.push_back(operand);
  std::size_t first = args.size();
  // The earliest unknown argument on the line is reported: with args {"a", "-z", "--q"} both are
  // unknown, first ends at 1, and the problem is "unknown option '-z'". A lone "-" stays an
  // operand.
  for (const std::string& u : unknown)
    for (std::size_t i = 0; i < first; ++i)
      if (args[i] == u) first = i;
  if (first < args.size()) {
    status = Usage("unknown option '" + args[first] + "'");
    return false;
  }
  // Numbers are checked only once the line is otherwise valid, so an unknown option is reported
  // before a bad number.
  for (const NumberCheck& n : numbers_) {
    if (!Given(n.name)) continue;
    if (!ParseNumber(n.given, n.low, n.high, *n.into)) {
      status = Usage(n.bad(n.given));
      return false;
    }
  }
  status = kExitOk;
  return true;
}
