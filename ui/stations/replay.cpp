// The replay pane and the arena station's replay mode (see replay.h).
#include "ui/stations/replay.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "core/messages.h"
#include "core/record/player.h"
#include "core/tournament/tournament.h"
#include "ui/prompter.h"
#include "ui/resources/pictures/slotcolours.h"
#include "ui/session.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/animation.h"
#include "ui/stations/textconv.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/timeline.h"

namespace {

// The six combat speeds, fastest first, as the Arena > Speed items name them.
struct SpeedChoice {
  const char* label;
  long speed;
};
// The index of an entry is its index in the speed choice: selection k sets kSpeeds[k].speed. A
// CombatSpeed that matches no entry leaves the choice's selection as it was.
constexpr SpeedChoice kSpeeds[6] = {{"Fastest", 240}, {"Fast", 120},  {"Normal", 60},
                                    {"Slow", 30},     {"Slower", 12}, {"Slowest", 2}};

// The client size a replay asks for when the window is smaller: room for the
// arena, the bar and three plots of a useful height.
constexpr int kReplayClientWidth = 780;
// StartReplay grows the client area towards these sizes, but never past the screen less 40 pixels
// across and 80 pixels down.
constexpr int kReplayClientHeight = 660;

// At Fastest the replay runs chronons for this long between two frames.
constexpr long kFastestSliceMs = 40;

// The slot wraps at six: slot 7 takes slot 1's colour.
wxColour SlotColour(std::size_t slot) {
  const unsigned char* c = kSlotColourRgb[slot % 6];
  return wxColour(c[0], c[1], c[2]);
}

// fn_str gives the filename encoding, which the export functions receive as a path.
std::string ToPath(const wxString& text) { return std::string(text.fn_str()); }

}  // namespace

// ---------------------------------------------------------------------------
// The pane.

ReplayPane::ReplayPane(wxWindow* parent) : wxPanel(parent, wxID_ANY), timer_(this) {
  // The pane and every control get names, which wxWidgets can use to find windows by name.
  SetName("ReplayPane");
  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  // Each button is appended to the bar in call order, so the order of the calls below is the bar's
  // left-to-right order. The button is returned so that the play button can be kept for
  // relabelling.
  const auto button = [&](const char* name, const char* label, const char* tip, auto handler) {
    auto* b = new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    b->SetName(name);
    b->SetToolTip(tip);
    b->Bind(wxEVT_BUTTON, handler);
    bar->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    return b;
  };
  // The handlers go through UIArena rather than the player, so every move also redraws the arena
  // and updates this pane through ShowReplay.
  button("ReplayStart", "|<", "To the start", [](wxCommandEvent&) { UIArena.ShowChronon(0); });
  button("ReplayBack", "<", "One chronon back", [](wxCommandEvent&) { UIArena.StepReplay(false); });
  playButton_ =
      button("ReplayPlay", "Play", "Play or pause", [this](wxCommandEvent&) { Play(!IsPlaying()); });
  button("ReplayForward", ">", "One chronon on", [](wxCommandEvent&) { UIArena.StepReplay(true); });
  button("ReplayEnd", ">|", "To the end", [](wxCommandEvent&) {
    // The replay may already be gone; the button then does nothing.
    if (ReplayPlayer* player = UIArena.GetReplay()) UIArena.ShowChronon(player->GetLength());
  });
  // Above the buttons, the timeline and the chronon shown.
  auto* track = new wxBoxSizer(wxHORIZONTAL);
  timeline_ = new Timeline(this, wxID_ANY);
  timeline_->SetName("ReplayTimeline");
  timeline_->SetOnSeek([](uint32_t chronon) { UIArena.ShowChronon(chronon); });
  track->Add(timeline_, 1, wxEXPAND | wxRIGHT, 4);
  chrononText_ = new wxStaticText(this, wxID_ANY, "0 / 0");
  chrononText_->SetName("ReplayChronon");
  track->Add(chrononText_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  speedChoice_ = new wxChoice(this, wxID_ANY);
  speedChoice_->SetName("ReplaySpeed");
  for (const SpeedChoice& s : kSpeeds) speedChoice_->Append(s.label);
  // A new speed takes effect at once while playing, because the timer is restarted with the new
  // interval.
  speedChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    const int k = speedChoice_->GetSelection();
    if (k >= 0 && k < 6) CombatSpeed = kSpeeds[k].speed;
    if (IsPlaying()) RestartTimer();
  });
  // This keeps the choice in step with CombatSpeed when it is changed elsewhere. The inequality
  // test avoids setting the same selection on every update event.
  speedChoice_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
    for (int k = 0; k < 6; ++k)
      if (kSpeeds[k].speed == CombatSpeed && speedChoice_->GetSelection() != k) speedChoice_->SetSelection(k);
  });
  bar->Add(speedChoice_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  button("ReplaySaveFrame", "Frame", "Save the arena as shown (PNG)",
         [this](wxCommandEvent&) { SaveFrame(); });
  button("ReplaySavePlot", "Plots", "Save the plots (PNG or SVG)", [this](wxCommandEvent&) { SavePlot(); });
  button("ReplayClose", "Close", "Leave the replay; the arena's robots come back",
         [](wxCommandEvent&) { UIArena.StopReplay(); });

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(track, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2);
  column->Add(bar, 0, wxEXPAND | wxALL, 2);
  // The titles follow the charts_ index order, which is also the order ShowTimeline fills values
  // in: energy, damage, shield.
  const char* const titles[kCharts] = {"Energy", "Damage", "Shield"};
  for (int k = 0; k < kCharts; ++k) {
    charts_[k] = new Chart(this, wxID_ANY);
    charts_[k]->SetName(wxString("ReplayChart") + titles[k]);
    charts_[k]->SetTitle(titles[k]);
    charts_[k]->SetMinSize(wxSize(60, 24));
    // A click on a plot shows that chronon.
    charts_[k]->Bind(wxEVT_LEFT_DOWN, [this, k](wxMouseEvent& event) {
      // XToStep maps the click's x to a fractional chronon. Negative values clamp to 0, and adding
      // 0.5 rounds to the nearest chronon: 12.6 becomes 13.
      const double step = charts_[k]->XToStep(event.GetX(), wxRect(charts_[k]->GetClientSize()));
      UIArena.ShowChronon(static_cast<UWord>(std::max(step, 0.0) + 0.5));
    });
    column->Add(charts_[k], 1, wxEXPAND);
  }
  SetSizer(column);
  Bind(wxEVT_TIMER, &ReplayPane::OnTimer, this);
  // StartReplay stores the replay before it makes the pane, so these two calls fill the pane at
  // once instead of returning early.
  ShowTimeline();
  ShowPosition();
}

