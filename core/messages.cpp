/*
 * Routes each formatted message to one installed sink, held in a file-level pointer. That pointer
 * starts at a do-nothing sink and falls back to it, so callers never test for null. The variadic
 * functions format into a 1024-byte stack buffer and then call one sink method. Robot messages
 * also consult the optional tournament and current-robot queries. Date stamps are built from local
 * time with fixed English names.
 */
#include "core/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

MessageSink gSilentSink;
MessageSink* gSink = &gSilentSink;
TournamentRunningQuery gTournamentRunning = nullptr;
CurrentRobotQuery gCurrentRobot = nullptr;
RobotNameQuery gRobotName = nullptr;

std::string FormatV(const char* format, va_list args) {
  char buffer[kMessageBufferSize];
  // vsnprintf stops at 1023 characters plus the terminator, so a longer text is cut rather than
  // overflowing.
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) buffer[0] = '\0';  // an encoding failure shows an empty text
  return buffer;
}

// Without an installed query no tournament counts as running, so robot messages are shown.
bool TournamentRunning() { return gTournamentRunning != nullptr && gTournamentRunning(); }

}  // namespace

MessageSink* SetMessageSink(MessageSink* sink) {
  // Reports the silent sink as nullptr, so passing the result back to SetMessageSink restores the
  // earlier state exactly.
  MessageSink* previous = gSink == &gSilentSink ? nullptr : gSink;
  gSink = sink != nullptr ? sink : &gSilentSink;
  return previous;
}

MessageSink& CurrentMessageSink() { return *gSink; }

void SetTournamentRunningQuery(TournamentRunningQuery query) { gTournamentRunning = query; }

void SetCurrentRobotQuery(CurrentRobotQuery current, RobotNameQuery name) {
  gCurrentRobot = current;
  gRobotName = name;
}

void Notify(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  gSink->Notify(text);
}

void Error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  gSink->Error(text);
}

// Formats nothing and reaches no sink; the printf attribute still checks its arguments at compile
// time.
void NullError(const char*, ...) {}

void RobotPrint(Word value) {
  if (TournamentRunning()) return;
  // Without a query the robot is -1, which is still handed to the name query if one exists. A null
  // name prints as empty: "Robot  prints 5".
  int robot = gCurrentRobot != nullptr ? gCurrentRobot() : -1;
  const char* name = gRobotName != nullptr ? gRobotName(robot) : nullptr;
  char buffer[kMessageBufferSize];
  std::snprintf(buffer, sizeof buffer, "Robot %s prints %ld", name != nullptr ? name : "",
                static_cast<long>(value));
  gSink->RobotPrint(buffer);
}

void RobotErrorMessage(const char* format, Word instruction, ...) {
  if (TournamentRunning()) return;
  va_list args;
  va_start(args, instruction);
  std::string text = FormatV(format, args);
  va_end(args);
  // Instructions are counted from 1 for the user.
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, " at instruction %lld.  Go to error?",
                static_cast<long long>(instruction) + 1);
  text += suffix;
  // The suffix can push the text past 1023 characters. Cutting here keeps it within the same bound
  // as the other messages, at the cost of the suffix's end.
  if (text.size() > kMessageBufferSize - 1) text.resize(kMessageBufferSize - 1);
  int robot = gCurrentRobot != nullptr ? gCurrentRobot() : -1;
  // The sink gets the 0-based instruction while the text shows it plus one: instruction 4 reads
  // "at instruction 5".
  gSink->RobotError(text, robot, instruction);
}

void CompileError(long position, long length, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  gSink->CompileError(text, position, length);
}

void CompileWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  gSink->CompileWarning(text);
}

void SelectCode(long position, long length) { gSink->SelectCode(position, length); }

void BeepAtUser() { gSink->Beep(); }

void AsyncPlaySound(const Sound& sound) { gSink->PlaySound(sound); }

long GetTimezoneOffset(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  long minutes = local.tm_gmtoff / 60;  // truncated towards zero
  long m = minutes < 0 ? -minutes : minutes;
  // Works on the magnitude so the sign is applied once: -330 minutes gives 30 + 5·100 = 530,
  // returned as -530.
  long value = m % 60 + (m / 60) * 100;
  return minutes < 0 ? -value : value;
}

long GetTimezoneOffset() { return GetTimezoneOffset(std::time(nullptr)); }

void FormatDateStamp(char* buffer, std::time_t when) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  // Offsets stay within +-1400; the clamp keeps the stamp at 31 characters.
  long offset = GetTimezoneOffset(when);
  offset = offset < -9999 ? -9999 : offset > 9999 ? 9999 : offset;
  char text[64];
  // Each field is reduced modulo its printed width so no value can widen the stamp. %+05d always
  // prints a sign and four digits, so -500 becomes "-0500".
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %+05d", kDays[local.tm_wday % 7],
                local.tm_mday % 100, kMonths[local.tm_mon % 12], (local.tm_year + 1900) % 10000,
                local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100, static_cast<int>(offset));
  std::memcpy(buffer, text, 31);
  buffer[31] = '\0';
}

void FormatDateStamp(char* buffer) { FormatDateStamp(buffer, std::time(nullptr)); }

std::string DateStamp(std::time_t when) {
  char buffer[32];
  FormatDateStamp(buffer, when);
  return buffer;
}

std::string VisibleText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7f) {
      escape(c);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      escape(c);
      escape(next);
      ++i;
    } else if (c == 0xef && next == 0xbb && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 2]) == 0xbf) {
      escape(c);
      escape(next);
      escape(0xbf);
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
