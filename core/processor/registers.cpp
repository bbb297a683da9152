// Register reads and writes, and the history registers.
//
// During its own turn a robot reads and writes its working state, so it sees
// its own moves, speed and shield changes and spending at once; everybody
// else (and the interrupt conditions) sees the committed state until the
// turn is committed at the end of the chronon.
//
// Every write that acts pays for itself with energy. With the energy guard
// (the hardware's no-negative-energy flag) a write asks for no more than the
// energy there is; without it energy may go below 0, which stops the robot
// for the rest of the chronon and, below -200, kills it.
#include <cstdint>
#include <cstdlib>

#include "core/arena/globals.h"
#include "core/arena/munition.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/processor/nikpmup.h"
#include "core/processor/registerfile.h"
#include "core/view.h"

namespace {

Word Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

Word Clamp(Word v, Word low, Word high) { return v < low ? low : v > high ? high : v; }

// Half of e, truncated towards zero.
int64_t Half(int64_t e) { return e / 2; }

// The turret direction: 0 to 359.
Word ReduceAim(Word v) {
  if (v >= 0 && v < 360) return v;
  const Word r = v % 360;
  return r < 0 ? r + 360 : r;
}

// The sensor offsets: 0 to 360, where 360 itself stays (360 is taken off
// while the value is above 360 and added while it is below 0).
Word ReduceOffset(Word v) {
  if (v > 360) return (v - 1) % 360 + 1;
  if (v < 0) {
    const Word r = v % 360;
    return r < 0 ? r + 360 : r;
  }
  return v;
}

// Energy arithmetic is done in 64 bits and wrapped back into a word.
Word ToWord(int64_t v) { return static_cast<Word>(static_cast<UWord>(static_cast<uint64_t>(v))); }

}  // namespace

// ------------------------------------------------------------------ reads

Word CPU::Recall(Word reg) {
  if (!IsAlive()) return 0;
  if (!bytecode::IsRegister(reg)) {
    Fail("Unknown variable name");
    return 0;
  }
  const int n = bytecode::RegisterOf(reg);
  if (IsVariable(n)) return vars[n];
  if (Word* field = BodyField(working, n)) return *field;
  return RecallComputed(n);
}

Word CPU::RecallComputed(int n) {
  // Every case is a leaf or a tail call, so no register is saved. Every
  // register is a case (the compiler checks it: there is no default), so the
  // table needs no range test.
  switch (static_cast<Register>(n)) {
    case REG_CHRONON:
      return static_cast<Word>(TheArena.GetChronon());
    case REG_ID:
      return static_cast<Word>(TheArena.GetCurrentRobot());
    case REG_ROBOTS:
      return ReadRobots();
    case REG_TEAMMATES:
      return ReadTeammates();
    case REG_COLLISION:
      return robotCollision ? 1 : 0;
    case REG_WALL:
      return wallCollision ? 1 : 0;
    case REG_FRIEND:
      return friendCollision ? 1 : 0;
    case REG_RANDOM:  // drawn from the battle's one generator
      return static_cast<Word>(TheArena.GetRandom().Next() % 360);
    case REG_RANGE:
      return ReadRange();
    case REG_DOPPLER:
      return ReadDoppler();
    case REG_RADAR:
      return ReadRadar();
    case REG_DEFLECTION:
      return ReadDeflection();
    case REG_APPROACH:
      return ReadApproach();
    case REG_NEAREST:
      return ReadNearest();
    case REG_FOLLOW:
      return ReadFollow();
    case REG_BULLET:
    case REG_33:
      return RecallUnknown(n);
    // The rest read 0: the variables and body words (their callers read
    // them in place), interrupt names and write-only registers.
    case REG_A ... REG_BOTTOM:  // a..z, aim, bottom
    case REG_DAMAGE:
    case REG_ENERGY:
    case REG_SIGNAL ... REG_MOVEY:  // signal, left, look, movex, movey
    case REG_RIGHT:
    case REG_SCAN ... REG_SPEEDY:  // scan, shield, speedx, speedy
    case REG_TOP:
    case REG_FIRE ... REG_REFLECTOR:  // fire, mine, flame, laser, glueball, paintball, reflector
    case REG_ARMOR:
    case REG_NIKPMUP ... REG_FEEDBACK:  // nikpmup, missile, grenade, feedback
    case REG_NUKE ... REG_STUNNER:      // nuke, hellbore, stunner
      return 0;
  }
  __builtin_unreachable();  // n is a register number
}

