// A robot's processor and body: the virtual machine that runs its bytecode and
// everything the battle knows about the robot (damage, energy, shield,
// position, speed, turret and sensor directions, hardware, team, interrupts,
// memories, fate).
//
// The body is held twice. `committed` is the state as of the end of the last
// chronon: what other robots, the view, the interrupt conditions and the hit
// rules see. `working` is the state during the robot's own turn: InitChronon
// copies committed into it, the program and physics change it, and
// PhysicalUpdate commits it again. Hits change `committed` directly.
//
// The member functions are split by topic:
//   cpucore.cpp     state, Initialize, InitChronon, SimulateChronon, Kill, icons
//   stack.cpp       Pull, Roll (Push, Pop and Peek are inline below)
//   operators.cpp   RunTurn: the dispatch loop and the one operator switch
//   registers.cpp   Recall, GetVariable, Store, the history registers
//   sensors.cpp     range finder, radar, doppler, nearest, follow, Scan
//   interrupts.cpp  RegisterToInterrupt, CheckInterrupt, GotoInterrupt
//   body.cpp        Damage and the other hits, CheckCollisions, PhysicalUpdate
#pragma once

#include "core/documents/hardware.h"
#include "core/language/encoding.h"
#include "core/word.h"

class Munition;
class CPU;

// A debugger's hook into one robot's turns. The arena gives it to the CPU of
// its debuggee only and runs that robot's turns through
// SimulateProbedChronon; every other robot runs the plain dispatch loop.
class CpuProbe {
 public:
  virtual ~CpuProbe() = default;
  // Called before the probed robot executes a word: after the checks of
  // energy and fate and after interrupt dispatch, with pc on the word about
  // to execute (which may lie outside the code: the robot then dies of it).
  // True suspends the robot's turn there; the arena then stops in the middle
  // of the chronon, and the next Arena::SimulateChronon resumes with exactly
  // this word, without asking again.
  virtual bool BeforeWord(const CPU& cpu) = 0;
};

// The ten words of a robot's body, in this order.
struct RobotState {
  Word damage = 0;  // remaining damage capacity; alive while above 0
  Word shield = 0;
  Word energy = 0;
  Word x = 0;
  Word y = 0;
  Word speedx = 0;
  Word speedy = 0;
  Word aim = 0;   // turret direction, 0..359
  Word look = 0;  // range-finder offset from aim
  Word scan = 0;  // radar offset from aim
};

// Killer codes: a positive code is the 1-based arena index of the robot that
// dealt the fatal blow. The arena's KILLERS table holds the texts of 0..-3.
constexpr Word KILLER_ALIVE = 0;
constexpr Word KILLER_BUGGY = -1;       // its own program or hardware
constexpr Word KILLER_OVERLOADED = -2;  // energy fell below -200
constexpr Word KILLER_DEAD = -3;        // a wall, or a killer that has left the arena

// Interrupt numbers; a lower number is more urgent.
enum InterruptNumber : int {
  INT_COLLISION = 0,
  INT_WALL = 1,
  INT_DAMAGE = 2,
  INT_SHIELD = 3,
  INT_TOP = 4,
  INT_BOTTOM = 5,
  INT_LEFT = 6,
  INT_RIGHT = 7,
  INT_RADAR = 8,
  INT_RANGE = 9,
  INT_TEAMMATES = 10,
  INT_ROBOTS = 11,
  INT_SIGNAL = 12,
  INT_CHRONON = 13,
};

class Ray;

class CPU {
 public:
  static constexpr int kStackSize = 100;
  static constexpr int kInterruptCount = 14;
  static constexpr int kVarCount = 26;         // a..z; the cells of x and y are unused
  static constexpr int kVectorSize = 101;      // vstore/vrecall cells 0..100
  static constexpr int kTeamMemorySize = 101;  // fstore/frecall cells 0..100
  static constexpr int kHistoryFirst = 31;     // history cells 31..99
  static constexpr int kHistorySize = 69;
  static constexpr Word kMaxOperator = 0x46;  // operator numbers above it are unknown
  // The word the code array holds after the program: an unknown operator.
  static constexpr Word kPastEnd = bytecode::OperatorWord(0xFFFFFF);

  CPU();
  ~CPU();
  CPU(const CPU&) = delete;
  CPU& operator=(const CPU&) = delete;

