#include <cstring>
#include <new>

#include "core/arena/globals.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/view.h"

CPU::CPU() {
  ZeroHardware(hardware);
  committed.energy = working.energy = 40;
  committed.damage = working.damage = 30;
  for (Word& h : intHandler) h = -1;
}

CPU::~CPU() { delete[] code; }

void CPU::SetBytecode(const Word* newCode, Word length) {
  if (newCode == nullptr) {
    RobotErrorMessage("Robot is not compiled", 0);
    delete[] code;
    code = nullptr;
    codeLength = 0;
    Kill(KILLER_BUGGY);
    return;
  }
  delete[] code;
  code = nullptr;
  codeLength = 0;
  if (length < 0) length = 0;
  // An empty program is held too: the robot dies at its first fetch. The
  // word past the end is kPastEnd (see RunTurn).
  Word* copy = new (std::nothrow) Word[static_cast<std::size_t>(length) + 1];
  if (copy == nullptr) {
    Error("Out of memory");
    return;
  }
  if (length > 0) std::memcpy(copy, newCode, sizeof(Word) * static_cast<std::size_t>(length));
  copy[length] = kPastEnd;
  code = copy;
  codeLength = length;
}

void CPU::SetHardware(const HARDWARE& hw) { hardware = hw; }

void CPU::SetPosition(Word x, Word y) {
  committed.x = working.x = x;
  committed.y = working.y = y;
}

void CPU::ShowIcon(Word index) {
  UWord current = TheArena.GetCurrentRobot();
  view::SetIcon(static_cast<Word>(current), TheArena.GetRobot(current).GetIcon(index));
}

void CPU::ShowHitIcon(int role) {
  if (robotCollision || wallCollision || iconOverride != -1) return;
  ShowIcon(-role);
  iconDirty = true;
}

void CPU::Fail(const char* text) {
  if (!IsAlive()) return;
  RobotErrorMessage("%s", pc, text);
  Kill(KILLER_BUGGY);
}

void CPU::Kill(Word code_) {
  if (code_ == 0 || killer != 0) return;
  if ((code_ == KILLER_BUGGY || code_ == KILLER_OVERLOADED) && TheArena.GetListener() != nullptr) {
    // Hits and collisions tell their own deaths. This one takes what the
    // robot has left when the chronon's state is committed.
    BattleEvent e;
    e.kind = BattleEventKind::kDeath;
    e.robot = static_cast<Word>(TheArena.GetCurrentRobot());
    e.cause = code_ == KILLER_BUGGY ? DeathCause::kError : DeathCause::kOutOfEnergy;
    if (code_ == KILLER_BUGGY) e.address = pc;
    e.damage = committed.damage;
    e.shield = WrapSub(committed.shield, working.shield);
    TheArena.Tell(e);
  }
  working.damage = 0;
  killer = code_;
  killTime = TheArena.GetChronon();
  UWord current = TheArena.GetCurrentRobot();
  const unsigned char* death = TheArena.GetRobot(current).GetIcon(-kRoleDeath);
  view::SetIcon(static_cast<Word>(current), death);
  view::ExplodeRobot(static_cast<Word>(current), death);
}

void CPU::Initialize() {
  committed.damage = static_cast<Word>(hardware.damage);
  committed.shield = static_cast<Word>(hardware.shield);
  committed.energy = static_cast<Word>(hardware.energy);
  committed.speedx = committed.speedy = 0;
  committed.aim = 90;  // the turret points right
  committed.look = committed.scan = 0;
  working = committed;

  robotCollision = wallCollision = friendCollision = false;
  stuck = blind = stunned = 0;
  follow = -1;

  if (code != nullptr) {
    killer = 0;
  } else {
    // A robot without code takes part as dead.
    killer = KILLER_BUGGY;
    working.damage = 0;
    killTime = 0;
  }

  iconOverride = -1;
  ShowIcon(-kRoleShieldsDown);
  iconShield = committed.shield;
  iconDirty = true;

  robotsAlive = TheArena.GetNumRobots();

  pc = 0;
  stackCount = 0;
  intEnabled = false;
  turnSuspended = false;
  for (int i = 0; i < kInterruptCount; ++i) {
    intHandler[i] = -1;
    intPending[i] = false;
  }
  // The collision, wall and signal parameters are not used and keep theirs.
  intParam[INT_DAMAGE] = static_cast<Word>(hardware.damage);
  intParam[INT_SHIELD] = static_cast<Word>(hardware.shield);
  intParam[INT_TOP] = 20;
  intParam[INT_BOTTOM] = TheArena.GetHeight() - 20;
  intParam[INT_LEFT] = 20;
  intParam[INT_RIGHT] = TheArena.GetWidth() - 20;
  intParam[INT_RADAR] = static_cast<Word>(TheArena.GetMaxRange());
  intParam[INT_RANGE] = static_cast<Word>(TheArena.GetMaxRange());
  intParam[INT_TEAMMATES] = static_cast<Word>(TheArena.GetMaxRobots()) - 1;
  intParam[INT_ROBOTS] = static_cast<Word>(TheArena.GetMaxRobots());
  intParam[INT_CHRONON] = 0;

  // The history survives battles; it is cleared when a robot joins.
  for (Word& v : vars) v = 0;
  for (Word& v : vector) v = 0;
  for (Word& v : teamMemory) v = 0;

  if (!TournamentHardwareLegal(hardware)) {
    const char* name = TheArena.GetRobot(TheArena.GetCurrentRobot()).GetRobotName();
    RobotErrorMessage("Error: Robot %s has illegal or excessive hardware", 0, name != nullptr ? name : "");
    Kill(KILLER_BUGGY);
  }
}