Word CPU::ReadRobots() { return static_cast<Word>(TheArena.GetLiveRobots()); }

// -1 for a robot without a team.
Word CPU::ReadTeammates() { return static_cast<Word>(TheArena.GetTeamSize(team) - 1); }

// The two registers a program cannot read: the robot dies of the recall.
Word CPU::RecallUnknown(int n) {
  RobotErrorMessage("Unknown variable name %d", pc, static_cast<int>(bytecode::RegisterWord(n)));
  Kill(KILLER_BUGGY);
  return 0;
}

bool CPU::PeekRegister(Word reg, Word* value) {
  if (!bytecode::IsRegister(reg)) return false;
  const int n = bytecode::RegisterOf(reg);
  // A program that recalls these dies of it.
  if (n == REG_BULLET || n == REG_33) return false;
  // A dead robot's program reads nothing, but its memory and body are still
  // worth showing.
  if (IsVariable(n)) {
    *value = vars[n];
    return true;
  }
  if (Word* field = BodyField(working, n)) {
    *value = *field;
    return true;
  }
  // Reading `random` draws from the battle's generator: draw, then put the
  // generator's state back. The other reads change nothing.
  Random& random = TheArena.GetRandom();
  const RandomState kept = random.GetState();
  *value = Recall(reg);
  random.SetState(kept);
  return true;
}

Word CPU::GetVariable(Word reg) {
  if (!bytecode::IsRegister(reg)) return 0;
  const int n = bytecode::RegisterOf(reg);
  if (Word* field = BodyField(committed, n)) return *field;
  // Reading for somebody else never harms this robot: the two registers a
  // program cannot read (which kill a robot that recalls them) read 0 here.
  if (n == REG_BULLET || n == REG_33) return 0;
  return Recall(reg);
}

Word CPU::GetRealVariable(Word reg) {
  if (!bytecode::IsRegister(reg)) return 0;
  return Recall(reg);
}

// ----------------------------------------------------------------- writes

void CPU::Store(Word reg, Word value) {
  if (!IsAlive()) return;
  if (!bytecode::IsRegister(reg)) {
    Fail("Unknown variable name");
    return;
  }
  const int n = bytecode::RegisterOf(reg);
  if (IsVariable(n)) {
    vars[n] = value;
    return;
  }
  StoreComputed(n, value);
}

