// The battle status panel: the 200-pixel column at the right edge of the main
// window while the arena station is current, one 50-pixel row per robot slot
// (icon and turret, name, points and team, energy and damage or who killed it
// and when) and the summary lines below (the chronon, chronons per second,
// and the battle's result or the tournament's progress). The panel belongs to
// the arena station (cArena in UIarena.h owns its fonts and buffer; its
// member functions for the panel are defined in statuspanel.cpp); its row is
// also drawn at the foot of the drafting board's and the store's columns.
#pragma once

#include <string>
#include <vector>

#include "core/arena/events.h"

class wxDC;

// The arena station's listener of battle events (the arena's one listener
// slot, held from the station's Create to its Destroy): it keeps each slot's
// death, for the status panel to say why a robot died, and passes the events
// on to the battle log while it is shown. A battle starting again (an event
// of an earlier chronon) forgets the deaths kept, and a battle put back to a
// chronon forgets those of that chronon and later.
class DeathRecorder : public BattleListener {
 public:
  void OnBattleEvent(const BattleEvent& event) override;
  void OnBattleRewound(UWord chronon) override;
  // The death of the robot in the slot, when its processor is dead and died
  // in the chronon of the death kept; else null.
  const BattleEvent* DeathOf(long robot) const;
  void Clear();
  // Passes every event on to `next` too (null: to nobody): the battle log
  // while it is shown.
  void Forward(BattleListener* next) { forward = next; }

 private:
  BattleListener* forward = nullptr;
  static constexpr int kSlots = 6;
  BattleEvent deaths[kSlots];
  bool known[kSlots] = {};
  UWord lastChronon = 0;
};

// Why the robot in the slot died, in lines of the status panel: "Killed by
// NAME" and "with its MUNITION" or "in a collision", "Killed by a wall",
// "Died of a program error" and "at line L column C: TOKEN" (or "at
// instruction N" when its source is not known), or "Ran out of energy".
// Nothing for a living robot or a death not seen by the recorder.
std::vector<std::string> DeathCauseLines(const DeathRecorder& recorder, long robot);

// One text of the status panel: where it goes (relative to the row, or to the
// panel for the summary) and in which font.
struct StatusText {
  enum Font { kNameFont, kSmallFont };
  std::string text;
  int x, y;
  Font font;
};

// The selected robot's status row at the foot of the column of the drafting
// board and the hardware store (x0 its left edge, W and H the client size):
// a double line above a whole 50-pixel row, inside the window.
void DrawStatusRowAtFoot(wxDC& dc, int x0, int W, int H);

// The third summary line of the status panel. During a tournament its
// progress: "Bouts: DONE of TOTAL, M:SS left" (the time left estimated from
// the bouts fought). After a battle its result: "Winner: NAME", "Winner: Team
// N" or "Result: a draw" (several robots of different teams left, or none);
// nothing while robots added since the battle have not fought.
std::string TournamentProgressText();
std::string BattleResultText();

// Text for a dead robot's killer code: the killer's name while its slot still
// holds a robot, else "Alive", "Buggy", "Overloaded" or "Dead" ("Dead" also
// for a slot that no longer holds a robot).
const char* KillerText(long killerCode);
