/*
 * Collects battle events into a fixed ring and shows them in a virtual list that a timer
 * refreshes. BattleLogEvents numbers each event as it arrives and keeps the last kCapacity of
 * them. When the battle goes back, it drops the events from that chronon on and bumps a generation
 * counter. BattleLog keeps the numbers of the events that pass the robot filter and appends new
 * ones on each Catch. After a generation change or a filter change, it rebuilds that list from
 * First(). The list asks LineText for each visible row, and a selected row makes that row's robot
 * the selected robot.
 */
#include "ui/stations/battlelog.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "ui/session.h"
#include "ui/stations/UIarena.h"

void BattleLogEvents::OnBattleEvent(const BattleEvent& event) {
  // The ring is allocated on the first event, so a log that never receives an event costs no
  // memory.
  if (ring.empty()) ring.resize(kCapacity);
  if (event.chronon < lastChronon) {
    // The battle runs again from an earlier chronon: what it tells from
    // there on replaces what it told before.
    while (end > first && At(end - 1).chronon >= event.chronon) --end;
    ++generation;
  }
  lastChronon = event.chronon;
  // When the ring is full the oldest event gives way: with first 0 and end 10000, a new event sets
  // first to 1 and lands in slot 0.
  if (end - first == kCapacity) ++first;
  ring[end % kCapacity] = event;
  ++end;
}

void BattleLogEvents::OnBattleRewound(UWord chronon) {
  const uint64_t before = end;
  while (end > first && At(end - 1).chronon >= chronon) --end;
  // Only an actual drop changes the generation. lastChronon is set anyway, so a later event of
  // this chronon does not count as going back.
  if (end != before) ++generation;
  lastChronon = chronon;
}

void BattleLogEvents::Clear() {
  // The generation bump makes the pane reread everything, even though the numbers start again from
  // 0.
  first = end = 0;
  lastChronon = 0;
  ++generation;
}

// The list's lines are made when they are drawn.
class BattleLogList : public wxListCtrl {
 public:
  explicit BattleLogList(BattleLog* parent)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_HEADER),
        log(parent) {
    AppendColumn("Event", wxLIST_FORMAT_LEFT, 600);
  }
  // Called only for rows on screen; the text is made fresh each time from the ring.
  wxString OnGetItemText(long item, long) const override { return wxString(log->LineText(item)); }

 private:
  BattleLog* log;
};

BattleLog::BattleLog(wxWindow* parent, const BattleLogEvents& e)
    : wxPanel(parent, wxID_ANY), events(e), timer(this) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  choice = new wxChoice(this, wxID_ANY);
  choice->SetToolTip("Show the events of every robot or of one");
  sizer->Add(choice, 0, wxEXPAND | wxALL, 2);
  list = new BattleLogList(this);
  list->SetToolTip("Click a line to select its robot");
  sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
  SetSizer(sizer);
  UpdateChoice();
  // Entry 0 is "All robots", so selection minus one gives the slot, or -1 for all robots.
  choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetFilter(choice->GetSelection() - 1); });
  list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { SelectLine(event.GetIndex()); });
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Catch(); });
  timer.Start(kRefreshMilliseconds);
  // Fills the list at once rather than waiting for the first timer tick.
  Catch();
}

// The timer is stopped before the panel goes away, so no tick can call Catch on a panel being torn
// down.
BattleLog::~BattleLog() { timer.Stop(); }

wxListCtrl* BattleLog::GetList() const { return list; }

bool BattleLog::Matches(const BattleEvent& event) const {
  // An event matches the filter when the robot is the one it happened to or the one that caused
  // it.
  return filter < 0 || event.robot == filter || event.by == filter;
}

void BattleLog::UpdateChoice() {
  std::vector<std::string> names;
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    const char* name = TheArena.GetRobot(slot).GetRobotName();
    names.push_back(std::to_string(slot) + ": " + (name != nullptr ? name : ""));
  }
  // The entries are rebuilt only when the names differ, so a timer tick with the same robots
  // leaves the user's selection alone.
  if (names == robotNames && choice->GetCount() > 0) return;
  robotNames = names;
  choice->Clear();
  choice->Append("All robots");
  for (const std::string& n : names) choice->Append(wxString::FromUTF8(n.c_str()));
  // A robot that left the arena takes its filter with it.
  if (filter >= static_cast<long>(names.size())) SetFilter(-1);
  choice->SetSelection(static_cast<int>(filter + 1));
}

void BattleLog::SetFilter(long slot) {
  filter = slot;
  if (choice->GetSelection() != static_cast<int>(slot + 1)) choice->SetSelection(static_cast<int>(slot + 1));
  // All kept events are checked again against the new filter.
  shown.clear();
  caught = events.First();
  Catch();
}

void BattleLog::Catch() {
  UpdateChoice();
  // before is taken before any clearing, so a generation change that empties shown still counts as
  // a change.
  const std::size_t before = shown.size();
  if (events.Generation() != generation) {
    generation = events.Generation();
    shown.clear();
    caught = events.First();
  }
  // The oldest events may have left the ring.
  const auto kept = std::lower_bound(shown.begin(), shown.end(), events.First());
  bool changed = kept != shown.begin() || shown.size() != before;
  shown.erase(shown.begin(), kept);
  for (uint64_t n = std::max(caught, events.First()); n < events.End(); ++n)
    if (Matches(events.At(n))) shown.push_back(n);
  caught = events.End();
  changed = changed || shown.size() != before;
  // Nothing changed and the list already has the right length: no repaint.
  if (!changed && list->GetItemCount() == LineCount()) return;
  // Follow the newest line unless the player scrolled away from the end.
  const long count = list->GetItemCount();
  // The view follows the end when the last line is on screen or just below it.
  const bool following = count == 0 || list->GetTopItem() + list->GetCountPerPage() >= count - 1;
  list->SetItemCount(LineCount());
  if (following && LineCount() > 0) list->EnsureVisible(LineCount() - 1);
  list->Refresh();
}

std::string BattleLog::LineText(long line) const {
  if (line < 0 || line >= LineCount()) return std::string();
  const uint64_t n = shown[static_cast<std::size_t>(line)];
  // An event may have left the ring since the last Catch; its line is then blank.
  if (n < events.First() || n >= events.End()) return std::string();
  return BattleEventLine(events.At(n));
}

void BattleLog::SelectLine(long line) {
  if (line < 0 || line >= LineCount()) return;
  const uint64_t n = shown[static_cast<std::size_t>(line)];
  if (n < events.First() || n >= events.End()) return;
  const Word robot = events.At(n).robot;
  // An event whose robot slot is negative or no longer a robot selects nothing.
  if (robot < 0 || !TheArena.IsRobot(static_cast<UWord>(robot))) return;
  SelectedRobot = robot;
  // The status panel is redrawn only while the arena station is showing.
  if (CurrentStation == kStationArena && MainFrame != nullptr) {
    wxClientDC dc(MainFrame);
    UIArena.RedrawStatus(dc, true);
  }
  if (ArenaWindow != nullptr) ArenaWindow->Redraw();
}
