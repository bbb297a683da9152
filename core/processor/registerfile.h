// The registers whose value is a plain word: the variables a..z (the cells of
// x and y are unused: x and y are the body's) and the ten words of a body.
// The dispatch loop reads and writes the variables and reads the body words
// in place; every other register computes its value or acts (registers.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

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

// Where the turn reads a register in place, by register number: the byte
// offset within the processor of the variable's cell or of the working body's
// word (BodyField's), and 0 for every other register (its value is computed;
// offset 0 holds no register a program reads). One load finds the cell, where
// IsVariable and BodyField take a chain of tests and a second jump.
struct RegisterPlaces {
  int16_t at[bytecode::kRegisterCount] = {};
};

// The places for a processor whose variables start `vars` bytes and whose
// working body starts `working` bytes into it.
constexpr RegisterPlaces MakeRegisterPlaces(std::size_t vars, std::size_t working) {
  RegisterPlaces p;
  for (int n = 0; n <= REG_Z; ++n)
    if (n != REG_X && n != REG_Y)
      p.at[n] = static_cast<int16_t>(vars + sizeof(Word) * static_cast<std::size_t>(n));
  const struct {
    int reg;
    std::size_t at;
  } body[] = {
      {REG_X, offsetof(RobotState, x)},           {REG_Y, offsetof(RobotState, y)},
      {REG_AIM, offsetof(RobotState, aim)},       {REG_LOOK, offsetof(RobotState, look)},
      {REG_SCAN, offsetof(RobotState, scan)},     {REG_DAMAGE, offsetof(RobotState, damage)},
      {REG_ENERGY, offsetof(RobotState, energy)}, {REG_SHIELD, offsetof(RobotState, shield)},
      {REG_SPEEDX, offsetof(RobotState, speedx)}, {REG_SPEEDY, offsetof(RobotState, speedy)},
  };
  for (const auto& b : body) p.at[b.reg] = static_cast<int16_t>(working + b.at);
  return p;
}
