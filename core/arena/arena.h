// The battlefield: a width by height square holding up to six robots (each a
// Robot document with its CPU) and every munition in flight. The arena places
// the robots, draws their execution order and advances the battle one
// chronon at a time:
//   1. every robot runs its turn, in execution order;
//   2. every munition moves;
//   3. every robot moves, regenerates and commits its turn;
//   4. every live robot checks collisions and takes its hits;
//   5. the chronon is counted and the end rules decide whether to go on.
// There is one arena, TheArena (globals.h). Every random number of a battle
// and of a tournament comes from the arena's one generator (random.h), so the
// order of the draws decides the outcome.
#pragma once

#include <memory>

#include "core/arena/events.h"
#include "core/arena/munition.h"
#include "core/arena/random.h"
#include "core/documents/robot.h"
#include "core/language/linklist.h"
#include "core/processor/cpu.h"
#include "core/word.h"

// One robot slot: the robot document and its processor, created once with the
// arena and never reallocated.
struct RobotSlot {
  CPU cpu;  // first: a slot's address is its processor's
  Robot robot;
  // Whether a battle has placed this robot since it came into the arena;
  // until then its processor holds no position and no figures of its own.
  bool placed = false;
};

// Texts of the killer codes 0, -1, -2, -3, indexed by the negated code.
extern const char* const KILLERS[4];

// What a battle starts from besides its robots' documents (their bytecode
// and hardware): the generator's state just before placement, the arena's
// size, and what each robot carries from earlier battles (history cells,
// team, the interrupt parameters a battle does not reset). StartBattle
// records it; RestartBattle runs the same battle again from it. A battle
// inside a tournament continues the tournament's random sequence, so the
// generator's whole state is kept, not a seed.
struct BattleStart {
  RandomState random;
  Word width = 300;
  Word height = 300;
  UWord numRobots = 0;
  CPU::Carried carried[6];
};

class Arena {
 public:
  // Sizes the arena accepts: placement needs 30 units of margin on each side
  // plus room to draw, and squared distances must stay exact.
  static constexpr Word kMinSize = 61;
  static constexpr Word kMaxSize = 10000;

  Arena();
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Prepares and starts a battle. reseed false leaves the generator alone
  // (the battle continues its sequence); reseed true seeds it with `seed`,
  // which is first drawn from the clock unless sameSeed. Always true.
  bool StartBattle(bool sameSeed, bool reseed);
  // Runs one chronon (starting a battle first when none runs); true while the
  // battle goes on. When the debuggee's probe suspends its turn the chronon
  // stops there (true, IsMidChronon) and the next call finishes it: the
  // robots after the debuggee run, munitions and robots move, hits apply.
  bool SimulateChronon();
  // A chronon was stopped in the debuggee's turn and is not finished.
  bool IsMidChronon() const { return midChronon && running; }
  // The start of the current (or last) battle, as StartBattle recorded it.
  const BattleStart& GetBattleStart() const { return battleStart; }
  // Starts the battle that began from `start` again: the same size, the
  // generator and every robot's carried state put back, then StartBattle
  // without reseeding. The robots must be those of that battle.
  void RestartBattle(const BattleStart& start);
  // The end rules applied to the present state; false when no battle runs.
  bool GetBattleState() const;
  void StopBattle() { running = false; }

  // Roster. Each of these stops the battle first.
  bool AddRobot(Robot& robot);
  // Loads a robot file into the next free slot; false (nothing changes) when
  // the arena is full or the file does not load.
  bool OpenRobot(const char* path);
  // Removes the robot of slot index; false for an index that holds no robot.
  bool RemoveRobot(UWord index);

