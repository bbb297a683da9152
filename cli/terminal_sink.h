// The command-line tool's MessageSink: every message of the core written to
// the terminal, in a form scripts can parse.
//
//   Error            "error: TEXT" (a leading "Error:" of the   stderr
//                    game's text dropped)
//   Notify           "TEXT"                                 stdout
//   RobotPrint       "TEXT" (already "Robot NAME prints V") stdout
//   RobotError       "Robot NAME error: TEXT at instruction N."  stdout
//                    then, where the source is known,
//                    "  at line L column C: TOKEN"          stdout
//   CompileError     "FILE:LINE:COLUMN: error: TEXT"        stderr
//   CompileWarning   "FILE:LINE:COLUMN: warning: TEXT"      stderr (at the end of the text)
// Control bytes in every text are shown as \xHH (VisibleText), so that one
// message stays one line and no text sends escape sequences to a terminal.
// Selections, beeps and sounds have no terminal form and are dropped.
//
// Constructing a TerminalSink installs it; destroying it puts the previous
// sink back.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "core/language/sourcemap.h"
#include "core/messages.h"

// The 1-based line and column of a character position in a text (see
// core/language/sourcemap.h: the same rule as the source map).
inline LineColumn LineColumnOf(const std::string& text, unsigned long position) {
  return LineColumnOf(text.data(), static_cast<unsigned long>(text.size()), position);
}

class TerminalSink : public MessageSink {
 public:
  explicit TerminalSink(std::FILE* out = stdout, std::FILE* err = stderr);
  ~TerminalSink() override;
  TerminalSink(const TerminalSink&) = delete;
  TerminalSink& operator=(const TerminalSink&) = delete;

  // The file name and text that compiler positions refer to ("<source>"
  // while no name is set).
  void SetSource(const std::string& fileName, const std::string& text);
  // Names the robot of an arena slot in robot errors; without it the name is empty.
  void SetRobotNameFunction(std::function<std::string(int slot)> name);
  // Names the source place of a robot error's instruction ("line L column
  // C: TOKEN", see PlaceText; "" when unknown); without it no place is shown.
  void SetErrorPlaceFunction(std::function<std::string(int slot, Word instruction)> place);

  void Notify(const std::string& text) override;
  void Error(const std::string& text) override;
  void RobotPrint(const std::string& text) override;
  void RobotError(const std::string& text, int robot, Word instruction) override;
  void CompileError(const std::string& text, long position, long length) override;
  void CompileWarning(const std::string& text) override;

  // How many errors (Error, CompileError) were written.
  int ErrorCount() const { return errors_; }

 private:
  const char* FileName() const;

  std::FILE* out_;
  std::FILE* err_;
  std::string fileName_;
  std::string source_;
  std::function<std::string(int)> robotName_;
  std::function<std::string(int, Word)> errorPlace_;
  MessageSink* previous_ = nullptr;
  int errors_ = 0;
};