ReplayPane::~ReplayPane() { timer_.Stop(); }

// The pane takes two fifths of the work height, clamped to 120 to 330 pixels. A work height of 600
// gives 240, 1000 gives 330, and 200 gives 120.
int ReplayPane::PreferredHeight(int workHeight) { return std::max(std::min(workHeight * 2 / 5, 330), 120); }

void ReplayPane::ShowTimeline() {
  ReplayPlayer* player = UIArena.GetReplay();
  if (player == nullptr) return;
  const BattleTimeline& t = player->GetTimeline();
  std::vector<Timeline::Marker> deaths;
  std::vector<Chart::Series> series[kCharts];
  for (std::size_t slot = 0; slot < t.robots.size(); ++slot) {
    const RobotTimeline& r = t.robots[slot];
    // A died value of 0 means no mark, so only robots with a nonzero death chronon get one.
    if (r.died != 0) deaths.push_back({r.died, SlotColour(slot)});
    // This order must match the titles in the constructor, so that chart k receives the matching
    // series.
    const std::vector<Word>* values[kCharts] = {&r.energy, &r.damage, &r.shield};
    for (int k = 0; k < kCharts; ++k) {
      Chart::Series s;
      s.name = BytesToWx(r.name.c_str());
      s.colour = SlotColour(slot);
      s.values.assign(values[k]->begin(), values[k]->end());
      series[k].push_back(std::move(s));
    }
  }
  timeline_->SetLength(player->GetLength());
  // Room for the widest chronon text, so that the timeline keeps its width.
  const unsigned long length = player->GetLength();
  // The minimum size is measured on the widest label, "length / length", so the label's width
  // stays fixed while playing and the timeline does not shift as the digits change.
  chrononText_->SetMinSize(chrononText_->GetTextExtent(wxString::Format("%lu / %lu", length, length)) +
                           wxSize(4, 0));
  Layout();
  timeline_->SetMarkers(std::move(deaths));
  for (int k = 0; k < kCharts; ++k) charts_[k]->SetLines(std::move(series[k]), 1);
}

