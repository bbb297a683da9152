// The battle log beside the arena: hidden at start and then keeping nothing,
// shown by Arena > Show Battle Log between the arena and the status panel,
// the battle's events in the words of `gantrex-cli battle --events`, the
// filter by robot, a click that selects the robot, and a new battle that
// starts a new log.
#include "ui/stations/battlelog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/session.h"
#include "ui/stations/UIarena.h"

namespace {

void Idle() {
  wxIdleEvent idle;
  MainFrame->GetEventHandler()->ProcessEvent(idle);
}

std::vector<std::string> Lines() {
  BattleLog* log = UIArena.battleLog;
  log->Catch();
  std::vector<std::string> lines;
  for (long i = 0; i < log->LineCount(); ++i) lines.push_back(log->LineText(i));
  return lines;
}

// The robot and `by` fields of a line (by: -2 for a kind without one).
std::pair<int, int> RobotAndBy(const std::string& line) {
  static const std::regex kFields("event \\d+ (\\w+) (-?\\d+)(?: (\\S+))?(?: (\\S+))?.*");
  std::smatch m;
  if (!std::regex_match(line, m, kFields)) return {-9, -9};
  const std::string kind = m[1];
  const int robot = std::stoi(m[2]);
  if (kind == "hit" || kind == "collision") return {robot, std::stoi(m[3])};
  if (kind == "death") return {robot, std::stoi(m[4])};
  if (kind == "explosion") return {robot, robot};
  return {robot, -2};
}

}  // namespace

class BattleLogTest : public GameTest {
 protected:
  // Wanderer (slot 0) fires bullets every chronon; Divider (slot 1) dies of
  // its program in chronon 1; Gunner (slot 2) aims and fires.
  void OpenRobots() {
    std::vector<std::string> paths = {MakeRobotFile("Wanderer", "wanderer.txt"),
                                      MakeRobotFile("Divider", "divider.txt"),
                                      MakeRobotFile("Gunner", "gunner.txt")};
    ASSERT_TRUE(Start());
    for (const std::string& path : paths) {
      prompter.fileAnswers.push_back(path);
      Command(kCmdOpen);
    }
    ASSERT_EQ(TheArena.GetNumRobots(), 3u);
  }
  // A battle at Fast for a few idle rounds, then stopped.
  void Battle(int rounds) {
    Command(kCmdFast);
    prompter.messageAnswers.push_back(wxID_NO);  // the divider's error: go on
    Command(kCmdStartBattle);
    ASSERT_TRUE(TournamentManager.GetBattleState());
    for (int i = 0; i < rounds && TournamentManager.GetBattleState(); ++i) Idle();
  }
  // Stops the battle if it still runs (it may have ended by itself: the
  // Start command would then start another).
  void StopBattle() {
    if (TournamentManager.GetBattleState()) Command(kCmdStartBattle);
    ASSERT_FALSE(TournamentManager.GetBattleState());
  }
};

TEST_F(BattleLogTest, HiddenAtStartAndThenKeepsNothing) {
  OpenRobots();
  EXPECT_TRUE(MenuEnabled(kCmdShowBattleLog));
  EXPECT_FALSE(MenuChecked(kCmdShowBattleLog));
  EXPECT_EQ(UIArena.battleLog, nullptr);
  EXPECT_EQ(UIArena.BattleLogWidth(), 0);
  Battle(20);
  EXPECT_GT(TheArena.GetChronon(), 1u);
  EXPECT_EQ(UIArena.logEvents.End(), 0u) << "a hidden log keeps no event";
  StopBattle();
}