  UWord GetChronon() const { return chronon; }
  UWord GetNumRobots() const { return numRobots; }
  UWord GetCurrentRobot() const { return currentRobot; }
  Word GetWidth() const { return width; }
  Word GetHeight() const { return height; }
  // The same as floats (kept with them: munitions compare with them each chronon).
  float GetFloatWidth() const { return floatWidth; }
  float GetFloatHeight() const { return floatHeight; }
  Word GetDebuggee() const { return debuggee; }
  // Makes robot `slot` the debuggee (-1: none), whose turns `probe` watches;
  // the previous debuggee loses its probe. Not while a chronon is suspended:
  // finish the chronon first. Removing the debuggee's robot ends debugging.
  void SetDebuggee(Word slot, CpuProbe* probe);
  // Register reg of robot `slot` as its program would read it now, changing
  // nothing (CPU::PeekRegister, with the arena's current robot set to it).
  bool InspectRegister(UWord slot, Word reg, Word* value);
  UWord GetMaxRange() const { return maxRange; }
  UWord GetMaxRobots() const { return maxRobots; }
  Word GetSeed() const { return seed; }
  // The seed the next StartBattle(true, true) uses (a replay).
  void SetSeed(Word s) { seed = s; }
  // The robot index that runs k-th in every chronon of this battle.
  Word GetOrder(UWord k) const { return k < maxRobots ? order[k] : -1; }
  bool IsRunning() const { return running; }
  // The one random stream of battles and tournaments.
  Random& GetRandom() { return random; }
  const Random& GetRandom() const { return random; }
  // How many battles have started (StartBattle calls) since the program began.
  UWord GetBattleCount() const { return battleCount; }
  // The generator's state at the start of the last battle, after any
  // seeding, before its first draw.
  const RandomState& GetStartRandom() const { return battleStart.random; }
  // History cell 31 + cell (0 to 68) of the robot in slot at the start of the
  // last battle; 0 outside these ranges.
  Word GetStartHistory(UWord slot, int cell) const;

  bool IsRobot(UWord index) const { return index < numRobots; }
  // A robot is placed by the start of a battle; one added since has no place
  // (and no energy or damage of its own) yet.
  bool IsPlaced(UWord index) const { return index < numRobots && slots[index]->placed; }
  // For an index that holds no robot: "Non-existant robot %u requested", the
  // battle stops and slot 0's object is returned.
  Robot& GetRobot(UWord index) {
    if (__builtin_expect(index < numRobots, 1)) return slots[index]->robot;
    return MissingRobot(index)->robot;
  }
  CPU& GetPhysicalRobot(UWord index) {
    if (__builtin_expect(index < numRobots, 1)) return slots[index]->cpu;
    return MissingRobot(index)->cpu;
  }
  // During the robots' turns of a chronon run by SimulateChronon: bit i is
  // set for each slot i whose robot is alive (a robot's start of turn and its
  // turn change whether it is alive, but no other robot's, so the set stays
  // true for every robot but the one whose turn it is). 0 at any other time:
  // the sensors then look at every slot.
  unsigned GetLiveDuringTurns() const { return liveDuringTurns; }
  // For an index known to be below GetNumRobots(), without the test.
  const CPU& RobotBelowCount(UWord index) const { return slots[index]->cpu; }
  UWord GetLiveRobots() const {
    // A lone robot is looked at alone. Otherwise: every slot holds a
    // processor from the arena's start to its end, so all six are counted (a
    // loop of fixed length, without branches) and those past numRobots
    // (none in a full arena) taken off again.
    if (numRobots <= 1) return numRobots == 1 && slots[0]->cpu.IsAlive() ? 1 : 0;
    UWord live = 0;
    for (UWord i = 0; i < kSlots; ++i) live += LiveCount(slots[i]->cpu);
    for (UWord i = numRobots; i < kSlots; ++i) live -= LiveCount(slots[i]->cpu);
    return live;
  }
  UWord GetTeamSize(UWord team) const;
  // 1 for a live processor, else 0: damage above 0 is where its negation,
  // in 64 bits, has the sign bit.
  static UWord LiveCount(const CPU& cpu) {
    return static_cast<UWord>(static_cast<uint64_t>(-static_cast<int64_t>(cpu.GetWorkingState().damage)) >>
                              63);
  }

  // Accepted from kMinSize to kMaxSize; anything else is ignored.
  void SetWidth(Word w);
  void SetHeight(Word h);
  bool SetMaxRobots(UWord) { return false; }

