/*
 * Implements the core's MessageSink for the terminal, passing each message through VisibleText to
 * out_ or err_. The constructor installs the sink and keeps the one it replaced, which the
 * destructor restores after flushing both streams, so nested sinks must be destroyed in reverse
 * order of creation. SetSource, SetRobotNameFunction and SetErrorPlaceFunction supply the context
 * that compile errors and robot errors are placed with.
 */
#include "cli/terminal_sink.h"

#include <utility>

#include "cli/output.h"

namespace {

// The question the game asks after a robot error; a terminal cannot answer it.
constexpr char kGoToError[] = "  Go to error?";

}  // namespace

TerminalSink::TerminalSink(std::FILE* out, std::FILE* err) : out_(out), err_(err) {
  previous_ = SetMessageSink(this);
}

TerminalSink::~TerminalSink() {
  std::fflush(out_);
  std::fflush(err_);
  SetMessageSink(previous_);
}

const char* TerminalSink::FileName() const { return fileName_.empty() ? "<source>" : fileName_.c_str(); }

void TerminalSink::SetSource(const std::string& fileName, const std::string& text) {
  fileName_ = fileName;
  source_ = text;
}

void TerminalSink::SetRobotNameFunction(std::function<std::string(int)> name) {
  robotName_ = std::move(name);
}

void TerminalSink::SetErrorPlaceFunction(std::function<std::string(int, Word)> place) {
  errorPlace_ = std::move(place);
}

void TerminalSink::Notify(const std::string& text) { std::fprintf(out_, "%s\n", VisibleText(text).c_str()); }

void TerminalSink::Error(const std::string& text) {
  // Only Error and CompileError raise ErrorCount; warnings and robot errors do not.
  ++errors_;
  std::fputs(ErrorLine(text).c_str(), err_);
}

void TerminalSink::RobotPrint(const std::string& text) {
  std::fprintf(out_, "%s\n", VisibleText(text).c_str());
}

void TerminalSink::RobotError(const std::string& text, int robot, Word instruction) {
  std::string message = text;
  // sizeof counts the terminating NUL, hence the minus one; a message that ends in the question
  // loses it.
  const std::size_t question = sizeof kGoToError - 1;
  if (message.size() >= question && message.compare(message.size() - question, question, kGoToError) == 0)
    message.resize(message.size() - question);
  // Without a name function, the line reads "Robot  error: ..." with the name left empty.
  const std::string name = robotName_ ? robotName_(robot) : std::string();
  std::fprintf(out_, "Robot %s error: %s\n", VisibleText(name).c_str(), VisibleText(message).c_str());
  const std::string place = errorPlace_ ? errorPlace_(robot, instruction) : std::string();
  if (!place.empty()) std::fprintf(out_, "  at %s\n", VisibleText(place).c_str());
}

void TerminalSink::CompileError(const std::string& text, long position, long) {
  ++errors_;
  // A negative position is clamped to the start of the text; the length argument is not used.
  const LineColumn at = LineColumnOf(source_, position < 0 ? 0 : static_cast<unsigned long>(position));
  std::fprintf(err_, "%s:%lu:%lu: error: %s\n", VisibleText(FileName()).c_str(), at.line, at.column,
               VisibleText(text).c_str());
}

// A compiler warning carries no position; the only one the compiler gives
// ("End of code found in comment") concerns the end of the text, where it is
// placed.
void TerminalSink::CompileWarning(const std::string& text) {
  const LineColumn at = LineColumnOf(source_, static_cast<unsigned long>(source_.size()));
  std::fprintf(err_, "%s:%lu:%lu: warning: %s\n", VisibleText(FileName()).c_str(), at.line, at.column,
               VisibleText(text).c_str());
}
