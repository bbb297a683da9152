// Arena > Show History: the statistics window opened during and after a
// tournament shows the tournament's own figures, and a double-click on a
// bout replays it in the arena.
#include "ui/stations/statistics.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "core/arena/globals.h"
#include "core/record/player.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/history.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/widgets/chart.h"

namespace {

class StatisticsTest : public GameTest {
 protected:
  // Starts a Round-Robin of three robots, `solo` bouts a pair, through the
  // Tournament command's dialogs.
  void StartRoundRobin(const char* solo) {
    const std::string a = MakeRobotFile("Gunner", "gunner.txt");
    const std::string b = MakeRobotFile("Jumper", "jumper.txt");
    const std::string c = MakeRobotFile("Wanderer", "wanderer.txt");
    prompter.fileAnswers = {a, b, c, Scratch("report.txt")};
    prompter.dialogAnswers = {ChooseTournamentType(kRoundRobin),
                              [](wxDialog& dialog) {
                                for (int i = 0; i < 3; ++i) Press(dialog, kIdRosterAdd);
                                return Press(dialog, kIdRosterDone);
                              },
                              [solo](wxDialog& dialog) {
                                XRCCTRL(dialog, "txtBattlesPerSolo", wxTextCtrl)->SetValue(solo);
                                return Press(dialog, kIdOK);
                              }};
    Command(kCmdTournament);
    ASSERT_TRUE(TournamentManager.IsTournamentRunning());
  }

  // Runs the game's idle loop at Fast (a chronon per idle event) until
  // `bouts` bouts are scored.
  void RunBouts(UWord bouts) {
    Command(kCmdFast);
    for (int i = 0;
         i < 2000000 && TournamentManager.IsTournamentRunning() && TournamentManager.GetBoutsFought() < bouts;
         ++i) {
      wxIdleEvent idle;
      MainFrame->GetEventHandler()->ProcessEvent(idle);
    }
  }

  // Lets the window's timer run until it has shown what is new.
  static void WaitForRedraw(StatisticsWindow* window) {
    const unsigned long before = window->GetRedraws();
    const auto start = std::chrono::steady_clock::now();
    while (window->GetRedraws() == before &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      wxMilliSleep(20);
      Pump();
    }
  }

  static wxString Cell(wxListCtrl* list, long row, int column) { return list->GetItemText(row, column); }

  // Checks every figure the window shows against the tournament's record:
  // each robot's points, its bouts, wins, draws and losses counted from the
  // bouts listed, and the bout list against the bouts scored.
  void ExpectFiguresOfTheTournament(StatisticsWindow* window) {
    std::map<wxString, UWord> score;
    for (UWord i = 0; i < TournamentManager.GetRosterSize(); ++i) {
      const RosterEntry& e = TournamentManager.GetRosterEntry(i);
      score[wxString::FromUTF8(e.name.c_str())] = e.score[kDuelPhase];
    }
    wxListCtrl* bouts = window->GetBoutList();
    ASSERT_EQ(static_cast<UWord>(bouts->GetItemCount()), TournamentManager.GetBoutsFought());
    // From the listed bouts: who fought and who won.
    std::map<wxString, int> fought, won, drawn;
    UWord chronons = 0;
    for (long row = 0; row < bouts->GetItemCount(); ++row) {
      EXPECT_EQ(Cell(bouts, row, 0), wxString::Format("%ld", row + 1));
      const wxString winner = Cell(bouts, row, 3);
      wxStringTokenizer names(Cell(bouts, row, 2), ",");
      int inBout = 0;
      while (names.HasMoreTokens()) {
        const wxString name = names.GetNextToken().Trim(false);
        ++fought[name];
        ++inBout;
        if (winner == "draw") ++drawn[name];
        if (winner == name) ++won[name];
      }
      EXPECT_EQ(inBout, 2);
      unsigned long c = 0;
      EXPECT_TRUE(Cell(bouts, row, 4).ToULong(&c));
      chronons += static_cast<UWord>(c);
    }
    // (While a tournament runs, the bout under way has chronons of its own.)
    if (!TournamentManager.IsTournamentRunning()) {
      EXPECT_EQ(chronons, TournamentManager.GetTournamentChronons());
    }

    wxListCtrl* standings = window->GetStandingsList();
    ASSERT_EQ(standings->GetItemCount(), 3);
    long lastPoints = 1L << 30;
    for (long row = 0; row < 3; ++row) {
      const wxString name = Cell(standings, row, 1);
      ASSERT_EQ(score.count(name), 1u) << name;
      long points = 0, battles = 0, wins = 0, draws = 0, losses = 0;
      ASSERT_TRUE(Cell(standings, row, 2).ToLong(&points));
      ASSERT_TRUE(Cell(standings, row, 3).ToLong(&battles));
      ASSERT_TRUE(Cell(standings, row, 4).ToLong(&wins));
      ASSERT_TRUE(Cell(standings, row, 5).ToLong(&draws));
      ASSERT_TRUE(Cell(standings, row, 6).ToLong(&losses));
      EXPECT_EQ(points, static_cast<long>(score[name])) << name;
      EXPECT_LE(points, lastPoints) << "ranked by points";
      lastPoints = points;
      EXPECT_EQ(battles, fought[name]) << name;
      EXPECT_EQ(wins, won[name]) << name;
      EXPECT_EQ(draws, drawn[name]) << name;
      EXPECT_EQ(wins + draws + losses, battles) << name;
      const double rate = battles > 0 ? static_cast<double>(wins) / battles : 0.0;
      EXPECT_EQ(Cell(standings, row, 7), wxString::Format("%.1f%%", rate * 100)) << name;
      const WinInterval interval = WilsonInterval(wins, battles);
      EXPECT_EQ(Cell(standings, row, 8),
                wxString::Format("%.1f%% - %.1f%%", interval.low * 100, interval.high * 100))
          << name;
    }
    // The charts: a line per robot ending at its points, a 3 x 3 matrix,
    // three bars.
    const Chart* points = window->GetPointsChart();
    ASSERT_EQ(points->GetLines().size(), 3u);
    for (const Chart::Series& s : points->GetLines()) {
      ASSERT_EQ(s.values.size(), TournamentManager.GetBoutsFought());
      if (!s.values.empty()) {
        EXPECT_EQ(s.values.back(), score[s.name]) << s.name;
      }
    }
    EXPECT_EQ(window->GetMatrixChart()->GetKind(), Chart::Kind::kHeatMap);
    EXPECT_EQ(window->GetStandingsChart()->GetKind(), Chart::Kind::kBars);
  }
};

}  // namespace

