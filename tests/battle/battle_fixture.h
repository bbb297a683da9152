// A fixture that fills TheArena with robots running hand-assembled bytecode.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/view.h"
#include "tests/battle/cpu_inspector.h"
#include "tests/support/recording_sink.h"

inline Word Op(int n) { return bytecode::OperatorWord(n); }
inline Word Reg(int n) { return bytecode::RegisterWord(n); }

// Does nothing, forever: a sync, then a jump back to it.
inline std::vector<Word> IdleProgram() { return {Op(OP_SYNC), 0, Op(OP_JUMP)}; }

// Hardware with no shield, so hits go straight to the damage.
inline HARDWARE TestHardware(UWord energy = 100, UWord shield = 0, UWord damage = 100, UWord cpu = 30) {
  HARDWARE hw;
  DefaultHardware(hw);
  hw.energy = energy;
  hw.shield = shield;
  hw.damage = damage;
  hw.cpu = cpu;
  return hw;
}

// Writes a robot file with this name, hardware and code (no code block for
// hasCode false) and loads it into robot.
inline bool MakeRobot(Robot& robot, const std::string& name, const HARDWARE& hw,
                      const std::vector<Word>& code, bool hasCode = true) {
  // Test programs run in parallel: each process writes its own file.
  std::string path =
      ::testing::TempDir() + "gx_battle_" + std::to_string(static_cast<long>(getpid())) + "_" + name + ".bot";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "GTRX2 \"%s\" 2 0 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nHARDWARE ", name.c_str());
  WriteHardware(f, hw);
  std::fprintf(f, " END_HARDWARE\n");
  if (hasCode) {
    std::fprintf(f, "BYTECODE %ld ", static_cast<long>(code.size()));
    for (Word w : code) std::fprintf(f, "%ld ", static_cast<long>(w));
    std::fprintf(f, "END_BYTECODE\n");
  }
  std::fprintf(f, "END_ROBOT\n");
  std::fclose(f);
  robot.UnloadRobot();
  bool ok = robot.Load(path.c_str());
  std::remove(path.c_str());
  return ok;
}

// Records what the core asks of the view.
struct RecordingView : ArenaView {
  struct Call {
    std::string what;
    Word robot;
    const unsigned char* pixels;
  };
  std::vector<Call> calls;
  void SetIcon(Word robot, const unsigned char* pixels) override {
    calls.push_back({"SetIcon", robot, pixels});
  }
  void ExplodeRobot(Word robot, const unsigned char* pixels) override {
    calls.push_back({"ExplodeRobot", robot, pixels});
  }
};

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMath();
    ClearArena();
    TheArena.SetWidth(300);
    TheArena.SetHeight(300);
    SetTournamentQueries(nullptr, nullptr);
  }
  void TearDown() override { ClearArena(); }

  static void ClearArena() {
    while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
    ArenaInspector::Munitions(TheArena).list_clear();
  }

  // Adds a robot; returns its slot.
  UWord Add(const std::vector<Word>& code = IdleProgram(), const HARDWARE& hw = TestHardware(),
            UWord team = 0, bool hasCode = true) {
    UWord slot = TheArena.GetNumRobots();
    Robot robot;
    EXPECT_TRUE(MakeRobot(robot, "R" + std::to_string(slot), hw, code, hasCode));
    EXPECT_TRUE(TheArena.AddRobot(robot));
    TheArena.GetPhysicalRobot(slot).SetTeam(team);
    return slot;
  }

  // Starts a battle with this seed.
  void Start(Word seed = 1) {
    TheArena.SetSeed(seed);
    TheArena.StartBattle(true, true);
  }

  CPU& Cpu(UWord i) { return TheArena.GetPhysicalRobot(i); }
  RobotState& Committed(UWord i) { return CPUInspector::Committed(Cpu(i)); }
  void Place(UWord i, Word x, Word y) { Cpu(i).SetPosition(x, y); }
  void SetChronon(UWord c) { ArenaInspector::Chronon(TheArena) = c; }
  void SetCurrent(UWord i) { ArenaInspector::CurrentRobot(TheArena) = i; }
  LinkList<Munition>& Munitions() { return ArenaInspector::Munitions(TheArena); }
  void AddMunitionAt(const Munition& m) { Munitions().list_head_insert(m); }

  std::vector<Munition> MunitionList() {
    std::vector<Munition> out;
    TheArena.ForEachMunition([&out](const Munition& m) { out.push_back(m); });
    return out;
  }

  RecordingSink sink;
};
