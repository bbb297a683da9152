// A message sink for tests: records every message with its kind, text and
// position, and installs itself for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "core/messages.h"

struct RecordedMessage {
  enum Kind { kNotify, kError, kRobotPrint, kRobotError, kCompileError, kCompileWarning, kSelectCode, kBeep, kSound };
  Kind kind;
  std::string text;
  long position = 0;  // compiler: character position; robot error: robot slot
  long length = 0;    // compiler: length; robot error: instruction index
};

class RecordingSink : public MessageSink {
 public:
  RecordingSink() { previous_ = SetMessageSink(this); }
  ~RecordingSink() override { SetMessageSink(previous_); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void Notify(const std::string& text) override { Add(RecordedMessage::kNotify, text); }
  void Error(const std::string& text) override { Add(RecordedMessage::kError, text); }
  void RobotPrint(const std::string& text) override { Add(RecordedMessage::kRobotPrint, text); }
  void RobotError(const std::string& text, int robot, Word instruction) override {
    Add(RecordedMessage::kRobotError, text, robot, instruction);
  }
  void CompileError(const std::string& text, long position, long length) override {
    Add(RecordedMessage::kCompileError, text, position, length);
  }
  void CompileWarning(const std::string& text) override { Add(RecordedMessage::kCompileWarning, text); }
  void SelectCode(long position, long length) override { Add(RecordedMessage::kSelectCode, "", position, length); }
  void Beep() override { Add(RecordedMessage::kBeep, ""); }
  void PlaySound(const Sound&) override { Add(RecordedMessage::kSound, ""); }

  std::vector<RecordedMessage> messages;

  // The texts of one kind, in order.
  std::vector<std::string> Texts(RecordedMessage::Kind kind) const {
    std::vector<std::string> out;
    for (const RecordedMessage& m : messages)
      if (m.kind == kind) out.push_back(m.text);
    return out;
  }
  std::vector<std::string> Errors() const { return Texts(RecordedMessage::kError); }
  void Clear() { messages.clear(); }

 private:
  void Add(RecordedMessage::Kind kind, const std::string& text, long position = 0, long length = 0) {
    messages.push_back({kind, text, position, length});
  }
  MessageSink* previous_ = nullptr;
};
