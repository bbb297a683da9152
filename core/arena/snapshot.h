// The state of a running battle at a chronon's boundary, kept so that the
// battle can be put back there later: what the arena changes while a battle
// runs (chronon, current robot, execution order, the munitions in flight with
// the list's cursor, the generator's state) and what every robot's processor
// changes (both copies of its body, stack, memories, interrupts, fate, icon
// choice). A battle put back and run on passes exactly the states it passed
// the first time.
//
// The robots' code is kept too, since a program may rewrite its own words
// (setcode) during the battle. What stays the same for the whole battle is
// not kept: the robots, their hardware, the arena's size. A snapshot is put
// back only into the battle it was taken from.
#pragma once

#include <vector>

#include "core/arena/arena.h"
#include "core/arena/munition.h"
#include "core/arena/random.h"
#include "core/language/linklist.h"
#include "core/processor/cpu.h"
#include "core/word.h"

class ArenaSnapshot {
 public:
  // Every field a battle changes in a processor (the fields of CPU other than
  // its code and hardware), of the same names. Keep in step with CPU's
  // members (and with CopyFields in snapshot.cpp).
  struct Processor {
    RobotState committed;
    RobotState working;
    Word iconShield = 0;
    bool iconDirty = false;
    Word stuck = 0;
    Word blind = 0;
    Word stunned = 0;
    bool robotCollision = false;
    bool wallCollision = false;
    bool friendCollision = false;
    Word iconOverride = -1;
    UWord robotsAlive = 0;
    Word killer = 0;
    UWord killTime = 0;
    UWord team = 0;
    Word pc = 0;
    Word stack[CPU::kStackSize] = {};
    Word stackCount = 0;
    Word intHandler[CPU::kInterruptCount] = {};
    bool intPending[CPU::kInterruptCount] = {};
    Word intParam[CPU::kInterruptCount] = {};
    bool intEnabled = false;
    Word instructions = 0;
    Word follow = -1;
    Word vars[CPU::kVarCount] = {};
    Word vector[CPU::kVectorSize] = {};
    Word teamMemory[CPU::kTeamMemorySize] = {};
    Word history[CPU::kHistorySize] = {};
    std::vector<Word> code;  // as the program has rewritten it so far
  };

  // Keeps the arena's battle state as it is now.
  void Take(const Arena& arena);
  // Puts it back; the arena must hold the same robots as when it was taken.
  void Restore(Arena& arena) const;

  UWord GetChronon() const { return chronon; }

 private:
  template <typename From, typename To>
  static void CopyFields(const From& from, To& to);

  bool running = false;
  UWord chronon = 0;
  UWord currentRobot = 0;
  Word order[6] = {-1, -1, -1, -1, -1, -1};
  bool placed[6] = {};
  LinkList<Munition> munitions;
  RandomState random;
  std::vector<Processor> processors;
};
