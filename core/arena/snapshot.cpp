/*
 * Copies the state a battle changes between an Arena and an ArenaSnapshot: Take reads the arena's
 * fields, its generator state and each slot's placed flag and processor, and Restore writes them
 * back in the same order, then tells the listener the battle was rewound. Processor fields pass
 * through the one CopyFields template in both directions, so a field listed there is both kept and
 * put back. A robot's code words are copied into a vector, and they are written back only when the
 * live buffer has the same length.
 */
#include "core/arena/snapshot.h"

#include <algorithm>

namespace {

// N comes from both parameter types, so the two arrays must have the same length or the call does
// not compile.
template <typename T, std::size_t N>
void CopyArray(const T (&from)[N], T (&to)[N]) {
  std::copy(from, from + N, to);
}

}  // namespace

// The one list of the fields kept: a processor's into a snapshot, and back.
template <typename From, typename To>
void ArenaSnapshot::CopyFields(const From& from, To& to) {
  to.committed = from.committed;
  to.working = from.working;
  to.iconShield = from.iconShield;
  to.iconDirty = from.iconDirty;
  to.stuck = from.stuck;
  to.blind = from.blind;
  to.stunned = from.stunned;
  to.robotCollision = from.robotCollision;
  to.wallCollision = from.wallCollision;
  to.friendCollision = from.friendCollision;
  to.iconOverride = from.iconOverride;
  to.robotsAlive = from.robotsAlive;
  to.killer = from.killer;
  to.killTime = from.killTime;
  to.team = from.team;
  to.pc = from.pc;
  CopyArray(from.stack, to.stack);
  to.stackCount = from.stackCount;
  CopyArray(from.intHandler, to.intHandler);
  CopyArray(from.intPending, to.intPending);
  CopyArray(from.intParam, to.intParam);
  to.intEnabled = from.intEnabled;
  to.instructions = from.instructions;
  to.follow = from.follow;
  CopyArray(from.vars, to.vars);
  CopyArray(from.vector, to.vector);
  CopyArray(from.teamMemory, to.teamMemory);
  CopyArray(from.history, to.history);
}

void ArenaSnapshot::Take(const Arena& arena) {
  running = arena.running;
  chronon = arena.chronon;
  currentRobot = arena.currentRobot;
  CopyArray(arena.order, order);
  munitions = arena.munitions;
  random = arena.random.GetState();
  processors.resize(arena.numRobots);
  for (UWord i = 0; i < arena.numRobots; ++i) {
    placed[i] = arena.slots[i]->placed;
    const CPU& cpu = arena.slots[i]->cpu;
    CopyFields(cpu, processors[i]);
    // A robot with no code buffer keeps an empty vector; Restore then writes nothing back, because
    // its guard needs a non-null buffer.
    if (cpu.code != nullptr)
      processors[i].code.assign(cpu.code, cpu.code + cpu.codeLength);
    else
      processors[i].code.clear();
  }
}

void ArenaSnapshot::Restore(Arena& arena) const {
  arena.running = running;
  arena.chronon = chronon;
  arena.currentRobot = currentRobot;
  CopyArray(order, arena.order);
  arena.munitions = munitions;
  arena.random.SetState(random);
  // The loop is bounded by both counts, so robots beyond the snapshot's processors keep their
  // current processor state.
  for (UWord i = 0; i < arena.numRobots && i < processors.size(); ++i) {
    arena.slots[i]->placed = placed[i];
    CPU& cpu = arena.slots[i]->cpu;
    CopyFields(processors[i], cpu);
    // The kept code is written back only into an existing buffer of exactly the kept length. For
    // example, 40 kept words go back into a 40-word buffer, but a 39-word buffer is left as it is.
    if (cpu.code != nullptr && processors[i].code.size() == static_cast<std::size_t>(cpu.codeLength))
      std::copy(processors[i].code.begin(), processors[i].code.end(), cpu.code);
  }
  // The listener is called only after all state is back, and it gets the restored chronon number.
  if (arena.listener != nullptr) arena.listener->OnBattleRewound(chronon);
}
