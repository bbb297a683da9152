// Test access to the state of a CPU and of the arena.
#pragma once

#include "core/arena/arena.h"
#include "core/processor/cpu.h"

// Each accessor hands back a reference into the CPU's own field, or a pointer to the first element
// of its array, so a test can read state and also overwrite it. A write lands directly, without
// going through any of the CPU's methods.
struct CPUInspector {
  static RobotState& Committed(CPU& c) { return c.committed; }
  // Working is a separate RobotState from Committed; tests that call PhysicalUpdate directly first
  // copy Committed into it.
  static RobotState& Working(CPU& c) { return c.working; }
  static HARDWARE& Hardware(CPU& c) { return c.hardware; }
  static Word& Pc(CPU& c) { return c.pc; }
  static Word& Instructions(CPU& c) { return c.instructions; }
  static Word* Stack(CPU& c) { return c.stack; }
  static Word& StackCount(CPU& c) { return c.stackCount; }
  static Word& Stuck(CPU& c) { return c.stuck; }
  static Word& Blind(CPU& c) { return c.blind; }
  static Word& Stunned(CPU& c) { return c.stunned; }
  static bool& RobotCollision(CPU& c) { return c.robotCollision; }
  static bool& WallCollision(CPU& c) { return c.wallCollision; }
  static bool& FriendCollision(CPU& c) { return c.friendCollision; }
  static Word& IconOverride(CPU& c) { return c.iconOverride; }
  static bool& IconDirty(CPU& c) { return c.iconDirty; }
  static Word& IconShield(CPU& c) { return c.iconShield; }
  static Word& Killer(CPU& c) { return c.killer; }
  static UWord& KillTime(CPU& c) { return c.killTime; }
  // These arrays are indexed by interrupt number, CPU::kInterruptCount entries each.
  static bool* IntPending(CPU& c) { return c.intPending; }
  static Word* IntHandler(CPU& c) { return c.intHandler; }
  static Word* IntParam(CPU& c) { return c.intParam; }
  static bool& IntEnabled(CPU& c) { return c.intEnabled; }
  static Word* Vars(CPU& c) { return c.vars; }
  static Word* Vector(CPU& c) { return c.vector; }
  static Word* TeamMemory(CPU& c) { return c.teamMemory; }
  static Word* History(CPU& c) { return c.history; }
  static Word& Follow(CPU& c) { return c.follow; }
  static UWord& RobotsAlive(CPU& c) { return c.robotsAlive; }
  static const Word* Code(CPU& c) { return c.code; }
};

// The same in-place access for the arena's chronon counter, current slot, munition list and
// running flag.
struct ArenaInspector {
  static UWord& Chronon(Arena& a) { return a.chronon; }
  static UWord& CurrentRobot(Arena& a) { return a.currentRobot; }
  static LinkList<Munition>& Munitions(Arena& a) { return a.munitions; }
  static bool& Running(Arena& a) { return a.running; }
};
