// gantrex-cli compile [--count | --listing] FILE: compiles robot source text
// and prints the bytecode, one decimal word per line, its count, or a listing
// that places every word in the source.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/documents/robot.h"
#include "core/language/compiler.h"
#include "core/language/lint.h"

namespace {

// The help that CommandLine shows for `compile`. It describes the three output forms and the exit
// statuses RunCompile returns, so changes to those have to be repeated here.
const char kHelp[] =
    "Compiles FILE, a robot's source text, with the game's compiler. FILE may\n"
    "also be a robot file (its name ends in .bot): its source text is compiled,\n"
    "and lines and columns count within that text.\n"
    "\n"
    "On success the compiled program is written to standard output, one word\n"
    "per line as a signed decimal number; the last word is always END\n"
    "(2013265979). Exit status 0.\n"
    "\n"
    "Options:\n"
    "  --count    print only one line: the number of words the source produces,\n"
    "             without the final END. A source that compile refuses is\n"
    "             refused the same way, with its messages and exit status 1.\n"
    "  --listing  print one line per word, END included, with four fields\n"
    "             separated by tabs: the address (from 0), the word as a signed\n"
    "             decimal number, LINE:COLUMN of the source token it came from\n"
    "             (counted from 1, as in the messages), and that token as\n"
    "             written. Both words of a register's value form (aim: the\n"
    "             register, then recall) name the same token; the words of a\n"
    "             #!!define name where it is used; labels and comments give no\n"
    "             words. END has no token: its field is empty and it stands at\n"
    "             the end of the text.\n"
    "\n"
    "When the source is refused, every compiler message is written to standard\n"
    "error as\n"
    "  FILE:LINE:COLUMN: error: TEXT\n"
    "with lines and columns counted from 1 (a line ends at LF, CR or CR LF), and\n"
    "the exit status is 1. A warning (a source ending inside a { comment }) is\n"
    "written as FILE:LINE:COLUMN: warning: TEXT at the end of the text and does\n"
    "not stop the compilation. Other failures are written as \"error: TEXT\".\n"
    "\n"
    "A source that compiles may still draw lint warnings, written to standard\n"
    "error as FILE:LINE:COLUMN: warning: TEXT, each saying how to fix it. They\n"
    "never change the words or the exit status. They flag a label or #!!define\n"
    "named like a register or operator (or a label named like a define), a\n"
    "#!!define name that can never be used as written (capitals, a leading\n"
    "digit, a colon, ';' or ','), a register's value directly before store or\n"
    "recall (aim store, where aim' store was probably meant), and code after\n"
    "jump, return, ifeg or rti that no label marks.\n"
    "\n"
    "A file that cannot be read (missing, a folder, no permission), a failed\n"
    "write to standard output, or a wrong command line gives a message on\n"
    "standard error and exit status 2. A robot file that is malformed or holds\n"
    "no source gives the robot file reader's message (error: TEXT) and exit\n"
    "status 1, and so does a file larger than 16777216 bytes (16 MiB), which is\n"
    "refused before it is read.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli compile spinner.txt\n"
    "  gantrex-cli compile --count spinner.txt\n"
    "  gantrex-cli compile --listing spinner.txt\n";

// Keeps the first error the robot file reader reports.
class FirstError : public MessageSink {
 public:
  // Installs itself as the message sink for as long as it lives and puts the previous sink back
  // when destroyed. It must therefore wrap, on the stack, exactly the load whose errors it should
  // catch.
  FirstError() { previous_ = SetMessageSink(this); }
  ~FirstError() override { SetMessageSink(previous_); }
  // Copying is deleted because two copies would both restore previous_, and the second restore
  // would put back the wrong sink.
  FirstError(const FirstError&) = delete;
  FirstError& operator=(const FirstError&) = delete;
  void Error(const std::string& text) override {
    // Only the first error is kept; any later ones are dropped.
    if (first.empty()) first = text;
  }
  std::string first;

