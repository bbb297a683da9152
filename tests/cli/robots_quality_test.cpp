// The quality bar of the sample robots in robots/: every robot compiles
// without a message, has no label named like a keyword, fits its league's
// price and the version-1000 rules, is built into a robot file that matches
// its source, hardware and pictures, loads, and lives through 1000 chronons
// alone without a run-time error. In a Round-Robin of each league (default
// parameters, a fixed seed) no robot dies Buggy or Overloaded, every robot
// wins some bouts and none wins them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/arena/arena.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/compiler.h"
#include "core/language/keywords.h"
#include "core/language/lint.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"
#include "ui/resources/pictures/pixelart.h"

namespace {

namespace fs = std::filesystem;

// The icon roles a robot's art may draw, in the order they are built.
const char* const kRoles[] = {"Shields Down", "Shields Up", "Robot Hit", "Death"};

struct SampleRobot {
  std::string stem;  // file name without extension
  std::string name;
  std::string league;
  std::string hardware;
  std::string source;
  std::string SourcePath() const { return SourceDir() + "/robots/src/" + stem + ".txt"; }
  std::string IconPath() const { return SourceDir() + "/robots/icons/" + stem + ".txt"; }
  std::string BotPath() const { return SourceDir() + "/robots/" + stem + ".bot"; }
};

std::string HeaderLine(const std::string& source, const std::string& key) {
  std::istringstream in(source);
  std::string line;
  const std::string prefix = "# " + key + ": ";
  while (std::getline(in, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  return "";
}

std::vector<SampleRobot> SampleRobots() {
  std::vector<SampleRobot> robots;
  for (const auto& entry : fs::directory_iterator(SourceDir() + "/robots/src")) {
    if (entry.path().extension() != ".txt") continue;
    SampleRobot r;
    r.stem = entry.path().stem().string();
    r.source = ReadFile(entry.path().string());
    r.name = HeaderLine(r.source, "Robot");
    r.league = HeaderLine(r.source, "League");
    r.hardware = HeaderLine(r.source, "Hardware");
    robots.push_back(r);
  }
  std::sort(robots.begin(), robots.end(),
            [](const SampleRobot& a, const SampleRobot& b) { return a.stem < b.stem; });
  return robots;
}

std::vector<SampleRobot> League(const std::string& league) {
  std::vector<SampleRobot> out;
  for (const SampleRobot& r : SampleRobots())
    if (r.league == league) out.push_back(r);
  return out;
}

bool ParseHardware(const std::string& words, HARDWARE& hw) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return false;
  const std::string block = "1000 " + words + " END_HARDWARE";
  std::fputs(block.c_str(), f);
  std::rewind(f);
  const bool ok = ReadHardware(f, hw);
  std::fclose(f);
  return ok;
}

TEST(SampleRobots, TwoLeaguesOfEnoughRobots) {
  std::vector<SampleRobot> all = SampleRobots();
  ASSERT_FALSE(all.empty());
  for (const SampleRobot& r : all) {
    EXPECT_FALSE(r.name.empty()) << r.stem << ": no '# Robot:' line";
    EXPECT_TRUE(r.league == "Mortal" || r.league == "Titan") << r.stem << ": league '" << r.league << "'";
    EXPECT_TRUE(fs::exists(r.IconPath())) << r.stem << ": no icon art";
  }
  EXPECT_GE(League("Mortal").size(), 8u);
  EXPECT_GE(League("Titan").size(), 6u);
}

TEST(SampleRobots, HardwareFitsTheLeagueUnderTheCurrentRules) {
  for (const SampleRobot& r : SampleRobots()) {
    HARDWARE hw;
    ASSERT_TRUE(ParseHardware(r.hardware, hw)) << r.stem << ": hardware '" << r.hardware << "'";
    EXPECT_EQ(hw.version, 1000u) << r.stem;
    EXPECT_TRUE(ValidateHardware(hw, 0)) << r.stem << ": " << r.hardware;
    const UWord price = HardwareCost(hw, 0);
    if (r.league == "Mortal") {
      EXPECT_GE(price, 3u) << r.stem;
      EXPECT_LE(price, 9u) << r.stem;
    } else {
      EXPECT_GE(price, 10u) << r.stem;
      EXPECT_LE(price, 21u) << r.stem;
    }
  }
}

TEST(SampleRobots, CompileWithoutAnyMessage) {
  for (const SampleRobot& r : SampleRobots()) {
    RecordingSink sink;
    std::unique_ptr<CodeBlock> code = CompileRobot(r.source.c_str(), false);
    EXPECT_NE(code, nullptr) << r.stem;
    for (const RecordedMessage& m : sink.messages) ADD_FAILURE() << r.stem << ": " << m.text;
  }
}

// The sample robots teach no trap that lint knows of.
TEST(SampleRobots, DrawNoLintWarning) {
  for (const SampleRobot& r : SampleRobots())
    for (const LintWarning& w : LintRobot(r.source.c_str()))
      ADD_FAILURE() << r.stem << ":" << w.at.line << ":" << w.at.column << ": " << w.text;
}

// A label named like a keyword is accepted by the compiler, but every use
// of the name still means the keyword: `look jump` jumps to the range
// finder's offset. The sample robots must not teach that trap.
TEST(SampleRobots, NoLabelIsNamedLikeAKeyword) {
  RecordingSink sink;
  for (const SampleRobot& r : SampleRobots()) {
    ASSERT_TRUE(init_compiler());
    unsigned long labels = 0, twoWords = 0;
    ASSERT_TRUE(preprocess(r.source.c_str(), labels, twoWords, false)) << r.stem;
    for (tokens.first(); tokens.is_item(); tokens.next()) {
      const std::string& text = tokens.get_data().text;
      const size_t colon = text.rfind(':');
      if (colon == std::string::npos) continue;
      const std::string label = text.substr(0, colon);
      for (const SYMBOL& row : Symbols) {
        if (row.name != nullptr) {
          EXPECT_NE(label, row.name) << r.stem << ": label '" << label << ":'";
        }
      }
    }
    deinit_compiler();
  }
}

// The committed robot files hold what robots/build.sh puts in them: the
// name, the source, its code, the hardware and the icon art of the sources
// as they are now.
TEST(SampleRobots, RobotFilesAreCurrent) {
  const int kRoleFlags[] = {1, 2, 4, 6};
  for (const SampleRobot& r : SampleRobots()) {
    const std::string stale = "robots/" + r.stem + ".bot is out of date: run robots/build.sh";
    RecordingSink sink;
    Robot bot;
    ASSERT_TRUE(bot.Load(r.BotPath().c_str())) << stale;
    EXPECT_EQ(std::string(bot.GetRobotName()), r.name) << stale;
    ASSERT_NE(bot.GetSource(), nullptr) << stale;
    EXPECT_TRUE(std::string(bot.GetSource(), bot.GetSourceLength()) == r.source) << stale;
    std::unique_ptr<CodeBlock> code = CompileRobot(r.source.c_str(), false);
    ASSERT_NE(code, nullptr) << r.stem;
    EXPECT_TRUE(std::vector<Word>(bot.GetBytecode(), bot.GetBytecode() + bot.GetCodeLength()) == code->code)
        << stale;
    HARDWARE hw;
    ASSERT_TRUE(ParseHardware(r.hardware, hw)) << r.stem;
    EXPECT_TRUE(bot.GetHardware() == hw) << stale;

    pixelart::ArtFile art;
    std::string error;
    ASSERT_TRUE(pixelart::LoadArt(r.IconPath(), art, error)) << error;
    EXPECT_NE(art.Find("Shields Down"), nullptr) << r.stem << ": every robot draws its Shields Down icon";
    Word icon = 0;
    for (int role = 0; role < 4; ++role) {
      const pixelart::Picture* p = art.Find(kRoles[role]);
      if (p == nullptr) continue;
      ASSERT_EQ(p->Width(), 32) << r.stem << " " << kRoles[role];
      ASSERT_EQ(p->Height(), 32) << r.stem << " " << kRoles[role];
      ASSERT_TRUE(bot.IsIcon(icon)) << stale;
      EXPECT_EQ(bot.GetIconFlags(icon), static_cast<UWord>(kRoleFlags[role])) << stale;
      const pixelart::Image img = pixelart::Render(*p);
      const unsigned char* pixels = bot.GetIcon(icon);
      bool same = true;
      for (int k = 0; k < 1024; ++k)
        same = same && pixels[3 * k] == img.pixels[k].r && pixels[3 * k + 1] == img.pixels[k].g &&
               pixels[3 * k + 2] == img.pixels[k].b;
      EXPECT_TRUE(same) << stale << " (icon " << kRoles[role] << ")";
      ++icon;
    }
    EXPECT_EQ(bot.GetNumIcons(), icon) << stale;
    EXPECT_TRUE(sink.Errors().empty()) << r.stem;
  }
}

TEST(SampleRobots, EachLivesAThousandChrononsAloneWithoutAnError) {
  InitMath();
  for (const SampleRobot& r : SampleRobots()) {
    RecordingSink sink;
    while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
    ASSERT_EQ(TheArena.OpenRobot(r.BotPath().c_str()), 1) << r.stem;
    TheArena.SetSeed(1000);
    TheArena.StartBattle(true, true);
    while (TheArena.GetChronon() <= 1000 && TheArena.SimulateChronon()) {
    }
    CPU& cpu = TheArena.GetPhysicalRobot(0);
    EXPECT_TRUE(cpu.IsAlive()) << r.stem << " died with killer code " << cpu.GetKiller() << " at chronon "
                               << cpu.GetKilltime();
    EXPECT_TRUE(sink.Texts(RecordedMessage::kRobotError).empty())
        << r.stem << ": " << sink.Texts(RecordedMessage::kRobotError)[0];
    EXPECT_TRUE(sink.Errors().empty()) << r.stem;
  }
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

struct Outcome {
  int wins = 0;    // bouts it ended as the only robot alive
  int losses = 0;  // bouts it did not live through
  int bouts = 0;
};

// Runs a Round-Robin of the league as `gantrex-cli tournament --type
// round-robin --seed 2026` does, and watches every chronon: a robot that dies
// of its own program (Buggy) or of overspending (Overloaded) is recorded.
void RunLeague(const std::string& league) {
  InitMath();
  std::vector<SampleRobot> robots = League(league);
  ASSERT_GE(robots.size(), 2u);
  std::vector<std::string> paths;
  for (const SampleRobot& r : robots) paths.push_back(r.BotPath());
  std::vector<const char*> cPaths;
  for (const std::string& p : paths) cPaths.push_back(p.c_str());
  const std::string report = TempPath("gx_robots_", league + "-report.txt");

  RecordingSink sink;
  TournamentManager.SetMaxPts(10000);
  TournamentManager.UseSeed(true, 2026);
  ASSERT_TRUE(TournamentManager.StartTournament(static_cast<UWord>(cPaths.size()), cPaths.data(),
                                                report.c_str(), kRoundRobin, 10, 6, 6, 26, 1000));

  struct Seen {
    std::string name;
    bool alive;
  };
  std::vector<Seen> last;
  std::map<std::string, Outcome> outcome;
  std::vector<std::string> faults;
  UWord bouts = TournamentManager.GetBoutsFought();
  long chronons = 0;
  while (TournamentManager.IsTournamentRunning()) {
    TournamentManager.SimulateChronon();
    ASSERT_LT(++chronons, 2000000) << "the tournament does not end";
    if (TournamentManager.GetBoutsFought() != bouts) {
      // The bout was scored in this chronon: its fates are those seen at
      // the end of the chronon before.
      bouts = TournamentManager.GetBoutsFought();
      int alive = 0;
      for (const Seen& s : last) alive += s.alive ? 1 : 0;
      for (const Seen& s : last) {
        Outcome& o = outcome[s.name];
        ++o.bouts;
        if (!s.alive) ++o.losses;
        if (s.alive && alive == 1) ++o.wins;
      }
      last.clear();
      continue;
    }
    last.clear();
    for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
      CPU& cpu = TheArena.GetPhysicalRobot(i);
      const char* name = TheArena.GetRobot(i).GetRobotName();
      last.push_back({name != nullptr ? name : "", cpu.IsAlive()});
      const Word killer = cpu.GetKiller();
      if (killer == -1 || killer == -2) {
        std::string fault = std::string(name != nullptr ? name : "?") +
                            (killer == -1 ? " Buggy" : " Overloaded") + " at chronon " +
                            std::to_string(cpu.GetKilltime()) + " of bout " + std::to_string(bouts + 1);
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
      }
    }
  }

  // The standings, for the record.
  std::printf("%s league, Round-Robin, seed 2026:\n%s\n", league.c_str(),
              TournamentManager.GetReport().c_str());
  std::printf("%-12s %5s %5s %5s\n", "robot", "bouts", "won", "lost");
  for (const SampleRobot& r : robots) {
    const Outcome& o = outcome[r.name];
    std::printf("%-12s %5d %5d %5d\n", r.name.c_str(), o.bouts, o.wins, o.losses);
  }
  std::remove(report.c_str());

  EXPECT_TRUE(faults.empty()) << faults.size() << " robot faults, the first: " << faults[0];
  const int boutsEach = static_cast<int>(robots.size() - 1) * 10;
  for (const SampleRobot& r : robots) {
    const Outcome& o = outcome[r.name];
    EXPECT_EQ(o.bouts, boutsEach) << r.name;
    EXPECT_GT(o.wins, 0) << r.name << " wins no bout";
    EXPECT_LT(o.wins, o.bouts) << r.name << " wins every bout";
  }
}

TEST(SampleRobots, MortalLeagueIsARealContest) { RunLeague("Mortal"); }

TEST(SampleRobots, TitanLeagueIsARealContest) { RunLeague("Titan"); }

}  // namespace
