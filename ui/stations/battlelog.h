// The battle log: a pane between the arena and the status panel (Arena > Show
// Battle Log, hidden at start) that lists the battle's events as they happen,
// one line each in the words of `gantrex-cli battle --events`
// (BattleEventLine): launches, hits with their damage and shield, collisions,
// explosions, deaths with their cause, signals. A choice above the lines
// shows every robot's events or one robot's (those that happen to it and
// those it causes). Clicking a line selects the robot it happened to, as a
// click on the robot in the arena does, so the status panel shows it.
//
// Cheap by construction: the arena station's one event listener (its
// DeathRecorder) passes each event on to a BattleLogEvents only while the
// log is shown, which keeps the last kCapacity events in a ring; the pane is
// a virtual list that formats only the lines on screen and takes in new
// events a few times a second. Hidden, the log costs one null test per event.
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/arena/events.h"

class wxChoice;

// The events kept for the log, numbered from 0 as they arrive (a number
// stays with its event). A new battle clears them (cArena::StartBattle); an
// battle put back to a chronon (the debugger going back, even within the
// chronon it stopped in; a replay seeking) drops the events of that chronon
// and later, as does an event of an earlier chronon than the last, so that
// the log tells each event once.
class BattleLogEvents : public BattleListener {
 public:
  static constexpr std::size_t kCapacity = 10000;

  void OnBattleEvent(const BattleEvent& event) override;
  void OnBattleRewound(UWord chronon) override;
  void Clear();

  // The events kept are numbered First() .. End() - 1.
  uint64_t First() const { return first; }
  uint64_t End() const { return end; }
  const BattleEvent& At(uint64_t number) const { return ring[number % kCapacity]; }
  // Changes when events are dropped other than the oldest (Clear, a battle
  // run again): a reader must read them all again.
  uint64_t Generation() const { return generation; }

 private:
  std::vector<BattleEvent> ring;  // kCapacity entries once the first event came
  uint64_t first = 0, end = 0;
  uint64_t generation = 0;
  UWord lastChronon = 0;
};

class BattleLogList;

class BattleLog : public wxPanel {
 public:
  // How often the pane takes in new events.
  static constexpr int kRefreshMilliseconds = 250;

  BattleLog(wxWindow* parent, const BattleLogEvents& events);
  ~BattleLog() override;

  // Takes in the events that came since the last time (the timer calls it).
  void Catch();
  // The robot whose events are shown: a slot, or -1 for all robots.
  long Filter() const { return filter; }
  void SetFilter(long slot);
  // The lines shown and their texts.
  long LineCount() const { return static_cast<long>(shown.size()); }
  std::string LineText(long line) const;
  // A click on a line: its robot becomes the selected robot.
  void SelectLine(long line);

  wxChoice* GetChoice() const { return choice; }
  wxListCtrl* GetList() const;

 private:
  friend class BattleLogList;
  // Remakes the choice's entries when the robots in the arena changed.
  void UpdateChoice();
  bool Matches(const BattleEvent& event) const;

  const BattleLogEvents& events;
  wxChoice* choice = nullptr;
  BattleLogList* list = nullptr;
  wxTimer timer;
  long filter = -1;
  std::vector<uint64_t> shown;  // the event numbers of the lines
  uint64_t caught = 0;          // events before this number are taken in
  uint64_t generation = 0;
  std::vector<std::string> robotNames;  // the choice's robots
};