  // --- Life across battles (cpucore.cpp) ---
  // Takes a copy of the program; a null code kills the robot ("Robot is not
  // compiled") and drops any code held.
  void SetBytecode(const Word* code, Word length);
  void SetHardware(const HARDWARE& hw);
  // Prepares for a battle; the arena's current robot must be this robot.
  void Initialize();
  void SetPosition(Word x, Word y);

  // --- One turn in a chronon (cpucore.cpp) ---
  void InitChronon();
  // The same, told how many robots are alive, this one included (the arena
  // counts them once a chronon rather than once a robot). A robot without a
  // killer is alive or dead alike before and after its start of turn copies
  // its committed state: only a hit or a collision makes the two differ, and
  // a hit that leaves no damage kills.
  void InitChronon(UWord live);
  void SimulateChronon();
  // The turn of the arena's debuggee: SimulateChronon with its probe asked
  // before every word; a turn the probe suspended goes on at that word.
  void SimulateProbedChronon();

  // --- Queries ---
  Word GetXPosition() const { return committed.x; }
  Word GetYPosition() const { return committed.y; }
  Word GetEnergy() const { return committed.energy; }
  Word GetDamage() const { return committed.damage; }
  Word GetShield() const { return committed.shield; }
  UWord GetTeam() const { return team; }
  void SetTeam(UWord t) { team = t; }
  bool IsAlive() const { return working.damage > 0; }
  // A dead robot whose start of turn and turn would change nothing: InitChronon
  // leaves a robot with a killer alone, SimulateChronon runs no dead robot
  // that has a killer and sets only its count of instructions, to 0, unless
  // it is stunned.
  bool IdleWhileDead() const { return killer != 0 && !IsAlive() && (stunned != 0 || instructions == 0); }
  Word GetKiller() const { return working.damage <= 0 ? killer : 0; }
  UWord GetKilltime() const { return killer != 0 ? killTime : 0; }
  void SetKiller(Word code) { killer = code; }
  const HARDWARE& GetHardware() const { return hardware; }
  Word GetCodeLength() const { return codeLength; }
  // The one way a robot dies; ignored for code 0 and for a robot already dead.
  void Kill(Word code);

  // What a robot carries from one battle into the next: Initialize leaves
  // these alone, and a battle may change them (hstore, setparam). A battle
  // is run again from its start with them put back.
  struct Carried {
    Word history[kHistorySize] = {};
    Word collisionParam = 0;
    Word wallParam = 0;
    Word signalParam = 0;
    UWord team = 0;
  };
  Carried GetCarried() const;
  void SetCarried(const Carried& carried);

  // --- Under a debugger (RunTurn in operators.cpp; PeekRegister in registers.cpp) ---
  // The probe sees every word this robot executes in SimulateProbedChronon.
  // A suspended turn is forgotten.
  void SetProbe(CpuProbe* p) {
    probe = p;
    turnSuspended = false;
  }
  CpuProbe* GetProbe() const { return probe; }
  // The probe stopped this robot's turn before a word; SimulateChronon goes
  // on from there.
  bool IsTurnSuspended() const { return turnSuspended; }
  // Read-only views, for inspection.
  Word GetPC() const { return pc; }
  const Word* GetCode() const { return code; }
  Word GetStackCount() const { return stackCount; }
  const Word* GetStack() const { return stack; }  // bottom first
  bool GetInterruptsEnabled() const { return intEnabled; }
  Word GetInterruptHandler(int n) const { return intHandler[n]; }
  bool GetInterruptPending(int n) const { return intPending[n]; }
  Word GetInterruptParam(int n) const { return intParam[n]; }
  Word GetInstructions() const { return instructions; }
  Word GetRawKiller() const { return killer; }
  const RobotState& GetWorkingState() const { return working; }
  const RobotState& GetCommittedState() const { return committed; }
  // Register reg as the robot's program would read it now (Recall), without
  // changing anything: the random draw is taken from a copy of the battle's
  // generator, and the registers a program cannot read give false. The arena's
  // current robot must be this robot (sensors skip it).
  bool PeekRegister(Word reg, Word* value);

  // --- Stack; every fault kills the robot ---
  void Push(Word value) {
    if (Unsigned(stackCount) >= Unsigned(kStackSize)) {  // stackCount is never negative
      Fail("Stack overflow");
      return;
    }
    stack[stackCount++] = value;
  }
  Word Pop() {
    if (stackCount <= 0) {
      Fail("Stack underflow");
      return 0;
    }
    return stack[--stackCount];
  }
  Word Peek() {
    if (stackCount <= 0) {
      Fail("Stack underflow");
      return 0;
    }
    return stack[stackCount - 1];
  }
  void Pull(Word n);  // the word at depth n comes to the top, 1 <= n <= stackCount
  void Roll(Word n);  // the top word sinks n places, 0 <= n <= stackCount - 1

