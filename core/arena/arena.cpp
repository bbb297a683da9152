#include "core/arena/arena.h"

#include <cstdint>
#include <ctime>
#include <utility>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/messages.h"
#include "core/view.h"

const char* const KILLERS[4] = {"Alive", "Buggy", "Overloaded", "Dead"};

namespace {

// The robot messages name the robot the arena is working for.
int CurrentRobotForMessages() { return static_cast<int>(TheArena.GetCurrentRobot()); }
const char* RobotNameForMessages(int robot) {
  if (robot < 0 || !TheArena.IsRobot(static_cast<UWord>(robot))) return nullptr;
  return TheArena.GetRobot(static_cast<UWord>(robot)).GetRobotName();
}

}  // namespace

Arena::Arena() {
  for (auto& slot : slots) slot = std::make_unique<RobotSlot>();
  SetCurrentRobotQuery(CurrentRobotForMessages, RobotNameForMessages);
}

Arena::~Arena() {
  munitions.list_clear();
  // Each slot destroys its CPU before its Robot (reverse member order).
  for (auto& slot : slots) slot.reset();
}

// ---------------------------------------------------------------- roster

void Arena::ShowSlotIcon(UWord index) {
  Robot& robot = slots[index]->robot;
  view::SetIcon(static_cast<Word>(index), robot.IsIcon(0) ? robot.GetIcon(0) : nullptr);
}

bool Arena::AddRobot(Robot& robot) {
  running = false;
  if (numRobots == maxRobots) return false;
  RobotSlot& slot = *slots[numRobots];
  slot.robot = robot;
  slot.cpu.SetHardware(slot.robot.GetHardware());
  slot.cpu.ClearHistory();
  slot.cpu.SetKiller(0);
  slot.placed = false;
  ++numRobots;
  ShowSlotIcon(numRobots - 1);
  return true;
}

bool Arena::OpenRobot(const char* path) {
  running = false;
  if (numRobots == maxRobots) return false;
  RobotSlot& slot = *slots[numRobots];
  bool loaded = slot.robot.Load(path);
  if (!loaded) {
    slot.robot.UnloadRobot();
    return loaded;
  }
  slot.cpu.SetHardware(slot.robot.GetHardware());
  slot.cpu.ClearHistory();
  slot.cpu.SetKiller(0);
  slot.placed = false;
  ++numRobots;
  ShowSlotIcon(numRobots - 1);
  return loaded;
}

bool Arena::RemoveRobot(UWord index) {
  running = false;
  if (index >= numRobots) return false;
  if (debuggee == static_cast<Word>(index))
    SetDebuggee(-1, nullptr);
  else if (debuggee > static_cast<Word>(index))
    --debuggee;  // its probe moves with its slot
  std::unique_ptr<RobotSlot> freed = std::move(slots[index]);
  freed->robot.UnloadRobot();
  freed->cpu.SetTeam(0);
  for (UWord i = index; i + 1 < numRobots; ++i) {
    slots[i] = std::move(slots[i + 1]);
    ShowSlotIcon(i);
  }
  slots[numRobots - 1] = std::move(freed);
  --numRobots;
  // A fate names its killer by slot: the removed robot's victims now died of
  // an absent killer, and the killers that moved down one slot follow.
  const Word removed = static_cast<Word>(index) + 1;
  for (UWord i = 0; i < numRobots; ++i) {
    CPU& cpu = slots[i]->cpu;
    Word k = cpu.GetKiller();
    if (k == removed)
      cpu.SetKiller(KILLER_DEAD);
    else if (k > removed)
      cpu.SetKiller(k - 1);
  }
  return true;
}

// ---------------------------------------------------------------- queries

RobotSlot* Arena::MissingRobot(UWord index) {
  Error("Non-existant robot %u requested", index);
  running = false;
  return slots[0].get();
}

UWord Arena::GetTeamSize(UWord team) const {
  if (team == 0) return 0;
  UWord size = 0;
  for (UWord i = 0; i < numRobots; ++i)
    if (slots[i]->cpu.IsAlive() && slots[i]->cpu.GetTeam() == team) ++size;
  return size;
}

void Arena::Resized() {
  running = false;
  maxRange =
      static_cast<UWord>(WordFromFloat(dist(0, 0, static_cast<float>(width), static_cast<float>(height))));
}

