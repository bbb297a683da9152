// Battles from the Arena menu: started, run in the idle loop at every speed,
// stopped and replayed with the same seed; robot messages during a battle.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <chrono>
#include <thread>

#include "core/arena/events.h"
#include "core/arena/globals.h"
#include "core/arena/munitionrules.h"
#include "core/documents/robot.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "core/view.h"
#include "game_fixture.h"
#include "ui/shell/arenaview.h"
#include "ui/shell/commands.h"
#include "ui/shell/gantrex.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

namespace {

// What a battle ended with: its length and every robot's fate and place.
struct Outcome {
  UWord chronons;
  // Four values per robot in slot order (killer, x, y, damage), so equal vectors mean every robot
  // ended the same way and in the same place.
  std::vector<Word> state;
  bool operator==(const Outcome& other) const { return chronons == other.chronons && state == other.state; }
};

// Reads the arena as it stands now, so a comparison is meaningful only after the battle has ended.
Outcome Capture() {
  Outcome outcome{TheArena.GetChronon(), {}};
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    outcome.state.push_back(cpu.GetKiller());
    outcome.state.push_back(cpu.GetXPosition());
    outcome.state.push_back(cpu.GetYPosition());
    outcome.state.push_back(cpu.GetDamage());
  }
  return outcome;
}

// Delivers one idle event to the main frame's handler at once, the path the running battle uses to
// advance chronons at the chosen speed.
void Idle() {
  wxIdleEvent idle;
  MainFrame->GetEventHandler()->ProcessEvent(idle);
}

}  // namespace

class BattleTest : public GameTest {
 protected:
  // The robot files are written before Start, and each path is queued as the prompter's file
  // answer just before its Open command, which consumes it. The slot order therefore follows the
  // list order.
  void OpenRobots(std::initializer_list<std::pair<const char*, const char*>> robots) {
    std::vector<std::string> paths;
    for (const auto& robot : robots) paths.push_back(MakeRobotFile(robot.first, robot.second));
    ASSERT_TRUE(Start());
    for (const std::string& path : paths) {
      prompter.fileAnswers.push_back(path);
      Command(kCmdOpen);
    }
  }
};

TEST_F(BattleTest, RunsAtFastestToItsEndAndReplaysWithTheSameSeed) {
  OpenRobots({{"Gunner", "gunner.txt"}, {"Jumper", "jumper.txt"}});
  ASSERT_TRUE(MenuEnabled(kCmdStartBattle));
  // The Fastest speed with no display lets RunBattleToEnd finish a whole battle in a bounded
  // number of steps.
  Command(kCmdFastest);
  Command(kCmdDisplayNothing);

  Command(kCmdStartBattle);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Stop Battle\tAlt+B");
  // While the battle runs, New, the Drafting Board station and About are disabled along with the
  // relabelled start command.
  EXPECT_FALSE(MenuEnabled(kCmdNew));
  EXPECT_FALSE(MenuEnabled(kStationDraftingBoard));
  EXPECT_FALSE(MenuEnabled(kCmdAbout));
  RunBattleToEnd(200000);
  ASSERT_FALSE(TournamentManager.GetBattleState()) << "the battle did not end";
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");
  Outcome first = Capture();
  EXPECT_GT(first.chronons, 0u);

  // Ctrl+B replays the same placement and order: the same battle again.
  Command(kCmdReplayBattle);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  RunBattleToEnd(200000);
  ASSERT_FALSE(TournamentManager.GetBattleState());
  // The comparison covers the chronon count and every robot's killer, position and damage.
  EXPECT_EQ(Capture(), first);
}

TEST_F(BattleTest, StopBattleStopsItAndResetsTheLabel) {
  OpenRobots({{"Gunner", "gunner.txt"}, {"Wanderer", "wanderer.txt"}});
  Command(kCmdFast);
  Command(kCmdStartBattle);
  const UWord start = TheArena.GetChronon();
  for (int i = 0; i < 10; ++i) Idle();  // one chronon per idle event
  EXPECT_EQ(TheArena.GetChronon(), start + 10);
  // The same command toggles the battle, so sending it again stops it.
  Command(kCmdStartBattle);
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");
  for (int i = 0; i < 5; ++i) Idle();
  // Once stopped, idle events advance nothing, so the chronon stays at start + 10.
  EXPECT_EQ(TheArena.GetChronon(), start + 10);
  EXPECT_TRUE(MenuEnabled(kCmdNew));
}

