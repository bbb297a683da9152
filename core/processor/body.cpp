#include <cstdint>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/armor.h"
#include "core/processor/cpu.h"

// A harm is stopped by the armour of the same number (core/documents/armor.h);
// armour that converts hits (photocell) also turns the amount into energy.
namespace {
// A robot touching a wall takes this much, whatever its armour; no killer.
constexpr Word kWallDamage = 5;
constexpr Word kWallHarm = -1;  // no armour has this number
// A robot touching another takes this much per robot touched.
constexpr Word kCollisionDamage = 2;
}  // namespace

void CPU::Damage(int type, Word amount, Word killerCode) {
  if (killer != 0) return;
  if (hardware.armor == type) {
    if (ArmorRuleOf(hardware.armor).convertsHits) committed.energy = WrapAdd(committed.energy, amount);
    return;
  }
  const Word excess = WrapSub(amount, committed.shield);
  CheckInterrupt(INT_SHIELD);
  if (excess > 0) {
    committed.shield = 0;
    committed.damage = WrapSub(committed.damage, excess);
    CheckInterrupt(INT_DAMAGE);
    ShowHitIcon(kRoleRobotHit);
  } else {
    committed.shield = WrapSub(committed.shield, amount);
    ShowHitIcon(kRoleShieldsHit);
  }
  if (committed.damage <= 0) Kill(killerCode);
}

void CPU::FeedbackDamage(int, Word amount, Word killerCode) {
  if (killer != 0) return;
  // Feedback drains the shield and takes as much again from the hull; a robot
  // without shield takes nothing.
  const Word f = committed.shield < amount ? committed.shield : amount;
  committed.shield = WrapSub(committed.shield, f);
  committed.damage = WrapSub(committed.damage, f);
  CheckInterrupt(INT_DAMAGE);
  CheckInterrupt(INT_SHIELD);
  ShowHitIcon(kRoleRobotHit);
  if (committed.damage <= 0) Kill(killerCode);
}

void CPU::Stick(Word amount) {
  if (ArmorRuleOf(hardware.armor).stopsGlueAndPaint) return;
  stuck = WrapAdd(stuck, amount);
  ShowHitIcon(kRoleRobotHit);
}

void CPU::Blind(Word amount) {
  if (ArmorRuleOf(hardware.armor).stopsGlueAndPaint) return;
  blind = WrapAdd(blind, amount);
  ShowHitIcon(kRoleRobotHit);
}

void CPU::Stun(Word amount) {
  stunned = WrapAdd(stunned, amount);
  ShowHitIcon(kRoleRobotHit);
}

void CPU::KillShield() {
  committed.shield = 0;
  CheckInterrupt(INT_SHIELD);
  ShowHitIcon(kRoleShieldsHit);
}

namespace {
bool Telling() { return TheArena.GetListener() != nullptr; }
void TellCollision(Word by, const Arena::BodyState& before) {
  BattleEvent e;
  e.kind = BattleEventKind::kCollision;
  e.by = by;
  TheArena.TellHarm(e, TheArena.GetCurrentRobot(), before);
}
}  // namespace

void CPU::CheckCollisions() {
  const UWord self = TheArena.GetCurrentRobot();
  const CollisionPoint at = GetCollisionPoint();
  unsigned touching = 0;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    const CPU& other = TheArena.GetPhysicalRobot(i);
    if (i != self && other.IsAlive() && Touch(at, other.GetCollisionPoint())) touching |= 1u << i;
  }
  CheckCollisions(touching);
}

void CPU::CheckCollisions(unsigned touching) {
  robotCollision = wallCollision = friendCollision = false;
  const Word x = committed.x, y = committed.y;
  // Walls: within 9 units of an edge line, that is outside 10 .. size - 10
  // (one unsigned compare: below 10 wraps to above size - 20, the arena
  // being at least kMinSize on each side).
  if (Unsigned(x) - 10u > Unsigned(TheArena.GetWidth()) - 20u ||
      Unsigned(y) - 10u > Unsigned(TheArena.GetHeight()) - 20u)
    HitWall();
  for (; touching != 0; touching &= touching - 1) {
    const UWord i = static_cast<UWord>(__builtin_ctz(touching));
    if (TheArena.GetPhysicalRobot(i).IsAlive()) TouchRobot(i);
  }
  if ((robotCollision || wallCollision) && iconOverride == -1) {
    // Only a robot with a picture drawn for collisions shows one.
    const UWord self = TheArena.GetCurrentRobot();
    if (TheArena.GetRobot(self).GetIconFlags(-kRoleCollision) == kRoleCollision) ShowIcon(-kRoleCollision);
    iconDirty = true;
  }
}

// No armour helps against a wall, and a death by the wall has no killer.
void CPU::HitWall() {
  wallCollision = true;
  const Arena::BodyState before =
      Telling() ? TheArena.StateOf(TheArena.GetCurrentRobot()) : Arena::BodyState{};
  Damage(kWallHarm, kWallDamage, KILLER_DEAD);
  if (Telling()) TellCollision(-1, before);
}

// Touching robots: 2 points per robot touched, credited to the other robot;
// impact armour protects.
void CPU::TouchRobot(UWord i) {
  const CPU& other = TheArena.GetPhysicalRobot(i);
  robotCollision = true;
  if (team != 0 && team == other.team) friendCollision = true;
  const UWord self = TheArena.GetCurrentRobot();
  const Arena::BodyState before = Telling() ? TheArena.StateOf(self) : Arena::BodyState{};
  Damage(ARMOR_IMPACT, kCollisionDamage, static_cast<Word>(i) + 1);
  if (Telling()) TellCollision(static_cast<Word>(i), before);
}

void CPU::PhysicalUpdate() {
  if (!IsAlive()) {
    // The final state of a robot that died this chronon becomes visible.
    if (killTime == TheArena.GetChronon()) committed = working;
    return;
  }
  if (stunned > 0) {
    --stunned;
    return;
  }
  // A robot on or beyond an edge line does not move along that axis by its
  // speed; one touching another robot does not move at all.
  if (working.energy >= 0 && !robotCollision) {
    // Inside 1 .. size - 1: one unsigned compare each.
    if (Unsigned(working.x) - 1u < Unsigned(TheArena.GetWidth()) - 1u)
      working.x = WrapAdd(working.x, working.speedx);
    if (Unsigned(working.y) - 1u < Unsigned(TheArena.GetHeight()) - 1u)
      working.y = WrapAdd(working.y, working.speedy);
  }
  if (working.speedx != 0) {
    CheckInterrupt(INT_LEFT);
    CheckInterrupt(INT_RIGHT);
  }
  if (working.speedy != 0) {
    CheckInterrupt(INT_TOP);
    CheckInterrupt(INT_BOTTOM);
  }
  const int64_t maxEnergy = hardware.energy;
  int64_t energy = static_cast<int64_t>(working.energy) + 2;
  if (energy > maxEnergy) energy = maxEnergy;
  working.energy = static_cast<Word>(energy);
  const int64_t maxShield = hardware.shield;
  if (working.shield > maxShield) {
    // An overcharged shield decays by 2 a chronon down to the maximum.
    working.shield = working.shield - maxShield == 1 ? static_cast<Word>(maxShield) : working.shield - 2;
    CheckInterrupt(INT_SHIELD);
  }
  committed = working;
}