TEST_F(BattleLogTest, ShowsTheEventsFiltersAndSelects) {
  OpenRobots();
  const wxRect arenaBefore = ArenaWindow->GetRect();
  Command(kCmdShowBattleLog);
  EXPECT_TRUE(MenuChecked(kCmdShowBattleLog));
  BattleLog* log = UIArena.battleLog;
  ASSERT_NE(log, nullptr);
  // Between the arena and the status panel, which keeps its place.
  const wxRect pane = log->GetRect();
  EXPECT_EQ(pane.GetRight() + 1, UIArena.statusX);
  // Its width, at most half the room left of the status panel.
  EXPECT_EQ(pane.GetWidth(), std::min(cArena::kBattleLogWidth, UIArena.statusX / 2));
  EXPECT_GT(pane.GetWidth(), 100);
  EXPECT_LE(ArenaWindow->GetRect().GetRight(), pane.GetLeft());
  EXPECT_EQ(UIArena.statusX, MainFrame->GetClientSize().GetWidth() - kColumnWidth);
  // The choice names every robot by its slot.
  ASSERT_EQ(log->GetChoice()->GetCount(), 4u);
  EXPECT_EQ(log->GetChoice()->GetString(0), "All robots");
  EXPECT_EQ(log->GetChoice()->GetString(2), "1: Divider");
  EXPECT_EQ(log->GetChoice()->GetSelection(), 0);

  Battle(30);
  std::vector<std::string> lines = Lines();
  ASSERT_GT(lines.size(), 10u);
  // The divider's death, as gantrex-cli battle --events prints it.
  int deaths = 0, launches = 0;
  for (const std::string& line : lines) {
    if (line == "event 1 death 1 error -1 - 120 0 3") ++deaths;
    if (std::regex_match(line, std::regex("event \\d+ launch 0 bullet 8 -?\\d+ -?\\d+ -?\\d+"))) ++launches;
    EXPECT_NE(RobotAndBy(line).first, -9) << line;
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_GT(launches, 5);
  EXPECT_EQ(lines.front().rfind("event 1 ", 0), 0u) << lines.front();
  EXPECT_TRUE(CaptureWindow(MainFrame, ArtefactFolder() + "/battlelog.png"));

  // One robot's events: those that happen to it and those it causes.
  wxCommandEvent choose(wxEVT_CHOICE, log->GetChoice()->GetId());
  log->GetChoice()->SetSelection(3);  // Gunner, slot 2
  choose.SetInt(3);
  choose.SetEventObject(log->GetChoice());
  log->GetChoice()->GetEventHandler()->ProcessEvent(choose);
  EXPECT_EQ(log->Filter(), 2);
  const std::vector<std::string> gunner = Lines();
  EXPECT_FALSE(gunner.empty());
  EXPECT_LT(gunner.size(), lines.size());
  for (const std::string& line : gunner) {
    const auto [robot, by] = RobotAndBy(line);
    EXPECT_TRUE(robot == 2 || by == 2) << line;
  }
  log->SetFilter(1);
  const std::vector<std::string> divider = Lines();
  ASSERT_FALSE(divider.empty());
  EXPECT_EQ(divider.front(), "event 1 death 1 error -1 - 120 0 3");

  // A click on the death selects the divider, and the status panel says why
  // it died.
  SelectedRobot = 0;
  wxListEvent click(wxEVT_LIST_ITEM_SELECTED, log->GetList()->GetId());
  click.m_itemIndex = 0;
  click.SetEventObject(log->GetList());
  log->GetList()->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(SelectedRobot, 1);
  std::vector<std::string> cause;
  for (const StatusText& t : UIArena.DeathTexts()) cause.push_back(t.text);
  EXPECT_EQ(cause, (std::vector<std::string>{"Died of a program error", "at line 2 column 5: /"}));
  log->SetFilter(-1);
  EXPECT_EQ(log->GetChoice()->GetSelection(), 0);

  // A new battle starts a new log.
  StopBattle();
  Battle(3);
  lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("event 1 ", 0), 0u) << lines.front();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "event 1 death 1 error -1 - 120 0 3"), 1);
  StopBattle();

  // Hidden again: the arena has its room back and the log keeps nothing.
  Command(kCmdShowBattleLog);
  EXPECT_FALSE(MenuChecked(kCmdShowBattleLog));
  EXPECT_EQ(UIArena.battleLog, nullptr);
  EXPECT_EQ(ArenaWindow->GetRect(), arenaBefore);
  Battle(3);
  EXPECT_EQ(UIArena.logEvents.End(), 0u);
  StopBattle();
}

// The ring keeps the newest events; a battle run again from an earlier
// chronon, or put back to one, replaces what it told from there on.
TEST(BattleLogEvents, KeepsTheNewestAndTellsEachChrononOnce) {
  BattleLogEvents events;
  BattleEvent e;
  e.kind = BattleEventKind::kSignal;
  const uint64_t total = BattleLogEvents::kCapacity + 25;
  for (uint64_t n = 0; n < total; ++n) {
    e.chronon = static_cast<UWord>(1 + n / 10);
    e.team = static_cast<Word>(n);
    events.OnBattleEvent(e);
  }
  EXPECT_EQ(events.End(), total);
  EXPECT_EQ(events.First(), 25u);
  EXPECT_EQ(events.At(events.First()).team, 25);
  EXPECT_EQ(events.At(events.End() - 1).team, static_cast<Word>(total - 1));
  const uint64_t generation = events.Generation();
  // Again from chronon 1000 (events 9990 and on were of chronons >= 1000).
  e.chronon = 1000;
  e.team = -1;
  events.OnBattleEvent(e);
  EXPECT_NE(events.Generation(), generation);
  EXPECT_EQ(events.End(), 9991u);
  EXPECT_EQ(events.At(9989).chronon, 999u);
  EXPECT_EQ(events.At(9990).team, -1);
  // Put back to the start of chronon 1000 and run again (the debugger going
  // back within the chronon it stopped in): the chronon's events are told
  // once, though the first comes again with the same chronon.
  events.OnBattleRewound(1000);
  EXPECT_EQ(events.End(), 9990u);
  events.OnBattleEvent(e);
  EXPECT_EQ(events.End(), 9991u);
  // Put back to a later chronon (a replay seeking forward): nothing is lost.
  events.OnBattleRewound(1200);
  EXPECT_EQ(events.End(), 9991u);
  events.Clear();
  EXPECT_EQ(events.End(), events.First());
}