CPU::Carried CPU::GetCarried() const {
  Carried c;
  std::memcpy(c.history, history, sizeof history);
  c.collisionParam = intParam[INT_COLLISION];
  c.wallParam = intParam[INT_WALL];
  c.signalParam = intParam[INT_SIGNAL];
  c.team = team;
  return c;
}

void CPU::SetCarried(const Carried& c) {
  std::memcpy(history, c.history, sizeof history);
  intParam[INT_COLLISION] = c.collisionParam;
  intParam[INT_WALL] = c.wallParam;
  intParam[INT_SIGNAL] = c.signalParam;
  team = c.team;
}

void CPU::InitChronon() { InitChronon(TheArena.GetLiveRobots()); }

void CPU::InitChronon(UWord live) {
  if (killer != 0) return;
  // The arena is never less than kMinSize wide and high, so a coordinate lies
  // within 0..width exactly when it does as an unsigned number.
  const Word width = TheArena.GetWidth(), height = TheArena.GetHeight();
  if (__builtin_expect(Unsigned(committed.x) > Unsigned(width), 0)) committed.x = committed.x < 0 ? 0 : width;
  if (__builtin_expect(Unsigned(committed.y) > Unsigned(height), 0))
    committed.y = committed.y < 0 ? 0 : height;
  working = committed;

  if (stuck > 0) --stuck;
  if (blind > 0) --blind;

  // The conditions evaluated at the start of every turn, as CheckInterrupt
  // evaluates them (inline here: this runs for every robot every chronon).
  // The range and radar conditions hold only with interrupts enabled and the
  // robot not blinded, and look at nothing otherwise.
  intPending[INT_COLLISION] = robotCollision;
  intPending[INT_WALL] = wallCollision;
  if (__builtin_expect(intEnabled && blind <= 0, 0)) {
    intPending[INT_RANGE] = RangeCondition();
    intPending[INT_RADAR] = RadarCondition();
  } else {
    intPending[INT_RANGE] = intPending[INT_RADAR] = false;
  }
  intPending[INT_CHRONON] = TheArena.GetChronon() >= Unsigned(intParam[INT_CHRONON]);
  if (live < robotsAlive) {
    CheckInterrupt(INT_ROBOTS);
    CheckInterrupt(INT_TEAMMATES);
    robotsAlive = live;
  }

  // The automatic icon: with the shield as when the icon was last chosen and
  // no passing icon to reset there is nothing to do.
  if (iconOverride == -1 && (committed.shield != iconShield || iconDirty)) {
    bool shieldChanged = (committed.shield == 0) != (iconShield == 0);
    if (shieldChanged || iconDirty) ShowIcon(committed.shield != 0 ? -kRoleShieldsUp : -kRoleShieldsDown);
    iconShield = committed.shield;
    iconDirty = false;
  }
  instructions = 0;
}

void CPU::SimulateChronon() {
  if (stunned != 0) return;
  instructions = 0;  // the plain turn starts from this
  // A plain turn moves sensorTurn on to odd as it starts and to even as it
  // ends (see SensorMemo); a robot with no turn moves it on as far.
  if (IsAlive())
    RunTurn<true, false>();
  else if (killer == 0)
    RunTurn<false, false>();
  else
    sensorTurn += 2;
}

void CPU::SimulateProbedChronon() {
  if (probe == nullptr) {
    SimulateChronon();
    return;
  }
  if (!turnSuspended) {
    if (stunned != 0) return;
    instructions = 0;
  }
  if (IsAlive())
    RunTurn<true, true>();
  else if (killer == 0)
    RunTurn<false, true>();
}
