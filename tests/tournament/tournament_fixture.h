// Small robots made from source for tournament tests, written as robot files
// into a fresh directory, and a fixture that leaves the arena and the
// tournament engine as a new program would have them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/tournament/tournament.h"
#include "core/view.h"
#include "tests/support/recording_sink.h"

// Reads and sets the engine's record.
struct TournamentInspector {
  static std::vector<RosterEntry>& Roster(cTournament& t) { return t.roster; }
  static void SetRosterSize(cTournament& t, UWord n) { t.rosterSize = n; }
  static void SetType(cTournament& t, Word type) { t.type = type; }
  static void SetNumbers(cTournament& t, Word solo, Word group, Word rounds, Word wcSolo, Word wcGroup) {
    t.soloBattles = solo;
    t.groupBattles = group;
    t.groupRounds = rounds;
    t.wcSoloBattles = wcSolo;
    t.wcGroupBattles = wcGroup;
  }
  static void SetReportPath(cTournament& t, const std::string& path) { t.reportPath = path; }
  static void SetRunning(cTournament& t, bool running) { t.running = running; }
  static Word WindDown(const cTournament& t) { return t.windDown; }
};

// Programs. A robot whose program runs into its END dies at once ("Buggy").
namespace robots {
// Runs in a loop for ever and never fires.
inline const char* Sitter() { return "s: s jump"; }
// Dies in its first chronon.
inline const char* Suicide() { return "1 drop"; }
// Spends one chronon on each sync, then runs into END: dies in chronon n + 1.
inline std::string DiesAfter(int n) {
  std::string source;
  for (int i = 0; i < n; ++i) source += "sync ";
  return source;
}
}  // namespace robots

// Records the window titles the engine sets.
class TitleRecorder : public ArenaView {
 public:
  TitleRecorder() { previous_ = view::SetArenaView(this); }
  ~TitleRecorder() override { view::SetArenaView(previous_); }
  void SetTitle(const char* text) override { titles.push_back(text); }
  std::vector<std::string> titles;

 private:
  ArenaView* previous_ = nullptr;
};

class TournamentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           (std::string("gx_tournament_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    InitMath();
    ResetEngine();
  }
  void TearDown() override {
    ResetEngine();
    std::filesystem::remove_all(dir_);
  }

  static void ResetEngine() {
    while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(TheArena.GetNumRobots() - 1);
    TournamentManager.SetMaxPts(10000);
    TournamentManager.UseSeed(true, 12345);
    TournamentInspector::SetRunning(TournamentManager, false);
  }

  // A single battle, as the arena station starts it, from a fixed seed so
  // that every run places the robots alike.
  static void StartSingleBattle() {
    TheArena.SetSeed(4242);
    TournamentManager.StartBattle(true);
  }

  std::string Path(const std::string& file) const { return (dir_ / file).string(); }

  // Compiles `source` into a robot file NAME.bot with the given hardware.
  std::string MakeRobot(const std::string& name, const std::string& source, const HARDWARE& hw) {
    Robot robot;
    EXPECT_TRUE(robot.SetRobotName(name.c_str()));
    EXPECT_TRUE(robot.SetSource(source.c_str()));
    EXPECT_TRUE(robot.Compile()) << name;
    HARDWARE copy = hw;
    robot.SetHardware(copy);
    const std::string path = Path(name + ".bot");
    EXPECT_TRUE(robot.SetSaveFile(path.c_str()));
    EXPECT_TRUE(robot.Save()) << path;
    return path;
  }
  std::string MakeRobot(const std::string& name, const std::string& source) {
    HARDWARE hw;
    DefaultHardware(hw);
    return MakeRobot(name, source, hw);
  }
  // n robots R0, R1, ... with the same program.
  std::vector<std::string> MakeRobots(int n, const std::string& source) {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) paths.push_back(MakeRobot("R" + std::to_string(i), source));
    return paths;
  }

  static std::vector<const char*> CStrings(const std::vector<std::string>& paths) {
    std::vector<const char*> out;
    for (const std::string& p : paths) out.push_back(p.c_str());
    return out;
  }

  bool Start(const std::vector<std::string>& paths, int type, Word solo, Word group, Word rounds, Word wcSolo,
             Word wcGroup) {
    std::vector<const char*> c = CStrings(paths);
    const std::string report = Path("report.txt");
    return TournamentManager.StartTournament(static_cast<UWord>(c.size()), c.data(), report.c_str(), type,
                                             solo, group, rounds, wcSolo, wcGroup);
  }

  // One scored bout: the phase it belonged to and who fought, as "NAME/TEAM".
  struct Bout {
    Word phase;
    std::vector<std::string> fighters;
    UWord chronons;
  };

  static std::vector<std::string> Fighters() {
    std::vector<std::string> out;
    for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
      const char* name = TheArena.GetRobot(i).GetRobotName();
      out.push_back(std::string(name != nullptr ? name : "?") + "/" +
                    std::to_string(TheArena.GetPhysicalRobot(i).GetTeam()));
    }
    return out;
  }

  // Runs the running tournament to its end, recording every bout.
  static std::vector<Bout> RunToEnd(unsigned long maxChronons = 5000000) {
    std::vector<Bout> bouts;
    for (unsigned long n = 0; TournamentManager.IsTournamentRunning() && n < maxChronons; ++n) {
      const UWord fought = TournamentManager.GetBoutsFought();
      const Word phase = TournamentManager.GetPhase();
      std::vector<std::string> fighters = Fighters();
      TournamentManager.SimulateChronon();
      if (TournamentManager.GetBoutsFought() != fought)
        bouts.push_back({phase, std::move(fighters), TournamentManager.GetLastBattleChronons()});
    }
    EXPECT_FALSE(TournamentManager.IsTournamentRunning()) << "the tournament did not end";
    return bouts;
  }

  static std::string ReadFile(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
      std::fclose(f);
    }
    return out;
  }

  // The report without its first line (which carries the date) and second
  // line (which carries the time taken).
  static std::string ReportBody(const std::string& report) {
    std::size_t cut = report.find('\n');
    if (cut != std::string::npos) cut = report.find('\n', cut + 1);
    return cut == std::string::npos ? std::string() : report.substr(cut + 1);
  }

  RecordingSink sink_;
  std::filesystem::path dir_;
};
