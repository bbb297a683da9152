// The debugger station: Arena > Use Debugger, a battle that starts paused
// before the debuggee's first word, its window (source with the current word
// and breakpoints, stack, registers, interrupts, defines and labels), the
// buttons forwards and back, and the battle given back when the window
// closes.
#include "ui/stations/debugger.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "core/arena/globals.h"
#include "core/debug/profile.h"
#include "core/documents/robot.h"
#include "core/language/sourcemap.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/session.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/sourceview.h"

namespace {

void Idle() {
  wxIdleEvent idle;
  MainFrame->GetEventHandler()->ProcessEvent(idle);
}

// The button of the debugger's window with this label (null if none).
wxButton* FindButton(wxWindow* window, const wxString& label) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && button->GetLabel() == label)
      return button;
    if (wxButton* found = FindButton(child, label)) return found;
  }
  return nullptr;
}

// Clicks a button of the debugger's window as the player would.
void Click(const wxString& label) {
  ASSERT_NE(Debugger.window, nullptr);
  wxButton* button = FindButton(Debugger.window, label);
  ASSERT_NE(button, nullptr) << label;
  EXPECT_FALSE(button->GetToolTipText().empty()) << label;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Chronon and address of the current stop.
std::pair<UWord, Word> At() {
  const DebugStop& stop = Debugger.GetSession()->GetStop();
  return {stop.chronon, stop.address};
}

bool Marked(int line, int marker) {
  return (Debugger.GetSourceView()->MarkerGet(line - 1) & (1 << marker)) != 0;
}

// A row of a two-column list of the window, "NAME=VALUE", or "" past the end.
std::string Row(int list, long row) {
  wxListCtrl* l = Debugger.GetList(list);
  if (row >= l->GetItemCount()) return "";
  return std::string((l->GetItemText(row, 0) + "=" + l->GetItemText(row, 1)).mb_str());
}

std::string FindRow(int list, const std::string& name) {
  wxListCtrl* l = Debugger.GetList(list);
  for (long r = 0; r < l->GetItemCount(); ++r)
    if (std::string(l->GetItemText(r, 0).mb_str()) == name) return Row(list, r);
  return "";
}

// The heat margin of a line (1-based): its text ("" for none) and its shade.
std::string HeatText(int line) {
  return std::string(Debugger.GetSourceView()->MarginGetText(line - 1).mb_str());
}
int HeatLevel(int line) {
  return Debugger.GetSourceView()->MarginGetStyle(line - 1) - SourceView::kHeatStyle;
}

// The margin shows, line for line, the profile of the words run so far.
void ExpectHeatIsTheProfile(const char* where) {
  const SourceMap* map = TheArena.GetRobot(0).GetSourceMap();
  ASSERT_NE(map, nullptr);
  const std::vector<LineCount> lines = CountsByLine(*map, Debugger.GetSession()->ExecutedCounts());
  SourceView* view = Debugger.GetSourceView();
  std::size_t k = 0;
  for (int line = 1; line <= view->GetLineCount(); ++line) {
    const bool counted = k < lines.size() && lines[k].line == line;
    EXPECT_EQ(HeatText(line), counted ? std::to_string(lines[k].words) : std::string())
        << where << ", line " << line;
    if (counted) ++k;
  }
  EXPECT_EQ(k, lines.size()) << where;
  EXPECT_EQ(view->GetMarginWidth(SourceView::kHeatMargin) > 0, !lines.empty()) << where;
}

}  // namespace

class DebuggerTest : public GameTest {
 protected:
  // The stepper (slot 0, the debuggee) and a gunner; the battle started.
  // `started` runs once the game has started, before the robots open.
  void StartDebugged(const std::function<void()>& started = {}) {
    const std::string stepper = MakeRobotFile("Stepper", "stepper.txt");
    const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
    ASSERT_TRUE(Start());
    if (started) started();
    for (const std::string& path : {stepper, gunner}) {
      prompter.fileAnswers.push_back(path);
      Command(kCmdOpen);
    }
    SelectedRobot = 0;
    ASSERT_TRUE(MenuEnabled(kCmdUseDebugger));
    EXPECT_FALSE(MenuChecked(kCmdUseDebugger));
    Command(kCmdUseDebugger);
    EXPECT_TRUE(MenuChecked(kCmdUseDebugger));
    EXPECT_EQ(TheArena.GetDebuggee(), 0);
    Command(kCmdStartBattle);
    ASSERT_TRUE(Debugger.HoldsBattle());
    ASSERT_NE(Debugger.window, nullptr);
  }
};

