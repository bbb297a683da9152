// The registers whose value is a plain word: the variables a..z (the cells of
// x and y are unused: x and y are the body's) and the ten words of a body.
// The dispatch loop reads and writes the variables and reads the body words
// in place; every other register computes its value or acts (registers.cpp).
#pragma once

#include "core/language/keywords.h"
#include "core/processor/cpu.h"

// reg is a register number, 0 to the register count - 1.
inline bool IsVariable(int reg) { return reg <= REG_Z && reg != REG_X && reg != REG_Y; }

// The body word register reg names in s, or nullptr.
inline Word* BodyField(RobotState& s, int reg) {
  switch (reg) {
    case REG_X:
      return &s.x;
    case REG_Y:
      return &s.y;
    case REG_AIM:
      return &s.aim;
    case REG_LOOK:
      return &s.look;
    case REG_SCAN:
      return &s.scan;
    case REG_DAMAGE:
      return &s.damage;
    case REG_ENERGY:
      return &s.energy;
    case REG_SHIELD:
      return &s.shield;
    case REG_SPEEDX:
      return &s.speedx;
    case REG_SPEEDY:
      return &s.speedy;
    default:
      return nullptr;
  }
}
