// The rules of every munition, one row per munition type: how it flies, how
// big it is, how long it lasts, how it hits, what a hit does and what firing
// it costs. The munitions (core/arena/munition.cpp), the arena's hit loop,
// the radar, the weapon registers, the arena view's drawing and the help
// book's weapon table (checked by tests/cli/help_book_test.cpp) all read
// these rows: a rule lives here and nowhere else.
//
// e below is the munition's age, the arena's chronon minus the chronon in
// which it was made (or in which it exploded).
#pragma once

#include "core/documents/armor.h"
#include "core/word.h"

// Munition type numbers (ORDER: the rows of kMunitionRules). 13 to 16 and 20
// belong to no munition and are never created; the rules give them rows that
// do nothing.
enum MunitionType : unsigned {
  MUNITION_MINE = 1,
  MUNITION_BULLET = 2,
  MUNITION_FLAME = 3,
  MUNITION_LASER = 4,
  MUNITION_MISSILE = 5,
  MUNITION_GRENADE = 6,
  MUNITION_GLUEBALL = 7,
  MUNITION_PAINTBALL = 8,
  MUNITION_REFLECTOR = 9,
  MUNITION_FEEDBACK = 10,
  MUNITION_TACNUKE = 11,
  MUNITION_HELLBORE = 12,
  MUNITION_STUNNER = 17,
  MUNITION_IMPACT = 18,
  MUNITION_EXPLOSION = 19,
};
// Type numbers 0 to kMunitionNumbers - 1 have rows; a number outside is a
// programming error ("Unknown munition type %u").
constexpr unsigned kMunitionNumbers = 21;

// How a munition's speed is set when it is made.
enum class SpeedRule : unsigned char {
  kFixed,       // `speed` units a chronon
  kLaserReach,  // half the distance to the first robot on its ray
  kEnergy,      // the energy put in is the speed
};

// How a munition decides that it hits a robot (the robot's hull has radius
// kRobotRadius).
enum class HitShape : unsigned char {
  kNone,     // never hits
  kContact,  // once armed, a robot within radius + kRobotRadius of it
  kRing,     // a widening wedge-shaped ring (the flame)
  kBeam,     // its whole ray, in the chronon after it was fired, never its firer
  kFuse,     // never hits itself: explodes when a robot comes within reach
  kBlast,    // every robot within `blastReach`, once, when its life ends
  kShot,     // a robot whose hull its next step reaches
};

// What a hit does to the robot hit.
enum class HitEffect : unsigned char {
  kInvalid,     // cannot hit: reaching the hit code is an error
  kNothing,     // spent without effect
  kDamage,      // takes the damage from the shield first, then from the hull
  kFeedback,    // drains the shield and as much again from the hull
  kGlue,        // glued (cannot move) for the damage's count of chronons
  kPaint,       // blind for the damage's count of chronons
  kStun,        // stunned for the damage's count of chronons
  kKillShield,  // the shield drops to 0
};

struct MunitionRule {
  const char* name;  // nullptr: the number belongs to no munition
  const char* reg;   // the weapon register that fires it (nullptr: made by the arena)

  // Flight.
  SpeedRule speedRule;
  UWord speed;          // with SpeedRule::kFixed
  bool launchedAhead;   // starts radius + kLaunchClearance ahead of the firer's centre
  bool leavesArena;     // finished once it is off the arena
  bool explodesAtEdge;  // becomes a grenade explosion where it leaves the arena
  UWord lifetime;       // finished when chronon > made + lifetime; 0: no limit
  Word turnRate;        // degrees a chronon it steers towards a target; 0: flies straight

  // Size: radius + growth * e, held at radius + growth * growthChronons from
  // then on (growthChronons 0: it grows for ever).
  UWord radius;
  UWord growth;
  UWord growthChronons;

