// Robots written in source text: the fixture compiles each program with the
// real compiler, runs it in TheArena and reads back what it printed and the
// faults it reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/language/compiler.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/processor_cases.h"

// Appended to every program unless asked otherwise: `halt` idles for ever,
// so a program that is done neither runs into END nor ends the battle.
inline const char* const kIdleTail = "\nhalt: sync halt jump\n";

struct RobotFault {
  std::string text;  // the message without " at instruction N.  Go to error?"
  Word instruction;  // 0-based index of the faulty word
  long slot;         // the robot's arena index
};

class ProcessorTest : public BattleTest {
 protected:
  // The bytecode of `source` (plus the idle tail); fails the test when it
  // does not compile.
  static std::vector<Word> Compile(const std::string& source, bool idleTail = true) {
    std::string text = source + (idleTail ? kIdleTail : "");
    std::unique_ptr<CodeBlock> block = CompileRobot(text.c_str(), false);
    EXPECT_NE(block, nullptr) << "does not compile: " << source;
    if (block == nullptr) return {bytecode::kEnd};
    return block->code;
  }

  UWord AddSource(const std::string& source, const HARDWARE& hw = TestHardware(), UWord team = 0,
                  bool idleTail = true) {
    return Add(Compile(source, idleTail), hw, team);
  }

  // A fresh arena and message record, for a table of cases in one test.
  void Restart() {
    TearDown();
    SetUp();
    sink.Clear();
  }

  static void Run(int chronons) {
    for (int i = 0; i < chronons; ++i) TheArena.SimulateChronon();
  }

  // The values robot `slot` printed, in order.
  std::vector<Word> Prints(UWord slot) const {
    const std::string prefix = "Robot R" + std::to_string(slot) + " prints ";
    std::vector<Word> values;
    for (const std::string& text : sink.Texts(RecordedMessage::kRobotPrint))
      if (text.compare(0, prefix.size(), prefix) == 0)
        values.push_back(static_cast<Word>(std::strtol(text.c_str() + prefix.size(), nullptr, 10)));
    return values;
  }

  std::vector<RobotFault> Faults() const {
    std::vector<RobotFault> faults;
    for (const RecordedMessage& m : sink.messages) {
      if (m.kind != RecordedMessage::kRobotError) continue;
      std::string text = m.text;
      const std::string::size_type at = text.rfind(" at instruction ");
      if (at != std::string::npos) text.resize(at);
      faults.push_back({text, static_cast<Word>(m.length), m.position});
    }
    return faults;
  }

  // Runs one robot alone (hardware `hw`) for `chronons` chronons.
  void RunSolo(const std::string& source, int chronons = 3, const HARDWARE& hw = TestHardware(),
               bool idleTail = true) {
    AddSource(source, hw, 0, idleTail);
    Start();
    Run(chronons);
  }
};
