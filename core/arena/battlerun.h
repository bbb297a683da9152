// Running a battle, and running it again from its start to a chosen point.
//
// A battle is decided by its robots (their bytecode and hardware), the
// arena's settings and what it starts from (BattleStart: the generator's
// whole state, the robots' carried state), so it can be run again exactly.
// This is the one engine for every "go back" and "go to": the debugger
// steps back by running the battle again to the word before, a recording is
// replayed and seeked by running it again to a chronon.
//
//   BattleRun run(TheArena, 10000);           // at most 10,000 chronons
//   TheArena.StartBattle(true, true);         // or a battle already started
//   run.Begin();                              // remember where it started
//   run.RunToChronon(250);                    // the state at the start of chronon 250
//   run.Restart();                            // chronon 1 again, nothing run
//   run.RunToChronon(100);                    // an earlier point, the same battle
//
// A chronon counts as run when the arena counted it; the battle ends when
// SimulateChronon says so, when a chronon stops without being counted (a
// robot's error the user answered by stopping), or at the chronon limit,
// exactly as gantrex-cli battle runs it. With a probe on the arena's
// debuggee (CpuProbe, Arena::SetDebuggee) a run can stop in the middle of a
// chronon (kSuspended) and goes on from there with the next call.
//
// While a BattleRun exists it stands between the battle and the installed
// message sink and arena view: each robot message, error and explosion of
// the battle is passed on the first time the battle reaches it and held
// back when a run from the start passes it again. Icon changes, repaints
// and titles always pass, so the view shows the state reached. Keep one
// BattleRun at a time.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/arena/arena.h"
#include "core/word.h"

class BattleRun {
 public:
  enum class Outcome {
    kReached,    // the point asked for was reached at a chronon's boundary
    kSuspended,  // the probe stopped the debuggee's turn in mid-chronon
    kEnded,      // the battle is over (it ended before the point, or at it)
  };

  // maxChronons 0: no limit but the battle's own end.
  explicit BattleRun(Arena& arena, UWord maxChronons = 0);
  ~BattleRun();
  BattleRun(const BattleRun&) = delete;
  BattleRun& operator=(const BattleRun&) = delete;

  // Takes the arena's running battle as the one to run: it must have been
  // started (StartBattle) and no chronon run yet.
  void Begin();
  // Runs the same battle again from its start (Arena::RestartBattle with the
  // start Begin recorded): chronon 1, nothing run.
  void Restart();

  // Runs one chronon, or the rest of a suspended one.
  Outcome RunChronon();
  // Runs whole chronons until `chronon` is the next to run (the arena's
  // GetChronon() equals it), the probe suspends a turn, or the battle ends.
  Outcome RunToChronon(UWord chronon);
  // Runs until the probe suspends a turn or the battle ends.
  Outcome Run();

  // Called after every chronon the arena counted, with its number, in every
  // run (a trace, a recording, a plot listen here).
  void SetChrononListener(std::function<void(UWord chronon)> listener) { onChronon = std::move(listener); }

  bool Ended() const { return ended; }

  // Where a run is, besides the arena's state: chronons counted, the end,
  // and how many of the battle's events it has passed. Put back together
  // with a snapshot of the arena taken at the same moment.
  struct Progress {
    UWord chronons = 0;
    bool ended = false;
    unsigned long long events = 0;
  };
  Progress GetProgress() const;
  void SetProgress(const Progress& progress);
  // Chronons run (counted) since the start: what gantrex-cli battle prints
  // as "Chronons: N".
  UWord ChrononsRun() const { return chronons; }
  const BattleStart& GetStart() const { return start; }
  Arena& GetArena() { return arena; }

 private:
  class Gate;  // the message and view filter
  Arena& arena;
  UWord maxChronons;
  BattleStart start;
  UWord chronons = 0;
  bool ended = false;
  std::unique_ptr<Gate> gate;
  std::function<void(UWord)> onChronon;
};