TEST_F(BattleTest, PacedSpeedsWaitForTheTimer) {
  OpenRobots({{"Gunner", "gunner.txt"}, {"Wanderer", "wanderer.txt"}});
  Command(kCmdSlowest);  // 2 per second: one chronon after more than 500 ms
  Command(kCmdStartBattle);
  const UWord start = TheArena.GetChronon();
  Idle();
  // The first idle comes before 500 ms have passed, so no chronon runs yet.
  EXPECT_EQ(TheArena.GetChronon(), start);
  // 520 ms leaves a margin over the 500 ms pace.
  std::this_thread::sleep_for(std::chrono::milliseconds(520));
  Idle();
  EXPECT_EQ(TheArena.GetChronon(), start + 1);
  Idle();
  // The timer starts again after each chronon, so an immediate idle runs none.
  EXPECT_EQ(TheArena.GetChronon(), start + 1);
}

TEST_F(BattleTest, NoChrononRunsInsideARobotsMessageBox) {
  OpenRobots({{"Printer", "printer.txt"}, {"Wanderer", "wanderer.txt"}});
  Command(kCmdFast);
  UWord chrononInsideBox = 0;
  int nested = 0;
  // The box's own event loop sends idle events while it is up.
  struct NestingPrompter : ScriptedPrompter {
    std::function<void()> onMessage;
    // Calls back before recording the message, standing in for the idle events a real box's event
    // loop sends while it is up.
    int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) override {
      if (onMessage) onMessage();
      return ScriptedPrompter::Message(parent, text, caption, style);
    }
  } nesting;
  // Counts how many chronons a nested idle advances while the box is showing; 0 means the battle
  // loop does not re-enter.
  nesting.onMessage = [&] {
    UWord before = TheArena.GetChronon();
    Idle();
    ++nested;
    chrononInsideBox = TheArena.GetChronon() - before;
  };
  SetPrompter(&nesting);
  Command(kCmdStartBattle);
  Idle();
  Idle();
  // From here on the fixture's prompter answers again.
  SetPrompter(&prompter);
  ASSERT_GE(nested, 1);
  EXPECT_EQ(chrononInsideBox, 0u);
  ASSERT_FALSE(nesting.messages.empty());
  EXPECT_EQ(nesting.messages[0].caption, "Robot Message");
  EXPECT_TRUE(nesting.messages[0].text.StartsWith("Robot Printer prints ")) << nesting.messages[0].text;
  EXPECT_EQ(nesting.messages[0].style, wxOK | wxICON_INFORMATION);
}

TEST_F(BattleTest, RobotErrorAnsweredYesShowsTheFaultOnTheDraftingBoard) {
  OpenRobots({{"Wanderer", "wanderer.txt"}, {"Divider", "divider.txt"}});
  Command(kCmdFast);
  // Starting from slot 0 shows that the later value 1 was set by the error handling, which
  // selected the faulting Divider.
  SelectedRobot = 0;
  // Answers the "Go to error?" question with yes.
  prompter.messageAnswers = {wxID_YES};
  Command(kCmdStartBattle);
  // The loop stops as soon as the station leaves the arena, after at most 5 idle events.
  for (int i = 0; i < 5 && CurrentStation == kStationArena; ++i) Idle();
  std::vector<wxString> errors = prompter.ErrorTexts();
  ASSERT_EQ(errors.size(), 1u);
  // The message names the place in the source, as the command line does.
  EXPECT_TRUE(errors[0].EndsWith(" at instruction 3.\nat line 2 column 5: /\n\nGo to error?")) << errors[0];
  EXPECT_EQ(prompter.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_ERROR);
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_EQ(CurrentStation, kStationDraftingBoard);
  EXPECT_EQ(SelectedRobot, 1);
  // On the drafting board the Arena menu is disabled and the Edit menu enabled.
  EXPECT_FALSE(MainMenu->IsEnabledTop(kArenaMenu));
  EXPECT_TRUE(MainMenu->IsEnabledTop(kEditMenu));
  ASSERT_TRUE(DraftingBoard.Exists());
  EXPECT_EQ(DraftingBoard.GetSelectedSource(), "/");
}

TEST_F(BattleTest, RobotErrorAnsweredNoLeavesTheBattleRunning) {
  OpenRobots({{"Wanderer", "wanderer.txt"}, {"Divider", "divider.txt"}});
  Command(kCmdFast);
  // No keeps the battle going even though the Divider has died.
  prompter.messageAnswers = {wxID_NO};
  Command(kCmdStartBattle);
  for (int i = 0; i < 5; ++i) Idle();
  EXPECT_EQ(prompter.ErrorTexts().size(), 1u);
  EXPECT_TRUE(TournamentManager.GetBattleState());
  EXPECT_EQ(CurrentStation, kStationArena);
}