  // The one listener of battle events (core/arena/events.h); null: none, and
  // nothing is computed for events.
  void SetListener(BattleListener* l) { listener = l; }
  BattleListener* GetListener() const { return listener; }
  // Tells the listener (there must be one) the event, stamped with the chronon.
  void Tell(BattleEvent event);
  // Tells a hit or a collision of robot `slot` from the robot's state before
  // it, then its death if it died of it.
  struct BodyState {
    Word damage, shield, energy;
    bool alive;
  };
  BodyState StateOf(UWord slot);
  void TellHarm(BattleEvent event, UWord slot, const BodyState& before);

  // Launches a munition from the current robot's committed position.
  void AddMunition(unsigned type, Word energy, Word aim);
  void EnumerateMunitions(void (*fn)(Munition&));
  // Calls fn(const Munition&) for every munition, head to tail. For the
  // robots' sensors during their turn; the list's cursor is left where it was.
  template <typename Fn>
  void ForEachMunition(Fn&& fn) {
    auto mark = munitions.mark_cursor();
    for (munitions.first(); munitions.is_item(); munitions.next())
      fn(static_cast<const Munition&>(munitions.get_data()));
    munitions.restore_cursor(mark);
  }
  UWord GetMunitionCount() const { return static_cast<UWord>(munitions.list_length()); }

  // The execution-order draw: each robot b in turn draws r = random() % 100 + 1
  // and takes the r-th free entry counted from the entry after a cursor that
  // carries on from robot to robot (wrapping at count). Fills order[0..count).
  template <typename Draw>
  static void DrawExecutionOrder(Word* order, UWord count, Draw&& random) {
    for (UWord k = 0; k < count; ++k) order[k] = -1;
    // The cursor moves before it looks, so the entry it stands on is taken
    // only after a full lap.
    // Counting r free entries round and round lands where counting the
    // remainder of r - 1 by the number free, plus one, does (r >= 1).
    UWord p = 0;
    for (UWord b = 0; b < count; ++b) {
      const int r = random() % 100 % static_cast<int>(count - b) + 1;
      int counted = 0;
      for (;;) {
        p = p + 1 < count ? p + 1 : 0;
        if (order[p] == -1 && ++counted == r) {
          order[p] = static_cast<Word>(b);
          break;
        }
      }
    }
  }

 private:
  friend struct ArenaInspector;  // tests set the chronon and the munitions
  friend class ArenaSnapshot;    // keeps and puts back the battle state (snapshot.h)

  // The error of a request for a robot that is not there: the battle stops
  // and slot 0 stands in.
  [[gnu::noinline, gnu::cold]] RobotSlot* MissingRobot(UWord index);
  void UpdateMunitions();
  void TellExplosions();
  // The hits of robot i, the current robot, after its collisions; false when
  // a munition that cannot hit did (the battle is then stopped).
  bool ApplyHits(UWord i);
  void Resized();
  // The end rules.
  bool BattleGoesOn() const;
  // The arena view learns what slot `index` shows (its icon 0, or default).
  void ShowSlotIcon(UWord index);

  BattleListener* listener = nullptr;
  UWord maxRobots = 6;
  bool running = false;
  UWord chronon = 0;
  Word seed = 0;
  UWord numRobots = 0;
  UWord currentRobot = 0;
  Word debuggee = -1;
  Word width = 300;
  Word height = 300;
  float floatWidth = 300, floatHeight = 300;
  UWord maxRange = 424;
  static constexpr UWord kSlots = 6;
  std::unique_ptr<RobotSlot> slots[kSlots];
  Word order[6] = {-1, -1, -1, -1, -1, -1};
  unsigned liveDuringTurns = 0;  // see GetLiveDuringTurns
  LinkList<Munition> munitions;
  Random random;
  UWord battleCount = 0;
  BattleStart battleStart;
  // A chronon suspended in the debuggee's turn, which ran k-th: the next
  // SimulateChronon goes on with robot order[resumeAt].
  bool midChronon = false;
  UWord resumeAt = 0;
  // The chronon with a debuggee, whose turn may be suspended (and is then
  // resumed, without a new InitChronon). Apart from SimulateChronon so that a
  // battle without a debuggee pays one test per chronon for it.
  [[gnu::noinline]] bool SimulateDebuggedChronon();
  // After the robots' turns: munitions, motion, hits, the chronon's count.
  bool FinishChronon();
};