void ReplayPane::ShowPosition() {
  ReplayPlayer* player = UIArena.GetReplay();
  if (player == nullptr) return;
  const UWord at = player->GetPosition();
  timeline_->SetValue(at);
  for (Chart* chart : charts_) chart->SetCursorStep(at);
  chrononText_->SetLabel(wxString::Format("%lu / %lu", static_cast<unsigned long>(at),
                                          static_cast<unsigned long>(player->GetLength())));
  // The label follows the timer: "Pause" while it runs.
  playButton_->SetLabel(IsPlaying() ? "Pause" : "Play");
}

void ReplayPane::RestartTimer() {
  // timerSpeed_ lets OnTimer notice a change to CombatSpeed made outside the speed choice.
  timerSpeed_ = CombatSpeed;
  // Speed 240 or more ticks every 15 ms, and 120 or more every 8 ms. Below that the interval is
  // 1000 / speed: 60 gives 16 ms, 30 gives 33 ms, 12 gives 83 ms and 2 gives 500 ms. Taking the
  // maximum with 1 keeps a speed of zero or less from dividing by zero.
  const int interval = CombatSpeed >= 240   ? 15
                       : CombatSpeed >= 120 ? 8
                                            : static_cast<int>(1000 / std::max(CombatSpeed, 1L));
  timer_.Start(interval);
}

void ReplayPane::Play(bool play) {
  ReplayPlayer* player = UIArena.GetReplay();
  if (play && player != nullptr) {
    // Playing from the end starts again from the start.
    if (player->GetPosition() >= player->GetLength()) UIArena.ShowChronon(0);
    RestartTimer();
  } else {
    timer_.Stop();
  }
  ShowPosition();
}

void ReplayPane::OnTimer(wxTimerEvent&) {
  ReplayPlayer* player = UIArena.GetReplay();
  // The replay can be stopped while the timer runs; the tick then only stops the timer.
  if (player == nullptr) {
    timer_.Stop();
    return;
  }
  if (timerSpeed_ != CombatSpeed) RestartTimer();
  bool going = true;
  // At Fastest, a tick runs chronons without drawing until 40 ms have passed or StepForward
  // returns false, then draws once by showing the reached position. Slower speeds take one step
  // per tick, with a redraw each time.
  if (CombatSpeed >= 240) {
    wxStopWatch slice;
    while (going && slice.Time() < kFastestSliceMs) going = player->StepForward();
    UIArena.ShowChronon(player->GetPosition());
  } else {
    going = UIArena.StepReplay(true);
  }
  // Play(false) stops at the end or when a step fails, and also resets the button label.
  if (!going || player->GetPosition() >= player->GetLength()) Play(false);
}

