/*
 * Turns battle events into text. BattleEventKindName and DeathCauseName give fixed names.
 * EventMunitionName looks a name up in kMunitionRules and falls back to the number. DeathWeapon
 * picks what a death's munition field says. BattleEventFields builds the ordered, typed field list
 * for each kind, and BattleEventLine prints that list, so any change to field order or presence
 * there also changes every printed event line.
 */
#include "core/arena/events.h"

#include "core/arena/munitionrules.h"

// A value outside the listed kinds falls through the switch and gives "?".
const char* BattleEventKindName(BattleEventKind kind) {
  switch (kind) {
    case BattleEventKind::kLaunch:
      return "launch";
    case BattleEventKind::kHit:
      return "hit";
    case BattleEventKind::kCollision:
      return "collision";
    case BattleEventKind::kExplosion:
      return "explosion";
    case BattleEventKind::kDeath:
      return "death";
    case BattleEventKind::kSignal:
      return "signal";
  }
  return "?";
}

const char* DeathCauseName(DeathCause cause) {
  switch (cause) {
    case DeathCause::kNone:
      return "none";
    case DeathCause::kKilled:
      return "killed";
    case DeathCause::kWall:
      return "wall";
    case DeathCause::kError:
      return "error";
    case DeathCause::kOutOfEnergy:
      return "energy";
  }
  return "?";
}

// A type at or past kMunitionNumbers, or a table entry whose name is null, gives its decimal
// number instead, so the result is never empty.
std::string EventMunitionName(UWord type) {
  const char* name = type < kMunitionNumbers ? kMunitionRules[type].name : nullptr;
  return name != nullptr ? name : std::to_string(type);
}

// Only kKilled and kWall name a weapon. A kill whose munition is kCollisionWeapon reads
// "collision". Every other cause gives "", which BattleEventFields turns into an absent field.
std::string DeathWeapon(const BattleEvent& e) {
  switch (e.cause) {
    case DeathCause::kKilled:
      return e.munition == kCollisionWeapon ? "collision" : EventMunitionName(e.munition);
    case DeathCause::kWall:
      return "wall";
    default:
      return "";
  }
}

std::vector<BattleEventField> BattleEventFields(const BattleEvent& e) {
  std::vector<BattleEventField> f;
  // Nine is the largest count any kind reaches: three common fields plus six for a hit or a death.
  f.reserve(9);
  auto number = [&f](const char* name, long long value) {
    f.push_back({name, BattleEventField::kNumber, value, std::string()});
  };
  auto text = [&f](const char* name, std::string value) {
    f.push_back({name, BattleEventField::kText, 0, std::move(value)});
  };
  auto absent = [&f](const char* name) { f.push_back({name, BattleEventField::kAbsent, 0, std::string()}); };
  number("chronon", e.chronon);
  text("kind", BattleEventKindName(e.kind));
  number("robot", e.robot);
  switch (e.kind) {
    case BattleEventKind::kLaunch:
      text("munition", EventMunitionName(e.munition));
      number("energy", e.energy);
      number("x", e.x);
      number("y", e.y);
      number("aim", e.aim);
      break;
    case BattleEventKind::kHit:
      number("by", e.by);
      text("munition", EventMunitionName(e.munition));
      number("damage", e.damage);
      number("shield", e.shield);
      number("energy", e.energy);
      number("amount", e.amount);
      break;
    case BattleEventKind::kCollision:
      number("by", e.by);
      number("damage", e.damage);
      number("shield", e.shield);
      break;
    case BattleEventKind::kExplosion:
      text("munition", EventMunitionName(e.munition));
      number("x", e.x);
      number("y", e.y);
      number("reach", e.reach);
      number("energy", e.energy);
      break;
    case BattleEventKind::kDeath: {
      text("cause", DeathCauseName(e.cause));
      number("by", e.by);
      std::string weapon = DeathWeapon(e);
      if (weapon.empty()) {
        absent("munition");
      } else {
        text("munition", std::move(weapon));
      }
      number("damage", e.damage);
      number("shield", e.shield);
      if (e.cause == DeathCause::kError) {
        // The address counts from 0 but is printed from 1, so address 4 prints 5. It is widened
        // first so adding 1 cannot overflow a Word.
        number("instruction", static_cast<long long>(e.address) + 1);
      } else {
        absent("instruction");
      }
      break;
    }
    case BattleEventKind::kSignal:
      number("team", e.team);
      break;
  }
  return f;
}

std::string BattleEventLine(const BattleEvent& e) {
  std::string line = "event";
  for (const BattleEventField& field : BattleEventFields(e)) {
    line += ' ';
    switch (field.type) {
      case BattleEventField::kNumber:
        line += std::to_string(field.number);
        break;
      case BattleEventField::kText:
        // Spaces become hyphens so each field stays one space-separated token, e.g. "rocket
        // grenade" becomes "rocket-grenade".
        for (char c : field.text) line += c == ' ' ? '-' : c;
        break;
      case BattleEventField::kAbsent:
        line += '-';
        break;
    }
  }
  return line;
}
