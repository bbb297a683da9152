// Every message the system shows goes through these free functions. They
// format the text (into at most 1023 characters; a longer text is cut) and
// hand it to the one installed MessageSink: the game shows modal boxes, the
// command-line tool writes to the terminal, the tests record.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "core/word.h"

class Sound;  // a robot's sound record; opaque here

// Receives the finished texts. Every method has a silent default, so a sink
// overrides only what it shows.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Notify(const std::string& text) { (void)text; }
  virtual void Error(const std::string& text) { (void)text; }
  // text is "Robot NAME prints VALUE"
  virtual void RobotPrint(const std::string& text) { (void)text; }
  // text is the caller's message followed by " at instruction N.  Go to error?";
  // robot is the arena slot of the executing robot, instruction the 0-based
  // index of the faulty word. The game offers to show the instruction.
  virtual void RobotError(const std::string& text, int robot, Word instruction) {
    (void)text, (void)robot, (void)instruction;
  }
  // Compiler messages: position and length are character offsets in the source.
  virtual void CompileError(const std::string& text, long position, long length) {
    (void)text, (void)position, (void)length;
  }
  virtual void CompileWarning(const std::string& text) { (void)text; }
  // The compiler asks the editor to select a range of the source.
  virtual void SelectCode(long position, long length) { (void)position, (void)length; }
  virtual void Beep() {}
  virtual void PlaySound(const Sound& sound) { (void)sound; }
};

// Installs a sink (nullptr: the silent default) and returns the previous one.
// The caller keeps ownership.
MessageSink* SetMessageSink(MessageSink* sink);
MessageSink& CurrentMessageSink();

// Where the robot messages learn who is executing and whether a tournament is
// running (robot messages are silent during a tournament). The battle and
// tournament code install these; without them nothing is running and the
// robot name is empty.
using TournamentRunningQuery = bool (*)();
using CurrentRobotQuery = int (*)();
using RobotNameQuery = const char* (*)(int robot);
void SetTournamentRunningQuery(TournamentRunningQuery query);
void SetCurrentRobotQuery(CurrentRobotQuery current, RobotNameQuery name);

constexpr std::size_t kMessageBufferSize = 1024;

void Notify(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A silent trace point: same arguments as Error, shows nothing.
void NullError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RobotPrint(Word value);
void RobotErrorMessage(const char* format, Word instruction, ...) __attribute__((format(printf, 1, 3)));
// The compiler's messages: an error selects the characters from position to
// position + length of the source in the editor; a warning has no position.
void CompileError(long position, long length, const char* format, ...) __attribute__((format(printf, 3, 4)));
void CompileWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SelectCode(long position, long length);
void BeepAtUser();
void AsyncPlaySound(const Sound& sound);

// Local offset from Greenwich now, as hours * 100 + minutes (-0500 -> -500).
long GetTimezoneOffset();
long GetTimezoneOffset(std::time_t when);
// "Mon, 14 Dec 2026 16:15:00 +0100": 31 characters; buffer holds at least 32.
// English day and month names whatever the locale.
void FormatDateStamp(char* buffer);
void FormatDateStamp(char* buffer, std::time_t when);
std::string DateStamp(std::time_t when);

// text with its control bytes made visible, for one-line output and for text
// that must not reach a terminal as escape sequences: a byte below 0x20 or
// 0x7F, a control character U+0080 to U+009F and the invisible byte-order
// mark U+FEFF become \xHH for each of their bytes (ESC is \x1b). Every other
// byte stays as it is.
std::string VisibleText(const std::string& text);
