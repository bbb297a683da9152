// Battle events: what happened in a battle, told as it happens to the one
// listener the arena holds (Arena::SetListener). Without a listener (the
// default) the arena and the processors compute nothing for it: every hook
// is one test of a null pointer, at a launch, a hit, a collision, an
// explosion, a death or a signal, never in the instruction loop.
//
// Every change of a robot's damage and shield that is not its own doing (its
// shield register, the decay of an overcharged shield) is told by a hit, a
// collision or a death event in the chronon it happens.
#pragma once

#include <string>
#include <vector>

#include "core/word.h"

enum class BattleEventKind : unsigned char {
  kLaunch,     // robot fired `munition` with `energy` from (x, y) along `aim`
  kHit,        // a munition of `by` hit robot
  kCollision,  // robot touched a wall (by = -1) or robot `by`
  kExplosion,  // a blast munition of `by` went off at (x, y), reaching `reach`
  kDeath,      // robot died: `cause`, and `by`/`munition` or `address`
  kSignal,     // robot sent a signal to its team
};

// Why a robot died.
enum class DeathCause : unsigned char {
  kNone,
  kKilled,       // by robot `by` with `munition` (0: a collision)
  kWall,         // touching a wall
  kError,        // its program failed at `address`
  kOutOfEnergy,  // its energy fell below the limit
};

// The munition number of a collision in a death event.
constexpr UWord kCollisionWeapon = 0;

struct BattleEvent {
  BattleEventKind kind = BattleEventKind::kLaunch;
  UWord chronon = 0;
  Word robot = -1;     // the slot it happened to (for a launch: the firer)
  Word by = -1;        // the slot that caused it; -1 for a wall or nobody
  UWord munition = 0;  // munition type number
  Word energy = 0;     // launch: the energy put in; hit: energy gained by armour that converts
  Word damage = 0;     // damage taken away
  Word shield = 0;     // shield taken away
  Word amount =
      0;  // hit: the munition's amount (damage before armour and shield, or chronons of glue, paint, stun)
  Word x = 0, y = 0;  // launch: start; explosion: centre
  Word aim = 0;       // launch: direction
  Word reach = 0;     // explosion
  DeathCause cause = DeathCause::kNone;
  Word address = -1;  // death by program error: the instruction's address
  Word team = 0;      // signal
};

class BattleListener {
 public:
  virtual ~BattleListener() = default;
  virtual void OnBattleEvent(const BattleEvent& event) = 0;
  // The battle was put back to the start of chronon `chronon` (a debugger
  // going back, a replay seeking): the events told for that chronon and
  // later did not happen yet, and those up to where the battle stops again
  // will be told again. A listener that keeps events forgets them here.
  virtual void OnBattleRewound(UWord chronon) { (void)chronon; }
};

// The text of a kind and of a cause, as the CLI prints them.
const char* BattleEventKindName(BattleEventKind kind);
const char* DeathCauseName(DeathCause cause);

// A munition's name as the events give it ("rocket grenade"), or its number
// where it has none.
std::string EventMunitionName(UWord type);

// What killed a robot, as a death event's munition field says it: the
// munition, "collision" (a robot), "wall", or "" (nothing applies).
std::string DeathWeapon(const BattleEvent& event);

// The fields of an event in their fixed order, as `gantrex-cli battle
// --events` prints them and the game's battle log shows them: chronon, kind,
// robot, then per kind
//   launch     munition energy x y aim
//   hit        by munition damage shield energy amount
//   collision  by damage shield
//   explosion  munition x y reach energy
//   death      cause by munition damage shield instruction
//   signal     team
// A field is a number or a text; a field that does not apply to this event
// (a death's munition when it was not killed, its instruction when its
// program did not fail) is absent. The instruction counts from 1, as the
// error line says it.
struct BattleEventField {
  enum Type : unsigned char { kNumber, kText, kAbsent };
  const char* name;
  Type type;
  long long number;
  std::string text;
};
std::vector<BattleEventField> BattleEventFields(const BattleEvent& event);

// The event as one line (no line end): "event" and its fields, separated by
// spaces; a text with its spaces as hyphens ("rocket-grenade"), an absent
// field as "-".
std::string BattleEventLine(const BattleEvent& event);