void Arena::SetWidth(Word w) {
  if (w < kMinSize || w > kMaxSize) return;
  width = w;
  floatWidth = static_cast<float>(w);
  Resized();
}

void Arena::SetHeight(Word h) {
  if (h < kMinSize || h > kMaxSize) return;
  height = h;
  floatHeight = static_cast<float>(h);
  Resized();
}

// ---------------------------------------------------------------- munitions

void Arena::AddMunition(unsigned type, Word energy, Word aim) {
  CPU& cpu = GetPhysicalRobot(currentRobot);
  const Munition m(currentRobot + 1, chronon, type, energy, aim, cpu.GetXPosition(), cpu.GetYPosition());
  if (!munitions.list_head_insert(m) || listener == nullptr) return;
  BattleEvent e;
  e.kind = BattleEventKind::kLaunch;
  e.robot = static_cast<Word>(currentRobot);
  e.munition = type;
  e.energy = energy;
  e.x = WordFromFloat(m.GetX());
  e.y = WordFromFloat(m.GetY());
  e.aim = aim;
  Tell(e);
}

void Arena::Tell(BattleEvent event) {
  event.chronon = chronon;
  listener->OnBattleEvent(event);
}

Arena::BodyState Arena::StateOf(UWord slot) {
  CPU& cpu = slots[slot]->cpu;
  return {cpu.GetDamage(), cpu.GetShield(), cpu.GetEnergy(), cpu.IsAlive()};
}

void Arena::TellHarm(BattleEvent event, UWord slot, const BodyState& before) {
  const BodyState after = StateOf(slot);
  event.robot = static_cast<Word>(slot);
  event.damage = WrapSub(before.damage, after.damage);
  event.shield = WrapSub(before.shield, after.shield);
  event.energy = WrapSub(after.energy, before.energy);
  Tell(event);
  if (!before.alive || after.alive) return;
  BattleEvent death;
  death.kind = BattleEventKind::kDeath;
  death.robot = static_cast<Word>(slot);
  death.by = event.by;
  death.munition = event.kind == BattleEventKind::kHit ? event.munition : kCollisionWeapon;
  death.cause = event.by < 0 ? DeathCause::kWall : DeathCause::kKilled;
  Tell(death);
}

void Arena::EnumerateMunitions(void (*fn)(Munition&)) {
  auto mark = munitions.mark_cursor();
  for (munitions.first(); munitions.is_item(); munitions.next()) fn(munitions.get_data());
  munitions.restore_cursor(mark);
}

// ---------------------------------------------------------------- battle

bool Arena::StartBattle(bool sameSeed, bool reseed) {
  SetCurrentRobotQuery(CurrentRobotForMessages, RobotNameForMessages);
  EnsureMath();
  chronon = 1;
  midChronon = false;
  if (reseed) {
    if (!sameSeed) seed = static_cast<Word>(std::time(nullptr));
    random.Seed(static_cast<uint32_t>(seed));
  }
  // What decides the battle from here on besides its robots, kept for a
  // recording and for running the battle again: the generator's state, the
  // arena's size and what each robot carries from earlier battles.
  ++battleCount;
  battleStart.random = random.GetState();
  battleStart.width = width;
  battleStart.height = height;
  battleStart.numRobots = numRobots;
  for (UWord i = 0; i < numRobots; ++i) battleStart.carried[i] = slots[i]->cpu.GetCarried();
  for (UWord i = 0; i < numRobots; ++i) {
    currentRobot = i;
    Robot& robot = slots[i]->robot;
    CPU& cpu = slots[i]->cpu;
    cpu.SetBytecode(robot.GetBytecode(), static_cast<Word>(robot.GetCodeLength()));
    cpu.SetHardware(robot.GetHardware());
    cpu.Initialize();
    slots[i]->placed = true;
  }
  // Placement: at least 30 units from every wall and, within 1000 attempts,
  // at least 75 from every robot placed before (else the last spot drawn).
  for (UWord n = 0; n < numRobots; ++n) {
    CPU& cpu = slots[n]->cpu;
    for (int attempt = 0; attempt < 1000; ++attempt) {
      Word y = random.Next() % (height - 60) + 30;
      Word x = random.Next() % (width - 60) + 30;
      cpu.SetPosition(x, y);
      bool clear = true;
      for (UWord other = 0; other < n && clear; ++other) {
        CPU& placed = slots[other]->cpu;
        if (dist(static_cast<float>(x), static_cast<float>(y), static_cast<float>(placed.GetXPosition()),
                 static_cast<float>(placed.GetYPosition())) < 75.0f)
          clear = false;
      }
      if (clear) break;
    }
  }
  for (Word& entry : order) entry = -1;
  DrawExecutionOrder(order, numRobots, random);
  munitions.list_clear();
  running = true;
  return true;
}