  // Hitting.
  HitShape shape;
  UWord arming;      // kContact: cannot hit until chronon > made + arming
  UWord blastReach;  // kBlast: reaches robots closer than this
  // The amount a hit applies, from the energy A put in: mul * A / div + add
  // (robot arithmetic; the division truncates, after the multiplication).
  Word damageMul, damageDiv, damageAdd;
  HitEffect effect;
  Word stoppedBy;  // kDamage: the armour number that stops it completely
  bool spent;      // removed by a hit (else it goes on hitting)
  bool flash;      // a hit leaves an impact flash
  bool onRadar;    // the radar sees it

  // Firing: a value stored of 0 or less fires nothing. Otherwise the energy
  // put in and taken from the robot is the value, at most the hardware's
  // energy, or at most energyCap when that is not 0; with energyCap, energy
  // below minEnergy does not fire. With fixedCost the value stored is the
  // munition's energy (its speed) and firing costs fixedCost.
  Word energyCap;
  Word minEnergy;
  Word fixedCost;
};

// A robot's hull: munitions and sensors hit and see robots within this radius.
constexpr Word kRobotRadius = 10;
// A shot starts this far beyond its own radius from the firer's centre.
constexpr UWord kLaunchClearance = 12;

namespace munition_rules {
using S = SpeedRule;
using H = HitShape;
using E = HitEffect;
// A number that belongs to no munition: it does nothing and cannot hit; the
// radar sees type 0 but no number beyond the table.
constexpr MunitionRule kNoMunition = {nullptr,     nullptr, S::kFixed, 0,        true, true, false, 0, 0,
                                      1,           0,       0,         H::kNone, 0,    0,    0,     1, 0,
                                      E::kInvalid, 0,       true,      true,     true, 0,    0,     0};
constexpr MunitionRule kUnknownMunition = {
    nullptr, nullptr, S::kFixed, 0, true, true,        false, 0,    0,    1,     0, 0, H::kNone,
    0,       0,       0,         1, 0,    E::kInvalid, 0,     true, true, false, 0, 0, 0};
}  // namespace munition_rules

