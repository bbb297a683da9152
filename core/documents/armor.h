// Armour: a robot wears at most one kind. Each kind stops one kind of harm
// completely; the number of the harm a hit or a collision does is compared
// with the armour's number (see the munition rules in core/arena/munitionrules.h,
// whose `stoppedBy` column holds these numbers). A hardware block of the 1000
// rules may hold any armour number up to 19; 8 to 19 have no name and no
// effect of their own beyond stopping a harm of the same number.
#pragma once

#include "core/word.h"

enum Armor : Word {
  ARMOR_NONE = 0,
  ARMOR_REACTIVE = 1,   // stops mines
  ARMOR_IMPACT = 2,     // stops bullets and collisions with robots
  ARMOR_THERMAL = 3,    // stops flames
  ARMOR_PHOTOCELL = 4,  // stops lasers and turns each laser hit into energy
  ARMOR_CAMOFLAGE = 5,  // stops missiles, which do not even home on it
  ARMOR_FLAK = 6,       // stops grenade explosions
  ARMOR_LIQUID = 7,     // stops glue and paint
};

struct ArmorRule {
  const char* keyword;   // in a hardware block
  const char* label;     // in the hardware store
  bool convertsHits;     // a stopped hit adds its amount to the robot's energy
  bool hidesFromHoming;  // homing munitions do not steer towards it
  bool stopsGlueAndPaint;
};

// One row per named armour, indexed by its number (ORDER: enum Armor).
constexpr int kArmorKinds = 8;
constexpr ArmorRule kArmorRules[kArmorKinds] = {
    {nullptr, "None", false, false, false},
    {"REACTIVE_ARMOR", "Reactive", false, false, false},
    {"IMPACT_ARMOR", "Impact", false, false, false},
    {"THERMAL_ARMOR", "Thermal", false, false, false},
    {"PHOTOCELL_ARMOR", "Photocell", true, false, false},
    {"CAMOFLAGE_ARMOR", "Camoflage", false, true, false},
    {"FLAK_ARMOR", "Flak", false, false, false},
    {"LIQUID_ARMOR", "Liquid", false, false, true},
};

// The row of an armour number; numbers without a name get the row of no armour.
constexpr const ArmorRule& ArmorRuleOf(Word armor) {
  return armor > 0 && armor < kArmorKinds ? kArmorRules[armor] : kArmorRules[ARMOR_NONE];
}