void Arena::UpdateMunitions() {
  // The cursor walk: a finished munition is removed, which leaves the cursor
  // on its successor (visited next, not skipped) or, at the tail, on its
  // predecessor, which was already moved: the walk then ends.
  const Munition* lastKept = nullptr;
  munitions.first();
  while (munitions.is_item()) {
    Munition& m = munitions.get_data();
    if (m.Update()) {
      munitions.list_remove();
      if (munitions.is_item() && &munitions.get_data() == lastKept) break;
    } else {
      m.PrepareHits();
      lastKept = &m;
      munitions.next();
    }
  }
}

// A blast munition goes off in the last chronon of its life.
void Arena::TellExplosions() {
  ForEachMunition([this](const Munition& m) {
    const MunitionRule& rule = m.Rule();
    if (rule.shape != HitShape::kBlast || chronon != m.GetTime() + rule.lifetime) return;
    BattleEvent e;
    e.kind = BattleEventKind::kExplosion;
    e.robot = static_cast<Word>(m.GetOwner()) - 1;
    e.by = e.robot;
    e.munition = m.GetType();
    e.x = WordFromFloat(m.GetX());
    e.y = WordFromFloat(m.GetY());
    e.reach = static_cast<Word>(rule.blastReach);
    e.energy = m.GetEnergy();
    Tell(e);
  });
}

bool Arena::ApplyHits(UWord i) {
  CPU& cpu = slots[i]->cpu;
  const Word x = cpu.GetXPosition(), y = cpu.GetYPosition();
  // A robot this near the origin is left out by the munitions' reach boxes.
  constexpr Word kBoxed = Munition::kBoxedRange;
  const bool boxed = x >= -kBoxed && x <= kBoxed && y >= -kBoxed && y <= kBoxed;
  munitions.first();
  for (;;) {
    if (boxed) munitions.skip([x, y](const Munition& m) { return m.OutOfReach(x, y); });
    if (!munitions.is_item()) break;
    Munition& m = munitions.get_data();
    Word hitX = 0, hitY = 0;
    const bool hits =
        boxed && m.IsBoxedShot() ? m.BoxedShotHits(x, y, &hitX, &hitY) : m.Intersect(x, y, i, &hitX, &hitY);
    if (!hits) {
      munitions.next();
      continue;
    }
    const UWord type = m.GetType();
    const MunitionRule& rule = m.Rule();
    const Word amount = m.DamageDone();
    const Word owner = static_cast<Word>(m.GetOwner());
    BodyState before{};
    if (listener != nullptr) before = StateOf(i);
    switch (rule.effect) {
      case HitEffect::kDamage:
        cpu.Damage(static_cast<int>(rule.stoppedBy), amount, owner);
        break;
      case HitEffect::kGlue:
        cpu.Stick(amount);
        break;
      case HitEffect::kPaint:
        cpu.Blind(amount);
        break;
      case HitEffect::kNothing:
        break;
      case HitEffect::kFeedback:
        cpu.FeedbackDamage(static_cast<int>(type), amount, owner);
        break;
      case HitEffect::kKillShield:
        cpu.KillShield();
        break;
      case HitEffect::kStun:
        cpu.Stun(amount);
        break;
      case HitEffect::kInvalid:
        Error("Unknown munition type %d", static_cast<int>(type));
        running = false;
        return false;
    }
    if (listener != nullptr) {
      BattleEvent e;
      e.kind = BattleEventKind::kHit;
      e.by = owner - 1;
      e.munition = type;
      e.amount = amount;
      TellHarm(e, i, before);
    }
    // Flames, tacnukes and explosions burn on without a flash; a laser
    // passes on leaving a flash at each robot; everything else is spent and
    // leaves a flash where it struck. The flash goes right after the
    // munition and is visited next (it never hits).
    const bool stays = !rule.spent;
    const bool flash = rule.flash;
    // When no node can be had for the flash the hit goes without one; the
    // cursor then still stands on the hitting munition.
    const bool flashed =
        flash && munitions.list_insert(Munition(1, chronon, MUNITION_IMPACT, 0, 0, hitX, hitY));
    if (!stays && flashed) {
      munitions.prev();
      munitions.list_remove();  // the cursor moves on to the flash
    } else if (!stays) {
      // Removed without a flash, the walk goes on with its successor; at the
      // tail it ends (the cursor would fall back on a munition already tested).
      const auto mark = munitions.mark_cursor();
      munitions.next();
      const bool last = !munitions.is_item();
      munitions.restore_cursor(mark);
      munitions.list_remove();
      if (last) break;
    } else if (!flashed) {
      munitions.next();
    }
  }
  return true;
}