TEST_F(StatisticsTest, ShowsTheTournamentWhileItRunsAndAfterItEnded) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(MenuEnabled(kCmdShowHistory));
  StartRoundRobin("2");
  ASSERT_EQ(TournamentManager.GetPlannedBouts(), 6u);
  RunBouts(2);
  ASSERT_EQ(TournamentManager.GetBoutsFought(), 2u);

  // Opened during the tournament: the two bouts so far.
  Command(kCmdShowHistory);
  StatisticsWindow* window = GetStatisticsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->GetSummary(), "Round-Robin tournament, running: 2 of 6 bouts fought");
  ExpectFiguresOfTheTournament(window);

  // It follows the tournament by itself (its timer), bout by bout.
  RunBouts(4);
  ASSERT_EQ(TournamentManager.GetBoutsFought(), 4u);
  WaitForRedraw(window);
  EXPECT_EQ(window->GetBoutList()->GetItemCount(), 4);
  ExpectFiguresOfTheTournament(window);

  // No replay while the tournament runs: it would end the tournament.
  window->ActivateBout(0);
  EXPECT_FALSE(UIArena.IsReplaying());
  ASSERT_EQ(prompter.ErrorTexts().size(), 1u);
  EXPECT_EQ(prompter.ErrorTexts()[0], "Stop the battle before replaying bout 1.");
  EXPECT_TRUE(TournamentManager.IsTournamentRunning());

  // To its end (the report is shown and closed).
  prompter.dialogAnswers = {PressButton(kIdOK)};
  Command(kCmdFastest);
  RunBattleToEnd(2000000);
  ASSERT_FALSE(TournamentManager.IsTournamentRunning());
  Pump();
  WaitForRedraw(window);
  EXPECT_EQ(window->GetSummary(), "Round-Robin tournament, ended: 6 bouts");
  ExpectFiguresOfTheTournament(window);
  // A picture of the window for people to look at.
  EXPECT_TRUE(CaptureWindow(window, ArtefactFolder() + "/statistics.png"));
  // The report's Solo Score lines carry the same points.
  std::ifstream in(Scratch("report.txt"));
  std::stringstream report;
  report << in.rdbuf();
  for (long row = 0; row < 3; ++row) {
    const std::string name(window->GetStandingsList()->GetItemText(row, 1).utf8_str());
    const std::string points(window->GetStandingsList()->GetItemText(row, 2).utf8_str());
    EXPECT_NE(report.str().find(name + std::string(27 - name.size(), ' ') + points + "\n"), std::string::npos)
        << name << " " << points << "\n"
        << report.str();
  }
}

TEST_F(StatisticsTest, DoubleClickReplaysTheBout) {
  ASSERT_TRUE(Start());
  // Before any tournament the window says so.
  Command(kCmdShowHistory);
  ASSERT_NE(GetStatisticsWindow(), nullptr);
  EXPECT_EQ(GetStatisticsWindow()->GetSummary(), "No tournament has run yet. Arena > Tournament starts one.");
  EXPECT_EQ(GetStatisticsWindow()->GetBoutList()->GetItemCount(), 0);

  StartRoundRobin("1");
  prompter.dialogAnswers = {PressButton(kIdOK)};
  Command(kCmdFastest);
  RunBattleToEnd(2000000);
  ASSERT_FALSE(TournamentManager.IsTournamentRunning());
  StatisticsWindow* window = GetStatisticsWindow();
  window->ShowLatest();
  wxListCtrl* list = window->GetBoutList();
  ASSERT_EQ(list->GetItemCount(), 3);

  // A double-click on the second bout, as the list sends it.
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activate.SetEventObject(list);
  activate.m_itemIndex = 1;
  list->GetEventHandler()->ProcessEvent(activate);
  ASSERT_TRUE(UIArena.IsReplaying());
  EXPECT_TRUE(prompter.ErrorTexts().empty());
  EXPECT_EQ(MainFrame->GetTitle(), "Gantrex II: Replay of bout 2");
  const Recording& shown = UIArena.GetReplay()->GetRecording();
  ASSERT_EQ(shown.robots.size(), 2u);
  EXPECT_EQ(wxString::FromUTF8(shown.robots[0].name.c_str()) + ", " +
                wxString::FromUTF8(shown.robots[1].name.c_str()),
            list->GetItemText(1, 2));
  EXPECT_EQ(wxString::Format("%ld", static_cast<long>(shown.seed)), list->GetItemText(1, 1));
  // The replay runs as long as the bout did.
  unsigned long chronons = 0;
  ASSERT_TRUE(list->GetItemText(1, 4).ToULong(&chronons));
  EXPECT_EQ(UIArena.GetReplay()->GetLength(), chronons);
}