 private:
  MessageSink* previous_ = nullptr;
};

// Reads the robot source text to compile from `path`; false with a message in
// `error` and the exit status in `status` when it cannot. A plain text file
// is the source as it stands. A robot file (.bot) gives the source it holds;
// when it is malformed or holds no source, `error` is the robot file
// reader's message.
bool ReadSourceForCompile(const std::string& path, std::string& source, std::string& error, int& status) {
  if (IsRobotFileName(path)) {
    // The status is chosen before loading: a file that cannot be opened gives 2, and any other
    // load failure is a refused robot, giving 1.
    status = CanOpen(path) ? kExitFailure : kExitUnreadable;
    // Constructed before Load, so that it receives the errors Load reports; it is removed when
    // this branch returns.
    FirstError reader;
    Robot robot;
    if (!robot.Load(path.c_str())) {
      error = reader.first;
      return false;
    }
    if (robot.GetSource() == nullptr) {
      // A file that loads but has no source is a refused robot, giving 1 even though it could be
      // opened.
      status = kExitFailure;
      error = "the robot file " + path + " holds no source text";
      return false;
    }
    // Copied by length rather than up to a NUL, so any NUL byte in the source survives, for
    // RunCompile to find and refuse.
    source.assign(robot.GetSource(), robot.GetSourceLength());
    return true;
  }
  // The size limit applies before the file is read. ExitStatusOf maps each ReadResult to its exit
  // status, so the status is set even when the read succeeds.
  const ReadResult read = ReadInputFile(path, kMaxSourceBytes, "a robot source", source, error);
  status = ExitStatusOf(read);
  return read == ReadResult::kRead;
}

// One line per word: address, word, LINE:COLUMN, token, separated by tabs.
std::string Listing(const SourceMap& map) {
  std::string out;
  // Size counts every word, END included. At must give a place for each of them, since it is
  // dereferenced without a check. END's place has an empty token, so its last field is empty.
  for (Word address = 0; address < map.Size(); ++address) {
    const SourceLocation& at = *map.At(address);
    out += std::to_string(address) + '\t' + std::to_string(map.Words()[static_cast<std::size_t>(address)]) +
           '\t' + std::to_string(at.line) + ':' + std::to_string(at.column) + '\t' + at.token + '\n';
  }
  return out;
}

const char kSynopsis[] = "compile [--count | --listing] FILE";

int RunCompile(const std::vector<std::string>& args) {
  CommandLine line("compile", kSynopsis, kHelp);
  bool countOnly = false;
  bool listing = false;
  std::vector<std::string> files;
  line.Flag("--count", countOnly);
  line.Flag("--listing", listing);
  line.Operands(files);
  if (int status = kExitOk; !line.Parse(args, status)) return status;
  // Usage prints the problem with the usage and returns the exit status, so each refusal returns
  // directly.
  if (files.size() > 1) return line.Usage("only one FILE can be compiled at a time");
  if (files.empty()) return line.Usage("no FILE given");
  // Both flags are read only after Parse, so this check cannot be made while the flags are being
  // declared.
  if (countOnly && listing) return line.Usage("--count and --listing cannot be used together");
  const std::string& path = files[0];

  std::string source;
  std::string error;
  int status = kExitOk;
  if (!ReadSourceForCompile(path, source, error, status)) {
    std::fputs(ErrorLine(error).c_str(), stderr);
    return status;
  }

  TerminalSink sink;
  // The sink is given the path and the whole source before compiling, so that its messages can
  // place errors in this file.
  sink.SetSource(path, source);
  // The compiler reads text up to a NUL character; a source holding one would
  // be compiled only in part.
  const std::size_t nul = source.find('\0');
  if (nul != std::string::npos) {
    const LineColumn at = LineColumnOf(source, static_cast<unsigned long>(nul));
    std::fprintf(stderr, "%s:%lu:%lu: error: a NUL character cannot stand in robot source text\n",
                 VisibleText(path).c_str(), at.line, at.column);
    return kExitFailure;
  }

  // --count compiles in full, so that it refuses what compile refuses.
  SourceMap map;
  // Only --listing builds the source map, and map stays empty otherwise. --count takes the same
  // full compile as the plain form, so it refuses exactly the same sources.
  std::unique_ptr<CodeBlock> block =
      listing ? CompileRobot(source.c_str(), map) : CompileRobot(source.c_str(), false);
  // A refused source returns 1 here, with no further output from this function.
  if (block == nullptr) return kExitFailure;
  // Lint runs only on a source that compiled. Its warnings go to standard error and never change
  // the words printed or the exit status.
  for (const LintWarning& w : LintRobot(source.c_str()))
    std::fprintf(stderr, "%s:%d:%d: warning: %s\n", path.c_str(), static_cast<int>(w.at.line),
                 static_cast<int>(w.at.column), w.text.c_str());

  std::string out;
  if (countOnly) {
    // The final END word is left out of the count. For example, a source that compiles to three
    // words gives a block of four and prints 3.
    out = std::to_string(block->code.size() - 1) + "\n";
  } else if (listing) {
    out = Listing(map);
  } else {
    // The reservation only estimates a signed decimal and its newline per word; the string still
    // grows if a line is longer.
    out.reserve(block->code.size() * 11);
    for (Word w : block->code) {
      out += std::to_string(w);
      out += '\n';
    }
  }
  // Written in one call. StdoutWritten then checks that it reached standard output, and a failure
  // gives status 2.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return StdoutWritten("the compiled words") ? kExitOk : kExitUnreadable;
}

// Registers `compile` with its synopsis, one-line summary and RunCompile as a static object, as
// `battle` is registered.
const CommandRegistrar kRegistrar({"compile", kSynopsis,
                                   "compile robot source text; print the words, their count or a listing",
                                   RunCompile, 10});

}  // namespace