// clang-format off
constexpr MunitionRule kMunitionRules[kMunitionNumbers] = {
  // name                reg          speed rule           speed ahead  leaves edge  life turn  radius grow until shape               arm blast  mul div add effect                    stopped by        spent  flash  radar cap min cost
  munition_rules::kNoMunition,  // 0
  {"mine",               "mine",      SpeedRule::kFixed,      0, false, true,  false,  0, 0,    4,  0,  0, HitShape::kContact, 5,  0,     6, 1, 0, HitEffect::kDamage,     ARMOR_REACTIVE,   true,  true,  true,  0, 0, 0},
  {"bullet",             "fire",      SpeedRule::kFixed,     12, true,  true,  false,  0, 0,    3,  0,  0, HitShape::kShot,    0,  0,     1, 1, 0, HitEffect::kDamage,     ARMOR_IMPACT,     true,  true,  true,  0, 0, 0},
  {"flame",              "flame",     SpeedRule::kFixed,      0, false, true,  false, 10, 0,   10, 10,  0, HitShape::kRing,    0,  0,     1, 1, 0, HitEffect::kDamage,     ARMOR_THERMAL,    false, false, true,  0, 0, 0},
  {"laser",              "laser",     SpeedRule::kLaserReach, 0, false, false, false,  1, 0,    1,  0,  0, HitShape::kBeam,    0,  0,     1, 3, 0, HitEffect::kDamage,     ARMOR_PHOTOCELL,  false, true,  true,  0, 0, 0},
  {"missile",            "missile",   SpeedRule::kFixed,      5, true,  true,  false,  0, 2,    1,  0,  0, HitShape::kShot,    0,  0,     3, 2, 0, HitEffect::kDamage,     ARMOR_CAMOFLAGE,  true,  true,  true,  0, 0, 0},
  {"rocket grenade",     "grenade",   SpeedRule::kFixed,      5, true,  false, true,   0, 0,    3,  0,  0, HitShape::kFuse,    0,  0,     0, 1, 0, HitEffect::kInvalid,    0,                true,  true,  true,  0, 0, 0},
  {"glueball",           "glueball",  SpeedRule::kFixed,     14, true,  true,  false,  0, 0,    4,  0,  0, HitShape::kShot,    0,  0,     1, 3, 0, HitEffect::kGlue,       0,                true,  true,  true,  0, 0, 0},
  {"paintball",          "paintball", SpeedRule::kFixed,     14, true,  true,  false,  0, 0,    4,  0,  0, HitShape::kShot,    0,  0,     1, 3, 0, HitEffect::kPaint,      0,                true,  true,  true,  0, 0, 0},
  {"reflector",          "reflector", SpeedRule::kEnergy,     0, true,  true,  false,  0, 0,    4,  0,  0, HitShape::kShot,    0,  0,     0, 1, 0, HitEffect::kNothing,    0,                true,  true,  true,  0, 0, 1},
  {"feedback shot",      "feedback",  SpeedRule::kFixed,     13, true,  true,  false,  0, 0,    3,  0,  0, HitShape::kShot,    0,  0,     3, 1, 0, HitEffect::kFeedback,   0,                true,  true,  true,  0, 0, 0},
  {"tacnuke",            "nuke",      SpeedRule::kFixed,      0, false, true,  false, 10, 0,    0,  5, 10, HitShape::kBlast,   0, 60,     2, 1, 0, HitEffect::kDamage,     MUNITION_TACNUKE, false, false, true,  0, 0, 0},
  {"hellbore",           "hellbore",  SpeedRule::kEnergy,     0, true,  true,  false,  0, 0,    4,  0,  0, HitShape::kShot,    0,  0,     0, 1, 1, HitEffect::kKillShield, 0,                true,  true,  true, 20, 4, 0},
  // 13 to 16: no munition; a hit would do damage stopped by the armour of the same number.
  {nullptr,              nullptr,     SpeedRule::kFixed,      0, true,  true,  false,  0, 0,    1,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kDamage,     13,               true,  true,  true,  0, 0, 0},
  {nullptr,              nullptr,     SpeedRule::kFixed,      0, true,  true,  false,  0, 0,    1,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kDamage,     14,               true,  true,  true,  0, 0, 0},
  {nullptr,              nullptr,     SpeedRule::kFixed,      0, true,  true,  false,  0, 0,    1,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kDamage,     15,               true,  true,  true,  0, 0, 0},
  {nullptr,              nullptr,     SpeedRule::kFixed,      0, false, true,  false,  0, 0,    1,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kDamage,     16,               true,  true,  true,  0, 0, 0},
  {"stunner",            "stunner",   SpeedRule::kFixed,     14, true,  true,  false,  0, 0,    3,  0,  0, HitShape::kShot,    0,  0,     1, 4, 0, HitEffect::kStun,       0,                true,  true,  true,  0, 0, 0},
  {"impact flash",       nullptr,     SpeedRule::kFixed,      0, false, true,  false,  1, 0,    4,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kInvalid,    0,                true,  true,  false, 0, 0, 0},
  {"grenade explosion",  nullptr,     SpeedRule::kFixed,      0, false, true,  false,  3, 0,    0, 12,  3, HitShape::kBlast,   0, 46,     3, 2, 0, HitEffect::kDamage,     ARMOR_FLAK,       false, false, false, 0, 0, 0},
  // 20: no munition; it would burn on without a flash.
  {nullptr,              nullptr,     SpeedRule::kFixed,      0, true,  true,  false,  0, 0,    1,  0,  0, HitShape::kNone,    0,  0,     0, 1, 0, HitEffect::kInvalid,    0,                false, false, false, 0, 0, 0},
};
// clang-format on

// The row of a type number; a number beyond the table gets a row that does nothing.
constexpr const MunitionRule& MunitionRuleOf(UWord type) {
  return type < kMunitionNumbers ? kMunitionRules[type] : munition_rules::kUnknownMunition;
}

// The radius of a munition of this rule at age e.
constexpr UWord MunitionRadius(const MunitionRule& rule, UWord e) {
  if (rule.growthChronons != 0 && e >= rule.growthChronons)
    return rule.radius + rule.growth * rule.growthChronons;
  return rule.radius + rule.growth * e;
}