void ReplayPane::SaveFrame() {
  const wxString path = CurrentPrompter().File(
      MainFrame, "Save the arena as shown", "PNG pictures (*.png)|*.png", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // An empty path returns without writing anything.
  if (path.empty()) return;
  std::string why;
  // The frame is exported at the arena's current zoom level; a failure is reported with the reason
  // the export gives.
  if (!ExportArenaFrame(UIArena.zoomLevel, ToPath(path), why))
    Error("Cannot write %s: %s", ToPath(path).c_str(), why.c_str());
}

void ReplayPane::SavePlot() {
  const wxString path = CurrentPrompter().File(MainFrame, "Save the plots",
                                               "PNG pictures (*.png)|*.png|SVG drawings (*.svg)|*.svg",
                                               wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (path.empty()) return;
  std::vector<const Chart*> charts(charts_, charts_ + kCharts);
  const wxSize each(720, 180);
  std::string why;
  // The extension picks the format regardless of case, so "plots.SVG" is written as SVG. Any other
  // extension, or none, gives PNG. Each chart is drawn at 720 by 180 pixels.
  const bool svg = wxFileName(path).GetExt().Lower() == "svg";
  const bool saved = svg ? SaveChartsAsSvg(charts, each, ToPath(path), why)
                         : SaveChartsAsPng(charts, each, ToPath(path), why);
  if (!saved) Error("Cannot write %s: %s", ToPath(path).c_str(), why.c_str());
}

// ---------------------------------------------------------------------------
// The station's replay mode.

struct cArena::KeptRobot {
  // A copy of an arena robot and its team, kept while the replay is shown.
  Robot robot;
  UWord team = 0;
};

// Both are defaulted here, after KeptRobot is complete, because the station creates and holds
// KeptRobot through unique_ptr.
cArena::cArena() = default;
cArena::~cArena() = default;

bool cArena::StartReplay(const Recording& recording, std::string& why) {
  // A running replay is stopped first, so its kept robots return to the arena before the new
  // snapshot is taken.
  if (IsReplaying()) StopReplay();
  // The arena's robots step aside while the recording is shown.
  keptRobots.clear();
  // Robots are kept in slot order, so BringRobotsBack re-adds them in the same order.
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    auto kept = std::make_unique<KeptRobot>();
    kept->robot = TheArena.GetRobot(slot);
    kept->team = TheArena.GetPhysicalRobot(slot).GetTeam();
    keptRobots.push_back(std::move(kept));
  }
  keptSelected = SelectedRobot;
  TournamentManager.StopBattle();
  auto player = std::make_unique<ReplayPlayer>(recording);
  // If Open fails, why holds its reason; the kept robots are restored and no replay is stored.
  if (!player->Open(why)) {
    player.reset();
    BringRobotsBack();
    return false;
  }
  replay = std::move(player);
  // The replay works with slot 0 selected; the previous selection is held in keptSelected.
  SelectedRobot = 0;
  // The plots need room under the arena: a small window grows (within the
  // screen) to show them.
  if (MainFrame != nullptr) {
    const wxSize client = MainFrame->GetClientSize();
    const wxRect screen = ScreenAreaOf(MainFrame);
    // Each dimension is at least the replay size, capped at the screen less its margin. A client
    // of 640 by 480 on a 1280 by 1024 screen becomes 780 by 660. The window is resized only if it
    // would grow in some dimension.
    const wxSize wanted(std::min(std::max(client.GetWidth(), kReplayClientWidth), screen.GetWidth() - 40),
                        std::min(std::max(client.GetHeight(), kReplayClientHeight), screen.GetHeight() - 80));
    if (wanted.GetWidth() > client.GetWidth() || wanted.GetHeight() > client.GetHeight())
      MainFrame->SetClientSize(wanted);
  }
  // The pane is made once, and only when there is an arena window. Resize then lays it out, and
  // ShowChronon(0) shows the start.
  if (ArenaWindow != nullptr && replayPane == nullptr) replayPane = new ReplayPane(MainFrame);
  Resize();
  ShowChronon(0);
  if (MainFrame != nullptr) MainFrame->Refresh(true);
  return true;
}

void cArena::CloseReplayPane() {
  if (replayPane == nullptr) return;
  // The timer is stopped before the pane is destroyed, so no tick runs on it afterwards.
  replayPane->Play(false);
  replayPane->Destroy();
  // With the pointer cleared, ShowReplay and StartReplay see that no pane exists.
  replayPane = nullptr;
}

void cArena::StopReplay() {
  CloseReplayPane();
  // The pane is closed even when no replay is held; the robots are restored only when one was.
  if (!replay) return;
  replay.reset();
  BringRobotsBack();
  Resize();
  if (MainFrame != nullptr) MainFrame->Refresh(true);
}

void cArena::BringRobotsBack() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(TheArena.GetNumRobots() - 1);
  for (const auto& kept : keptRobots) {
    // Re-adding stops at the first robot the tournament manager refuses, so later kept robots are
    // dropped.
    if (!TournamentManager.AddRobot(kept->robot)) break;
    // A newly added robot takes the last slot, which is where its team is set.
    TheArena.GetPhysicalRobot(TheArena.GetNumRobots() - 1).SetTeam(kept->team);
  }
  keptRobots.clear();
  // The old selection returns only if it is still a valid slot. If slot 3 was selected but only
  // two robots came back, the selection becomes -1.
  SelectedRobot = keptSelected < static_cast<long>(TheArena.GetNumRobots()) ? keptSelected : -1;
  ResetIcons();
}

void cArena::ShowChronon(UWord chronon) {
  if (!replay) return;
  replay->SeekTo(chronon);
  // A seek can jump anywhere, so RestoreExplosions runs after every seek. For steps it runs only
  // after a backward step.
  RestoreExplosions();
  ShowReplay();
}

bool cArena::StepReplay(bool forward) {
  if (!replay) return false;
  const bool moved = forward ? replay->StepForward() : replay->StepBack();
  if (moved && !forward) RestoreExplosions();
  ShowReplay();
  return moved;
}

// The pane is always updated. The arena is drawn straight to the window only while the arena
// station is current, so a replay that plays on draws nothing over another station.
void cArena::ShowReplay() {
  if (replayPane != nullptr) replayPane->ShowPosition();
  if (MainFrame != nullptr && CurrentStation == kStationArena) {
    wxClientDC dc(MainFrame);
    Redraw(dc, true);
  }
}