void CPU::StoreComputed(int n, Word value) {
  // Every register is a case (no default), so the table needs no range test.
  switch (static_cast<Register>(n)) {
    // The range and radar conditions hold only with interrupts enabled and
    // the robot not blinded: otherwise their evaluation is false, set here.
    case REG_AIM:
      working.aim = ReduceAim(value);
      if (intEnabled && blind <= 0) return CheckSightInterrupts(true, true);
      intPending[INT_RANGE] = intPending[INT_RADAR] = false;
      return;
    case REG_LOOK:
      working.look = ReduceOffset(value);
      if (intEnabled && blind <= 0) return CheckSightInterrupts(true, false);
      intPending[INT_RANGE] = false;
      return;
    case REG_SCAN:
      working.scan = ReduceOffset(value);
      if (intEnabled && blind <= 0) return CheckSightInterrupts(false, true);
      intPending[INT_RADAR] = false;
      return;
    case REG_FOLLOW:  // unchecked: the follow sensor reads 0 for no robot
      follow = value;
      return;
    case REG_MOVEX:
      Jump(&working.x, value);
      CheckInterrupt(INT_LEFT);
      CheckInterrupt(INT_RIGHT);
      return;
    case REG_MOVEY:
      Jump(&working.y, value);
      CheckInterrupt(INT_TOP);
      CheckInterrupt(INT_BOTTOM);
      return;
    case REG_SPEEDX:
      SetSpeed(&working.speedx, value);
      return;
    case REG_SPEEDY:
      SetSpeed(&working.speedy, value);
      return;
    case REG_SHIELD:
      SetShield(value);
      return;
    // The gun is the bullets flag, or explosive bullets bought on their own
    // (priced as the gun and the grade). Rubber bullets are a free grade of
    // the 450 rules, never a gun by themselves. A robot of the 450 rules
    // carries its mines and missiles under their own flags.
    case REG_FIRE:
      FireWeapon(MUNITION_BULLET, hardware.bullets || hardware.xbullets, "Bullets not equipped", value);
      return;
    case REG_MINE:
      FireWeapon(MUNITION_MINE, hardware.mines || hardware.mines0450, "Mines not equipped", value);
      return;
    case REG_FLAME:
      FireWeapon(MUNITION_FLAME, hardware.flamethrower, "Flamethrower not equipped", value);
      return;
    case REG_LASER:
      FireWeapon(MUNITION_LASER, hardware.lasers, "Laser not equipped", value);
      return;
    case REG_MISSILE:
      FireWeapon(MUNITION_MISSILE, hardware.missiles || hardware.missiles0450, "Missiles not equipped",
                 value);
      return;
    case REG_GRENADE:
      FireWeapon(MUNITION_GRENADE, hardware.grenades, "Rocket grenades not equipped", value);
      return;
    case REG_GLUEBALL:
      FireWeapon(MUNITION_GLUEBALL, hardware.glueball, "Glueballs not equipped", value);
      return;
    case REG_PAINTBALL:
      FireWeapon(MUNITION_PAINTBALL, hardware.paintball, "Paintballs not equipped", value);
      return;
    case REG_FEEDBACK:
      FireWeapon(MUNITION_FEEDBACK, hardware.feedbackGun, "Feedback gun not equipped", value);
      return;
    case REG_NUKE:
      FireWeapon(MUNITION_TACNUKE, hardware.tacnukes, "Tacnukes not equipped", value);
      return;
    case REG_STUNNER:
      FireWeapon(MUNITION_STUNNER, hardware.stunners, "Stunners not equipped", value);
      return;
    case REG_HELLBORE:
      FireHellbore(value);
      return;
    case REG_REFLECTOR:
      FireReflector(value);
      return;
    case REG_NIKPMUP:
      return ShowOwnIcon();
    // The variables (their callers store them), x and y, the read-only
    // registers and interrupt names take no writes.
    case REG_A ... REG_Z:
    case REG_BOTTOM ... REG_LEFT:   // bottom, chronon, collision, damage, doppler, energy, 33, friend, id,
                                    // signal, left
    case REG_RADAR ... REG_ROBOTS:  // radar, random, range, right, robots
    case REG_TEAMMATES ... REG_DEFLECTION:  // teammates, top, wall, deflection
    case REG_NEAREST:
    case REG_ARMOR:
    case REG_BULLET:
    case REG_APPROACH:
      return;
  }
  __builtin_unreachable();  // n is a register number
}

void CPU::CheckSightInterrupts(bool range, bool radar) {
  if (range) CheckInterrupt(INT_RANGE);
  if (radar) CheckInterrupt(INT_RADAR);
}

// The program's own picture, for the rest of the battle.
void CPU::ShowOwnIcon() {
  view::SetIcon(static_cast<Word>(TheArena.GetCurrentRobot()), NikpmupIcon());
  iconOverride = -2;
}

// A jump: at most 30 units, 2 energy per unit, immediate; walls are enforced
// later, in the collision check.
void CPU::Jump(Word* position, Word value) {
  int64_t v = Clamp(value, -30, 30);
  const int64_t energy = working.energy;
  if (hardware.nonegenergy && 2 * std::llabs(v) > energy) v = Sign(v) * Half(energy);
  *position = ToWord(static_cast<int64_t>(*position) + v);
  working.energy = ToWord(energy - 2 * std::llabs(v));
}

// A speed of at most 20 either way. Added speed costs 2 energy per unit;
// speed given up returns 1 per unit.
void CPU::SetSpeed(Word* speed, Word value) {
  if (hardware.nonegenergy) return SetSpeedGuarded(speed, value);
  // SetSpeedGuarded's cases without the guard, in one formula, with
  // g = |next| - |old| the speed gained: the same direction costs 2g when
  // speeding up and gives back -g otherwise (g + max(g, 0)); a new direction
  // costs 2|next| - |old| (g + |next|). Where one speed is 0 both formulas
  // agree, so the direction may be told by the sign bits alone.
  const int64_t next = Clamp(value, -20, 20);
  const int64_t old = *speed;
  const int64_t gained = std::llabs(next) - std::llabs(old);
  const int64_t extra = (next ^ old) >= 0 ? (gained > 0 ? gained : 0) : std::llabs(next);
  working.energy = ToWord(working.energy - gained - extra);
  *speed = static_cast<Word>(next);
}

