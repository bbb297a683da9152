/*
 * Answers an editor's questions about a source without showing any message. SourceNames runs the
 * scanner's first pass silently and records each label definition and define name, lowered.
 * CheckSource redirects the message sink while compiling once, then appends the lint warnings only
 * when the compile succeeded.
 */
#include "core/language/sourceinfo.h"

#include <cstdint>
#include <utility>

#include "core/language/compiler.h"
#include "core/language/lint.h"
#include "core/language/scanner.h"
#include "core/messages.h"

namespace {

// Collects the names of the first pass.
struct NameSink {
  const char* text;
  std::vector<SourceName>* names;
  bool Token(std::size_t start, std::size_t length, std::size_t lastColon, std::uint64_t, std::uint64_t) {
    // The label is the part before the last colon, but its position and length are those of the
    // whole token: `loop:` at offset 10 gives name "loop", position 10, length 5.
    if (lastColon != scanner::kNoColon) Add(start, lastColon - start, start, length, false);
    return true;
  }
  bool Define(std::size_t nameStart, std::size_t nameLength, std::size_t, std::size_t) {
    Add(nameStart, nameLength, nameStart, nameLength, true);
    return true;
  }
  void Add(std::size_t start, std::size_t nameLength, std::size_t at, std::size_t length, bool define) {
    SourceName name;
    name.name.assign(text + start, nameLength);
    strtolower(name.name);
    name.position = at;
    name.length = length;
    name.define = define;
    names->push_back(std::move(name));
  }
};

// Hears the compiler instead of the installed sink while it lives.
class ProblemSink : public MessageSink {
 public:
  explicit ProblemSink(std::vector<SourceProblem>* problems) : problems_(problems) {
    // The sink it replaces is kept so the destructor can put it back; copying is deleted so that
    // no copy restores it a second time.
    previous_ = SetMessageSink(this);
  }
  ~ProblemSink() override { SetMessageSink(previous_); }
  ProblemSink(const ProblemSink&) = delete;
  ProblemSink& operator=(const ProblemSink&) = delete;

  void CompileError(const std::string& text, long position, long length) override {
    Add(true, position, length, text);
  }
  // A warning names no place, so its position is -1.
  void CompileWarning(const std::string& text) override { Add(false, -1, 0, text); }
  void Error(const std::string& text) override { Add(true, -1, 0, text); }

 private:
  void Add(bool error, long position, long length, const std::string& text) {
    SourceProblem problem;
    problem.error = error;
    problem.position = position;
    problem.length = length;
    problem.text = text;
    problems_->push_back(std::move(problem));
  }
  std::vector<SourceProblem>* problems_;
  MessageSink* previous_ = nullptr;
};

}  // namespace

std::vector<SourceName> SourceNames(const char* source, std::size_t size) {
  std::vector<SourceName> names;
  if (source == nullptr) return names;
  NameSink sink{source, &names};
  // The result is ignored: on an error the pass stops, and the names found before that point are
  // returned.
  scanner::Scan(source, size, scanner::Reporter(false), sink);
  return names;
}

std::vector<SourceProblem> CheckSource(const char* source) {
  std::vector<SourceProblem> problems;
  if (source == nullptr) source = "";
  bool compiled = false;
  {
    ProblemSink sink(&problems);
    compiled = CompileRobot(source, false) != nullptr;
  }
  if (!compiled) return problems;
  for (const LintWarning& w : LintRobot(source)) {
    // Lint warnings keep error false and take their place from the warning's location.
    SourceProblem problem;
    problem.position = static_cast<long>(w.at.position);
    problem.length = static_cast<long>(w.at.length);
    problem.text = w.text;
    problems.push_back(std::move(problem));
  }
  return problems;
}