TEST_F(BattleTest, StatusPanelSaysWhyTheSelectedRobotDied) {
  OpenRobots({{"Wanderer", "wanderer.txt"}, {"Divider", "divider.txt"}});
  Command(kCmdFast);
  prompter.messageAnswers = {wxID_NO};
  Command(kCmdStartBattle);
  for (int i = 0; i < 5; ++i) Idle();
  ASSERT_FALSE(TheArena.GetPhysicalRobot(1).IsAlive());
  // Collects the status panel's death lines for whichever robot SelectedRobot names at the time of
  // the call.
  auto lines = [] {
    std::vector<std::string> texts;
    for (const StatusText& t : UIArena.DeathTexts()) texts.push_back(t.text);
    return texts;
  };
  SelectedRobot = 1;
  EXPECT_EQ(lines(), (std::vector<std::string>{"Died of a program error", "at line 2 column 5: /"}));
  SelectedRobot = 0;
  ASSERT_TRUE(TheArena.GetPhysicalRobot(0).IsAlive());
  EXPECT_TRUE(lines().empty()) << "it lives";

  // The other causes, told to the station's recorder as the arena tells them.
  TheArena.GetPhysicalRobot(0).Kill(2);
  struct Case {
    DeathCause cause;
    UWord munition;
    std::vector<std::string> expected;
  };
  for (const Case& c : std::vector<Case>{
           {DeathCause::kKilled, MUNITION_MISSILE, {"Killed by Divider", "with its missile"}},
           {DeathCause::kKilled, kCollisionWeapon, {"Killed by Divider", "in a collision"}},
           {DeathCause::kWall, 0, {"Killed by a wall"}},
           {DeathCause::kOutOfEnergy, 0, {"Ran out of energy"}},
       }) {
    BattleEvent death;
    death.kind = BattleEventKind::kDeath;
    // The event carries the chronon of robot 0's death, so the station takes it as the account of
    // that death.
    death.chronon = TheArena.GetPhysicalRobot(0).GetKilltime();
    death.robot = 0;
    // Only a kill has a killer, the Divider in slot 1; the other causes carry -1.
    death.by = c.cause == DeathCause::kKilled ? 1 : -1;
    death.munition = c.munition;
    death.cause = c.cause;
    UIArena.deaths.OnBattleEvent(death);
    EXPECT_EQ(lines(), c.expected);
    // A death kept from another chronon says nothing of this one.
    death.chronon += 1;
    UIArena.deaths.OnBattleEvent(death);
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(GameTest, RobotErrorYesForARobotWithoutSource) {
  ASSERT_TRUE(Start());
  prompter.textAnswers = {{true, "Blank"}};
  // New asks for a name and then a file, and the robot it makes has no source, so going to the
  // error has no place to show.
  prompter.fileAnswers = {Scratch("blank.bot")};
  Command(kCmdNew);
  ASSERT_EQ(TheArena.GetRobot(0).GetSource(), nullptr);
  prompter.messageAnswers = {wxID_YES};
  CurrentMessageSink().RobotError("Stack overflow at instruction 1.  Go to error?", 0, 0);
  EXPECT_EQ(CurrentStation, kStationDraftingBoard);
  EXPECT_EQ(SelectedRobot, 0);
}

namespace {

// Raises a robot error from inside the start of a battle (while the robots'
// processors are initialised), as a robot's fault during the start would.
class FaultDuringStart : public ArenaView {
 public:
  // Draws the icon as usual, then raises one robot error at the first call after arming; the fired
  // flag keeps it from repeating.
  void SetIcon(Word robot, const unsigned char* pixels) override {
    ::SetIcon(robot, pixels);
    if (armed && !fired) {
      fired = true;
      CurrentMessageSink().RobotError("Fault at instruction 1.  Go to error?", 0, 0);
    }
  }
  bool armed = false;
  bool fired = false;
};

}  // namespace

TEST_F(BattleTest, YesToARobotErrorDuringTheStartStopsTheBattle) {
  OpenRobots({{"Gunner", "gunner.txt"}, {"Wanderer", "wanderer.txt"}});
  FaultDuringStart fault;
  view::SetArenaView(&fault);
  // Arming after installing the view keeps any icon drawn during installation from raising the
  // error.
  fault.armed = true;
  prompter.messageAnswers = {wxID_YES};
  Command(kCmdStartBattle);
  // Restores the fixture's view once the command has returned, before fault goes out of scope.
  InstallArenaView();
  ASSERT_TRUE(fault.fired);
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_FALSE(TheArena.GetBattleState());  // the arena itself is stopped too
  EXPECT_EQ(CurrentStation, kStationDraftingBoard);
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");
}