TEST_F(DebuggerTest, BreaksStepsAndGoesBack) {
  StartDebugged();
  // Paused before the first word: "1" on line 4.
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{0}));
  EXPECT_TRUE(Marked(4, SourceView::kCurrentWordMarker));
  EXPECT_NE(Debugger.GetStopText().Find("start"), wxNOT_FOUND);
  EXPECT_EQ(FindRow(3, "speed"), "speed=5");
  EXPECT_EQ(FindRow(3, "start:"), "start:=0");
  EXPECT_EQ(Row(2, 0), "(all)=disabled");
  EXPECT_EQ(Debugger.GetList(2)->GetItemCount(), 1 + CPU::kInterruptCount);
  // The idle loop leaves a held battle alone; the arena menu too.
  for (int i = 0; i < 5; ++i) Idle();
  EXPECT_EQ(TheArena.GetChronon(), 1u);
  EXPECT_FALSE(MenuEnabled(kCmdUseDebugger));

  Click("Step >");
  Click("Step >");
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{2}));
  EXPECT_EQ(Row(0, 0), "0=2");  // top first
  EXPECT_EQ(Row(0, 1), "1=1");
  EXPECT_EQ(Row(0, 2), "");

  // A click in the marker margin sets a breakpoint where there is code.
  EXPECT_TRUE(Debugger.ToggleBreakpoint(4));
  EXPECT_TRUE(Marked(4, SourceView::kBreakpointMarker));
  EXPECT_FALSE(Debugger.ToggleBreakpoint(1));  // a comment
  EXPECT_FALSE(Marked(1, SourceView::kBreakpointMarker));

  // Continue: after the debug word (the sync on line 6), then the breakpoint.
  Click("Continue >>");
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{5}));
  EXPECT_NE(Debugger.GetStopText().Find("debug"), wxNOT_FOUND);
  EXPECT_TRUE(Marked(6, SourceView::kCurrentWordMarker));
  EXPECT_FALSE(Marked(4, SourceView::kCurrentWordMarker));
  Click("Continue >>");
  EXPECT_EQ(At(), std::make_pair(UWord{2}, Word{0}));
  EXPECT_NE(Debugger.GetStopText().Find("breakpoint"), wxNOT_FOUND);
  EXPECT_EQ(TheArena.GetChronon(), 2u);
  EXPECT_TRUE(CaptureWindow(Debugger.window, ArtefactFolder() + "/debugger.png"));

  // Back one word (the jump of this turn), back one chronon (the start),
  // forwards a chronon, and back to the debug stop before.
  Click("< Step");
  EXPECT_EQ(At(), std::make_pair(UWord{2}, Word{7}));
  Click("< Chronon");
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{0}));
  EXPECT_EQ(TheArena.GetChronon(), 1u);
  Click("Chronon >");  // the debug word stops it on the way
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{5}));
  Click("Chronon >");
  EXPECT_EQ(At(), std::make_pair(UWord{2}, Word{6}));
  Click("<< Back");
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{5}));

  // The breakpoint goes by a second click.
  EXPECT_TRUE(Debugger.ToggleBreakpoint(4));
  EXPECT_FALSE(Marked(4, SourceView::kBreakpointMarker));

  // Stop Battle ends the session; the robot stays the debuggee.
  Command(kCmdStartBattle);
  EXPECT_FALSE(Debugger.HoldsBattle());
  EXPECT_EQ(Debugger.window, nullptr);
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_EQ(TheArena.GetDebuggee(), 0);
  EXPECT_TRUE(MenuChecked(kCmdUseDebugger));
  Command(kCmdUseDebugger);
  EXPECT_EQ(TheArena.GetDebuggee(), -1);
}