void Arena::RestartBattle(const BattleStart& start) {
  SetWidth(start.width);
  SetHeight(start.height);
  random.SetState(start.random);
  for (UWord i = 0; i < numRobots && i < start.numRobots; ++i) slots[i]->cpu.SetCarried(start.carried[i]);
  StartBattle(false, false);
  // Whatever the battle told before it will tell again.
  if (listener != nullptr) listener->OnBattleRewound(chronon);
}

void Arena::SetDebuggee(Word slot, CpuProbe* probe) {
  if (debuggee >= 0 && static_cast<UWord>(debuggee) < maxRobots) slots[debuggee]->cpu.SetProbe(nullptr);
  midChronon = false;
  debuggee = slot >= 0 && static_cast<UWord>(slot) < numRobots ? slot : -1;
  if (debuggee >= 0) slots[debuggee]->cpu.SetProbe(probe);
}

bool Arena::InspectRegister(UWord slot, Word reg, Word* value) {
  if (slot >= numRobots) return false;
  const UWord kept = currentRobot;
  currentRobot = slot;
  const bool ok = slots[slot]->cpu.PeekRegister(reg, value);
  currentRobot = kept;
  return ok;
}

namespace {

// How many bits of a set of six slots are set.
struct SlotCounts {
  unsigned char count[64];
  constexpr SlotCounts() : count() {
    for (unsigned set = 0; set < 64; ++set)
      for (unsigned bits = set; bits != 0; bits &= bits - 1) ++count[set];
  }
};
constexpr SlotCounts kSlotCounts;

}  // namespace

bool Arena::SimulateChronon() {
  if (__builtin_expect(debuggee >= 0, 0)) return SimulateDebuggedChronon();
  if (!running) StartBattle(false, true);
  // The live robots, found once: a robot's start of turn and its turn
  // change whether it is alive, but no other robot's (a robot dies of
  // another's hits and of collisions only after every turn), so the set is
  // kept up to date after each turn. Every slot holds a processor from the
  // arena's start to its end: all six are looked at (a loop of fixed length,
  // without branches), last slot first, each doubling the set and adding its
  // LiveCount, and those past numRobots (none in a full arena) taken off
  // again.
  static_assert(kSlots <= 6, "kSlotCounts counts six slots");
  unsigned live = 0;
  for (UWord i = kSlots; i-- > 0;) live = live * 2 + static_cast<unsigned>(LiveCount(slots[i]->cpu));
  liveDuringTurns = live & ((1u << numRobots) - 1);
  // Only a robot's start of turn and its turn can stop the battle (a robot
  // idle while dead runs neither), so whether it goes on is looked at before
  // the first robot and after each robot that ran.
  if (running) {
    for (UWord k = 0; k < numRobots; ++k) {
      currentRobot = static_cast<UWord>(order[k]);
      CPU& cpu = slots[currentRobot]->cpu;
      if (cpu.IdleWhileDead()) continue;
      const unsigned bit = 1u << currentRobot;
      cpu.InitChronon(kSlotCounts.count[liveDuringTurns]);
      cpu.SimulateChronon();
      liveDuringTurns = cpu.IsAlive() ? liveDuringTurns | bit : liveDuringTurns & ~bit;
      if (!running) break;
    }
  }
  liveDuringTurns = 0;
  return FinishChronon();
}

bool Arena::SimulateDebuggedChronon() {
  // A suspended chronon goes on with the debuggee's turn, without a new
  // InitChronon.
  UWord k = 0;
  bool resuming = false;
  if (midChronon && running) {
    k = resumeAt;
    resuming = true;
  } else if (!running) {
    StartBattle(false, true);
  }
  midChronon = false;
  for (; k < numRobots && running; ++k) {
    currentRobot = static_cast<UWord>(order[k]);
    CPU& cpu = slots[currentRobot]->cpu;
    if (!resuming) cpu.InitChronon();
    resuming = false;
    if (static_cast<Word>(currentRobot) != debuggee) {
      cpu.SimulateChronon();
      continue;
    }
    cpu.SimulateProbedChronon();
    if (cpu.IsTurnSuspended()) {
      midChronon = true;
      resumeAt = k;
      return true;
    }
  }
  return FinishChronon();
}