// The same with the energy guard: a speed write asks for no more than the
// energy there is. Out of line, so that SetSpeed saves no register.
void CPU::SetSpeedGuarded(Word* speed, Word value) {
  int64_t next = Clamp(value, -20, 20);
  const int64_t old = *speed;
  const int64_t oldSize = std::llabs(old);
  int64_t energy = working.energy;
  if (Sign(next) == Sign(old)) {
    if (std::llabs(next) > oldSize) {  // speeding up
      if (2 * (std::llabs(next) - oldSize) > energy) next = Sign(next) * (oldSize + Half(energy));
      energy -= 2 * (std::llabs(next) - oldSize);
    } else {  // slowing down or keeping
      energy += oldSize - std::llabs(next);
    }
  } else {  // starting, stopping or reversing: the old speed back, the new paid
    if (2 * std::llabs(next) - oldSize > energy) next = Sign(next) * Half(energy + oldSize);
    energy = energy + oldSize - 2 * std::llabs(next);
  }
  working.energy = ToWord(energy);
  *speed = static_cast<Word>(next);
}

// Shield and energy convert one for one in both directions. The shield may
// be raised above the hardware's maximum; the excess decays at the end of
// each chronon.
void CPU::SetShield(Word value) {
  const int64_t current = working.shield;
  int64_t energy = working.energy;
  if (value > current) {
    int64_t d = static_cast<int64_t>(value) - current;
    if (hardware.nonegenergy && d > energy) d = energy;
    working.shield = ToWord(current + d);
    energy -= d;
  } else {
    const int64_t lowered = value < 0 ? 0 : value;
    working.shield = static_cast<Word>(lowered);
    energy += current - lowered;
  }
  working.energy = ToWord(energy);
  if (iconOverride == -1) ShowIcon(working.shield > 0 ? -kRoleShieldsUp : -kRoleShieldsDown);
}

// A weapon takes at most the hardware's maximum energy, and with the guard
// at most the energy there is. Whatever the value, a robot without the
// weapon dies.
void CPU::FireWeapon(unsigned type, bool equipped, const char* missing, Word value) {
  if (!equipped) {
    Fail(missing);
    return;
  }
  if (value <= 0) return;
  int64_t e = value;
  if (e > static_cast<int64_t>(hardware.energy)) e = hardware.energy;
  if (hardware.nonegenergy && e > working.energy) e = working.energy;
  TheArena.AddMunition(type, static_cast<Word>(e), working.aim);
  working.energy = ToWord(static_cast<int64_t>(working.energy) - e);
}

// A hellbore takes at most its cap of energy; below its minimum it does not
// fire. A robot without hellbores dies of the write, whatever the value.
void CPU::FireHellbore(Word value) {
  if (!hardware.hellbores) {
    Fail("Hellbores not equipped");
    return;
  }
  const MunitionRule& rule = MunitionRuleOf(MUNITION_HELLBORE);
  if (value <= 0) return;
  int64_t e = value > rule.energyCap ? rule.energyCap : value;
  if (hardware.nonegenergy && e > working.energy) e = working.energy;
  if (e < rule.minEnergy) return;
  TheArena.AddMunition(MUNITION_HELLBORE, static_cast<Word>(e), working.aim);
  working.energy = ToWord(static_cast<int64_t>(working.energy) - e);
}

// A reflector's value is its speed, not its energy: it always costs the
// same. A robot without reflectors dies of the write, whatever the value.
void CPU::FireReflector(Word value) {
  if (!hardware.reflectors) {
    Fail("Reflectors not equipped");
    return;
  }
  if (value <= 0) return;
  if (hardware.nonegenergy && working.energy == 0) return;
  TheArena.AddMunition(MUNITION_REFLECTOR, value, working.aim);
  working.energy = WrapSub(working.energy, MunitionRuleOf(MUNITION_REFLECTOR).fixedCost);
}

// ---------------------------------------------------------------- history

void CPU::HStore(Word index, Word value) {
  if (index >= kHistoryFirst && index < kHistoryFirst + kHistorySize) history[index - kHistoryFirst] = value;
}

// 0 to 11 and 100 open the tournament's record of earlier battles; 12 to 30,
// above 100 and every negative index read 0.
Word CPU::HRecall(Word index) {
  if (index >= kHistoryFirst && index < kHistoryFirst + kHistorySize) return history[index - kHistoryFirst];
  if ((index >= 0 && index <= 11) || index == 100)
    return TournamentHistory(index, TheArena.GetCurrentRobot());
  return 0;
}

void CPU::ClearHistory() {
  for (Word& h : history) h = 0;
}