  // --- Registers (registers.cpp) ---
  // The executing robot's value of register reg (its working state).
  Word Recall(Word reg);
  // For the rest of the system: the committed body for the ten body
  // registers, Recall for the others; 0 outside the register range.
  Word GetVariable(Word reg);
  // 0 outside the register range, else Recall: the working value.
  Word GetRealVariable(Word reg);
  void Store(Word reg, Word value);
  void HStore(Word index, Word value);
  Word HRecall(Word index);
  void ClearHistory();

  // --- Interrupts (interrupts.cpp) ---
  Word RegisterToInterrupt(Word reg);
  // Evaluates condition n and stores the result in intPending[n].
  void CheckInterrupt(UWord n);
  // Serves the most urgent pending interrupt with a handler; true if entered.
  bool GotoInterrupt();

  // --- Sensors (sensors.cpp) ---
  // The register `reg` of the robot in the scanner's sight (srecall).
  Word Scan(Word reg);

  // --- Hits, collisions, motion (body.cpp) ---
  // A hit of `type` (compared with the armour type) for `amount` points; a
  // fatal one is credited to killer code `killer`.
  void Damage(int type, Word amount, Word killer);
  void FeedbackDamage(int type, Word amount, Word killer);
  void Stick(Word amount);
  void Blind(Word amount);
  void Stun(Word amount);
  void KillShield();
  // Robots touch when their centres, each coordinate taken as a float, are
  // closer than 20 (their squared distance is below 400). A collision point
  // holds a centre's coordinates as these floats, which are whole numbers.
  struct CollisionPoint {
    int64_t x, y;
  };
  static CollisionPoint CollisionPointOf(Word x, Word y) {
    return {static_cast<int64_t>(static_cast<float>(x)), static_cast<int64_t>(static_cast<float>(y))};
  }
  // The test of sqr_dist(...) < 400 on the floats, in whole numbers: the
  // differences are whole numbers (exact in 64 bits); one of 20 or more
  // makes the squared distance at least 400 whatever its rounding, and below
  // 20 along both axes every square and the sum are exact.
  static bool Touch(const CollisionPoint& a, const CollisionPoint& b) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dx > -20 && dx < 20 && dy > -20 && dy < 20 && dx * dx + dy * dy < 400;
  }
  CollisionPoint GetCollisionPoint() const { return CollisionPointOf(committed.x, committed.y); }
  // The collisions of this robot, the arena's current robot: a wall first,
  // then each robot i whose bit (1 << i) is set in `touching` and which is
  // still alive, in index order. The arena finds the touching robots once a
  // chronon for every pair (Arena::FinishChronon); CheckCollisions() looks
  // at every other live robot itself.
  void CheckCollisions(unsigned touching);
  void CheckCollisions();
  void PhysicalUpdate();

 private:
  friend struct CPUInspector;  // tests read and set the state
  friend class ArenaSnapshot;  // keeps and puts back the battle state (snapshot.h)

  // The robot's turn from pc until its budget is spent, it ends its turn, it
  // runs out of energy or it dies (operators.cpp). kAlive is false for a
  // robot that runs with no damage left without having been killed.
  // kProbed asks the probe before every word and may suspend the turn there;
  // the next call resumes at that word.
  template <bool kAlive, bool kProbed>
  void RunTurn();

  // The robot's picture becomes the icon `index` names (a role as -k) of the
  // current robot's document; a robot without that icon shows its default.
  void ShowIcon(Word index);
  // A hit shows `role` only when the robot touched nothing at the last
  // collision check and the program has not chosen its own picture.
  void ShowHitIcon(int role);
  // The error of a robot: the message at pc, then the robot dies (code -1).
  // Callers pass the formatted text's arguments through RobotErrorMessage
  // themselves; this is for the plain texts.
  void Fail(const char* text);

  // --- Sensor helpers (sensors.cpp) ---
  // Sight search: the nearest live robot other than this one whose distance
  // along `sight` (Ray::Distance, radius 10) is non-zero and below `bound`
  // (earlier index on a tie); -1 if none. kSkipTeammates passes over robots
  // of this robot's non-zero team. Writes the distance found (`bound` when
  // none).
  template <bool kSkipTeammates>
  Word FindInSight(const Ray& sight, UWord bound, UWord* distance) const;
  // What the radar sees: the truncated squared distance of the nearest
  // munition in its cone and that munition's velocity.
  struct RadarSight {
    UWord sqrDistance = 0;
    float speedX = 0, speedY = 0;
  };
  // Radar cone: the nearest visible munition within 19 degrees of aim + scan;
  // false if none.
  bool FindInRadar(RadarSight* sight);
  // FindInRadar, remembered within a turn (see SensorMemo). The memo is
  // tested in line (sensors.cpp); the search and the filling of the memo are
  // out of line (SearchRadar), so that a reading given again saves no
  // registers.
  bool LookInRadar(RadarSight* sight);
  [[gnu::noinline]] bool SearchRadar(RadarSight* sight, Word direction, UWord munitions);
  // 0.5 - (uy * px + ux * py), truncated, for a velocity seen along `direction`.
  Word PerpendicularSpeed(float vx, float vy, Word direction) const;
  // The compass bearing to (tx, ty) as 1..360 (straight up gives 360).
  Word BearingTo(Word tx, Word ty) const;
  // Recall of register number n (0 to kRegisterCount - 1) that is neither a
  // variable nor a body field, for a live robot: what the arena, the sensors
  // and the collisions tell it. The turn loop reads variables and body fields
  // in place and calls this for the rest.
  Word RecallComputed(int n);
  // Store to register number n (0 to kRegisterCount - 1) that is not a
  // variable, for a live robot: the body, the sensors' aims and the weapons.
  void StoreComputed(int n, Word value);
  // The sensors' searches are kept out of line, so that RecallComputed stays
  // a switch of short cases and tail calls, without saving registers for
  // them. The range finder and nearest test the blindness and their memos in
  // line (a reading given again is a few compares in RecallComputed) and
  // search out of line (MeasureRange, MeasureNearest, which fill the memo
  // during a plain turn).
  Word ReadRange() {
    if (blind > 0) return 0;
    const Word direction = WrapAdd(working.aim, working.look);
    if (Remembers(rangeMemo, direction)) return rangeValue;
    return MeasureRange(direction);
  }
  [[gnu::noinline]] Word MeasureRange(Word direction);
  [[gnu::noinline]] Word ReadDoppler();
  [[gnu::noinline]] Word ReadRadar();
  [[gnu::noinline]] Word ReadDeflection();
  [[gnu::noinline]] Word ReadApproach();
  Word ReadNearest() {
    if (blind > 0) return 0;
    if (RemembersPlace(nearestMemo)) return nearestValue;
    return MeasureNearest();
  }
  [[gnu::noinline]] Word MeasureNearest();
  // The bearing ReadNearest gives when the robot is not blinded.
  Word FindNearest();
  [[gnu::noinline]] Word ReadFollow();
  [[gnu::noinline]] Word ReadRobots();
  [[gnu::noinline]] Word ReadTeammates();
  [[gnu::noinline, gnu::cold]] Word RecallUnknown(int n);

  // ====== Members added with the operators, registers, sensors and interrupts ======
  // (keep additions inside this block; public ones after a `public:` label,
  // ending with `private:`)
  // Operators, registers, sensors and interrupts: operators.cpp,
  // registers.cpp, sensors.cpp, interrupts.cpp.

  // Pops `count` words into out[0..count-1], the top word last (so a b -> out
  // = {a, b}); false once the robot has died of a stack fault.
  bool PopOperands(Word* out, int count);
  // The arc sine or arc cosine operator: a b -> the angle of b / a.
  void ArcOperator(bool sine);
  // Pops a register reference and turns it into an interrupt number; false
  // when the robot has died (no such interrupt, or the stack was empty).
  bool PopInterrupt(int* number);

  // StoreComputed's cases that call out, kept out of line so that the
  // others run without saving registers: the range and/or radar interrupts'
  // conditions evaluated (CheckInterrupt) after the turret or a sensor
  // turned, and the program's own picture (nikpmup).
  [[gnu::noinline]] void CheckSightInterrupts(bool range, bool radar);
  [[gnu::noinline]] void ShowOwnIcon();

  // Register writes that pay with energy (registers.cpp).
  void Jump(Word* position, Word value);
  void SetSpeed(Word* speed, Word value);
  [[gnu::noinline]] void SetSpeedGuarded(Word* speed, Word value);
  void SetShield(Word value);
  // Fires munition `type` with `value` energy; a robot without the weapon
  // dies with `missing`.
  [[gnu::noinline]] void FireWeapon(unsigned type, bool equipped, const char* missing, Word value);
  [[gnu::noinline]] void FireHellbore(Word value);
  [[gnu::noinline]] void FireReflector(Word value);

  // The range finder's ray along `direction`, from 10 units off the robot's
  // centre (sensors.cpp).
  Ray RangeSight(Word direction) const;
  // The conditions of the range and radar interrupts (sensors.cpp).
  bool RangeCondition();
  bool RadarCondition();

  // The two kinds of collision CheckCollisions finds (body.cpp): touching a
  // wall, and touching robot i. Out of line: most chronons touch nothing.
  [[gnu::noinline]] void HitWall();
  [[gnu::noinline]] void TouchRobot(UWord i);

  // ====== end of added members ======

  RobotState committed;
  RobotState working;
  Word iconShield = 0;     // committed shield when the automatic icon was last chosen
  bool iconDirty = false;  // a passing event's icon shows; the next turn resets it
  Word stuck = 0;          // glue time left
  Word blind = 0;          // paint time left; every sensor reads 0 meanwhile
  Word stunned = 0;        // stun time left; no execution, no motion
  bool robotCollision = false;
  bool wallCollision = false;
  bool friendCollision = false;
  Word iconOverride = -1;  // -1 automatic icons; otherwise chosen by the program
  UWord robotsAlive = 0;   // live robots when last counted
  Word killer = 0;
  UWord killTime = 0;
  HARDWARE hardware;
  Word* code = nullptr;  // owned
  Word codeLength = 0;
  UWord team = 0;
  Word pc = 0;
  Word stack[kStackSize] = {};
  Word stackCount = 0;
  Word intHandler[kInterruptCount] = {};
  bool intPending[kInterruptCount] = {};
  Word intParam[kInterruptCount] = {};
  bool intEnabled = false;
  Word instructions = 0;
  Word follow = -1;
  Word vars[kVarCount] = {};
  Word vector[kVectorSize] = {};
  Word teamMemory[kTeamMemorySize] = {};
  Word history[kHistorySize] = {};

  // Sensor readings remembered within one plain turn. A robot's program often
  // reads a sensor several times in a row ("range 0 > range 200 < and"): in
  // its own turn nothing the sensors look at changes but what the robot does
  // itself, so a reading is given again while the robot stands where it
  // stood, looks where it looked and (for the radar) has fired nothing since.
  // sensorTurn is odd during a plain turn (CPU::SimulateChronon) and even
  // otherwise; a reading made outside a plain turn (the debugger, the
  // interrupt conditions at a chronon's start) neither uses nor fills a memo.
  struct SensorMemo {
    uint64_t turn = 0;   // sensorTurn when made
    uint64_t place = 0;  // the robot's working position then (WorkingPlace)
    Word direction = 0;  // aim + look or aim + scan
  };
  // x and y in one number, compared at once.
  uint64_t WorkingPlace() const {
    return uint64_t{Unsigned(working.x)} | uint64_t{Unsigned(working.y)} << 32;
  }
  bool InPlainTurn() const { return (sensorTurn & 1) != 0; }
  // The memo's turn and place: all that nearest, which looks in no
  // direction, tests (its memo is filled with direction 0).
  bool RemembersPlace(const SensorMemo& memo) const {
    return memo.turn == sensorTurn && InPlainTurn() && memo.place == WorkingPlace();
  }
  bool Remembers(const SensorMemo& memo, Word direction) const {
    return RemembersPlace(memo) && memo.direction == direction;
  }
  void Remember(SensorMemo* memo, Word direction) const {
    memo->turn = sensorTurn;
    memo->place = WorkingPlace();
    memo->direction = direction;
  }
  uint64_t sensorTurn = 0;
  SensorMemo rangeMemo;
  Word rangeValue = 0;
  SensorMemo nearestMemo;  // direction 0
  Word nearestValue = 0;
  SensorMemo radarMemo;
  UWord radarMunitions = 0;  // the munitions in the arena then: a turn only adds some
  bool radarAny = false;
  RadarSight radarSight;

  // The debugger's probe (null for every robot but the debuggee), and
  // whether it suspended the turn before the word at pc.
  CpuProbe* probe = nullptr;
  bool turnSuspended = false;
};