inline bool Arena::FinishChronon() {
  if (!running) {
    // A robot's turn stopped the battle (an error the user answered, a robot
    // asked for that does not exist): the others do not run and nothing
    // moves or hits, but the chronon counts. A stopped battle does not go on.
    ++chronon;
    return false;
  }
  UpdateMunitions();
  if (listener != nullptr) TellExplosions();
  // The robots alive after moving (moving kills none), with their centres.
  CPU* liveCpu[kSlots];
  UWord liveSlot[kSlots];
  CPU::CollisionPoint at[kSlots];
  // Moving asks for no current robot (it raises only the robot's own
  // interrupts): the current robot is set once, to the last, where a loop
  // setting it for each robot would leave it.
  UWord live = 0;
  for (UWord i = 0; i < numRobots; ++i) {
    CPU& cpu = slots[i]->cpu;
    cpu.PhysicalUpdate();
    if (!cpu.IsAlive()) continue;
    liveCpu[live] = &cpu;
    liveSlot[live] = i;
    at[live] = cpu.GetCollisionPoint();
    ++live;
  }
  if (numRobots != 0) currentRobot = numRobots - 1;
  // Which robots touch which, tested once for each pair: touching is
  // symmetric, and no position changes from here to the chronon's end (hits
  // and collisions change damage, shield, energy and fates only). Robot i
  // then takes its collisions and its hits, in index order; these harm only
  // robot i, so a robot is alive at its turn here exactly when it was alive
  // after moving, and one touching robot i is skipped when it died at its own
  // turn before (CheckCollisions asks).
  unsigned touching[kSlots] = {};
  for (UWord a = 0; a < live; ++a)
    for (UWord b = a + 1; b < live; ++b)
      if (CPU::Touch(at[a], at[b])) {
        touching[a] |= 1u << liveSlot[b];
        touching[b] |= 1u << liveSlot[a];
      }
  for (UWord k = 0; k < live; ++k) {
    const UWord i = liveSlot[k];
    currentRobot = i;
    liveCpu[k]->CheckCollisions(touching[k]);
    if (munitions.list_length() != 0 && !ApplyHits(i)) return false;
  }
  ++chronon;
  // Whether the battle goes on, as BattleGoesOn tells, asked of these robots
  // only: no other is alive now, and they are in index order.
  if (numRobots == 1) return live != 0 && liveCpu[0]->IsAlive();
  UWord k = 0;
  while (k < live && !liveCpu[k]->IsAlive()) ++k;
  if (k >= live) return false;
  const UWord firstTeam = liveCpu[k]->GetTeam();
  for (++k; k < live; ++k) {
    const CPU& cpu = *liveCpu[k];
    if (cpu.IsAlive() && (cpu.GetTeam() == 0 || cpu.GetTeam() != firstTeam)) return true;
  }
  return false;
}

bool Arena::BattleGoesOn() const {
  if (numRobots == 1) return slots[0]->cpu.IsAlive();
  // At least two robots alive, and among them a teamless one (it fights
  // everybody) or two different teams. Seen from the second live robot on,
  // that is one whose team is 0 or differs from the first live robot's (a
  // teamless first one differs from any team, and a later teamless one is
  // 0), so the search ends there.
  UWord i = 0;
  while (i < numRobots && !slots[i]->cpu.IsAlive()) ++i;
  if (i >= numRobots) return false;
  const UWord firstTeam = slots[i]->cpu.GetTeam();
  for (++i; i < numRobots; ++i) {
    const CPU& cpu = slots[i]->cpu;
    if (cpu.IsAlive() && (cpu.GetTeam() == 0 || cpu.GetTeam() != firstTeam)) return true;
  }
  return false;
}

Word Arena::GetStartHistory(UWord slot, int cell) const {
  return slot < maxRobots && cell >= 0 && cell < CPU::kHistorySize ? battleStart.carried[slot].history[cell]
                                                                   : 0;
}

bool Arena::GetBattleState() const { return running && BattleGoesOn(); }
