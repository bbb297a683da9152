#include "core/arena/events.h"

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