TEST_F(DebuggerTest, StepBackInALongBattleIsQuick) {
  StartDebugged();
  // Far into the battle, one chronon at a time.
  for (int i = 0; i < 300 && !Debugger.GetSession()->BattleEnded(); ++i) Click("Chronon >");
  const auto far = At();
  const auto begin = std::chrono::steady_clock::now();
  Click("< Step");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("step back at chronon %lu: %.3f s\n", static_cast<unsigned long>(far.first), seconds);
  EXPECT_LT(At().first, far.first + 1);
  EXPECT_LT(seconds, 2.0);  // loose: a shared machine; the figure is in the notes
}

// The window opens beside the main window, within the screen, so that the
// arena stays in view.
TEST_F(DebuggerTest, WindowOpensBesideTheMainWindowWithinTheScreen) {
  StartDebugged([] { MainFrame->SetSize(wxRect(0, 0, 600, 500)); });
  const wxRect area = ScreenAreaOf(MainFrame);
  const wxRect window = Debugger.window->GetScreenRect();
  EXPECT_TRUE(area.Contains(window)) << window.x << "," << window.y << " " << window.width << "x" << window.height;
  EXPECT_FALSE(window.Intersects(MainFrame->GetScreenRect()));
}

TEST_F(DebuggerTest, ClosingTheWindowGivesTheBattleBack) {
  StartDebugged();
  Click("Step >");
  Debugger.window->Close();
  Pump();
  EXPECT_FALSE(Debugger.HoldsBattle());
  EXPECT_EQ(Debugger.window, nullptr);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  const UWord before = TheArena.GetChronon();
  Command(kCmdFast);
  for (int i = 0; i < 5; ++i) Idle();
  EXPECT_GT(TheArena.GetChronon(), before);
  Command(kCmdStartBattle);
  EXPECT_FALSE(TournamentManager.GetBattleState());
}

// The heat margin: per line the words the robot executed up to the stop,
// forwards and back, shaded by their share of the hottest line.
TEST_F(DebuggerTest, HeatMarginCountsTheWordsRunPerLine) {
  StartDebugged();
  // Nothing has run before the first word: no margin.
  ExpectHeatIsTheProfile("start");
  EXPECT_EQ(Debugger.GetSourceView()->GetMarginWidth(SourceView::kHeatMargin), 0);
  Click("Step >");
  Click("Step >");
  EXPECT_EQ(HeatText(4), "2");  // "1" and "2" of "1 2 +"
  ExpectHeatIsTheProfile("two steps");
  // After the debug word of chronon 2: two whole turns but the sync and jump
  // of the second.
  Click("Continue >>");
  Click("Continue >>");
  EXPECT_EQ(At(), std::make_pair(UWord{2}, Word{5}));
  const std::vector<std::string> expected = {"", "", "", "6", "4", "1", "2"};
  for (int line = 1; line <= 7; ++line) EXPECT_EQ(HeatText(line), expected[line - 1]) << line;
  ExpectHeatIsTheProfile("second debug");
  EXPECT_EQ(HeatLevel(4), SourceView::kHeatLevels - 1);  // the hottest
  EXPECT_EQ(HeatLevel(6), 2);                            // a sixth of it
  // Back to the start of chronon 2: only the first turn counted.
  Click("< Chronon");
  EXPECT_EQ(At(), std::make_pair(UWord{1}, Word{0}));
  Click("Chronon >");
  Click("Chronon >");
  EXPECT_EQ(At(), std::make_pair(UWord{2}, Word{6}));
  EXPECT_EQ(HeatText(4), "3");
  EXPECT_EQ(HeatText(6), "1");
  EXPECT_EQ(HeatText(7), "");
  ExpectHeatIsTheProfile("chronon 2");
  for (int i = 0; i < 40; ++i) Click("Chronon >");
  ExpectHeatIsTheProfile("chronon 42");
  Command(kCmdStartBattle);
}
