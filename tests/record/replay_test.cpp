// A recorded battle fought again is the same battle, chronon for chronon,
// whether it began from a seed or in the middle of a tournament's random
// sequence with history and a point limit in force.
#include "core/record/replay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/record/timeline.h"
#include "core/tournament/tournament.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Every robot's body after every chronon, and every robot message.
std::string Fight(BattleEnd end, RecordingSink& sink) {
  // Runs the battle already started until the BattleEnd says stop. After each chronon it notes the
  // chronon number, eight registers and the killer of every robot; the last chronon is noted too,
  // since the stop is tested only after noting it. It then adds the robot messages caught and
  // clears the sink, so the next run starts with none.
  std::string trace;
  for (;;) {
    const bool goesOn = end.GoesOn(TheArena.SimulateChronon());
    trace += std::to_string(TheArena.GetChronon()) + ":";
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      CPU& cpu = TheArena.GetPhysicalRobot(slot);
      for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
        trace += " " + std::to_string(cpu.GetVariable(bytecode::RegisterWord(reg)));
      trace += " k" + std::to_string(cpu.GetKiller());
    }
    trace += "\n";
    if (!goesOn) break;
  }
  for (const RecordedMessage& m : sink.messages) trace += m.text + "\n";
  sink.Clear();
  TheArena.StopBattle();
  return trace;
}

void Empty() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

std::string Replay(const Recording& recording, RecordingSink& sink) {
  Recording back;
  std::string why;
  // The recording goes through the file format first, so the replay uses only what the file keeps.
  EXPECT_TRUE(DecodeRecording(EncodeRecording(recording), back, why)) << why;
  Empty();
  RecordedBattle battle(back);
  // The arena is emptied first because the battle loads its robots from the recording.
  EXPECT_TRUE(battle.Start(why)) << why;
  return Fight(BattleEnd(back.maxChronons, back.afterEnd), sink);
}

// Three fields by four seeds make twelve battles. With seed 7, robot 0 goes on team 3 to show the
// team is recorded.
TEST(Replay, SampleBattlesFromTheirSeeds) {
  InitMath();
  RecordingSink sink;
  const std::vector<std::vector<const char*>> fields = {
      {"castor", "pollux"},
      {"hound", "mortar", "torch"},
      {"lancer", "leech", "sapper", "dodger", "hornet", "mirage"}};
  for (const auto& field : fields) {
    for (Word seed : {1, 7, 1234567, -5}) {
      Empty();
      std::vector<std::string> files;
      for (const char* name : field) {
        files.push_back(SourceDir() + "/robots/" + name + ".bot");
        ASSERT_TRUE(TheArena.OpenRobot(files.back().c_str()));
      }
      TheArena.GetPhysicalRobot(0).SetTeam(seed == 7 ? 3 : 0);
      TheArena.SetSeed(seed);
      TheArena.StartBattle(true, true);
      Recording recording;
      std::string why;
      // The capture is taken after StartBattle and before the first chronon. The original is then
      // fought on the live arena and must match the replay, messages included.
      ASSERT_TRUE(CaptureBattle(3000, 0, files, recording, why)) << why;
      EXPECT_EQ(recording.seed, seed);
      EXPECT_EQ(recording.robots[0].team, seed == 7 ? 3u : 0u);
      const std::string original = Fight(BattleEnd(3000, 0), sink);
      EXPECT_EQ(Replay(recording, sink), original) << field[0] << " seed " << seed;
    }
  }
  Empty();
}

// A robot that tells what it remembers, what the tournament says, and two
// random numbers; it has the cheapest hardware.
const char kTeller[] =
    "40 hrecall print 99 hrecall print 2 hrecall print 100 hrecall print random print random print\n"
    "40 hrecall 1 + 40 hstore\n"
    "loop: loop jump\n";

// Six slots by entries 0 to 100. Anything outside those ranges answers 0.
Word gRecord[6][101];
Word TournamentRecord(Word what, UWord slot) {
  return slot < 6 && what >= 0 && what <= 100 ? gRecord[slot][what] : 0;
}
// Lowered below the hound's cost before the bout.
UWord gPoints = 10000;
bool PointLimit(const HARDWARE& hw) { return HardwareWithinPoints(hw, gPoints); }

TEST(Replay, ABoutInTheMiddleOfATournament) {
  InitMath();
  RecordingSink sink;
  Empty();
  Robot teller;
  ASSERT_TRUE(teller.SetRobotName("Teller"));
  HARDWARE hw;
  ZeroHardware(hw);
  teller.SetHardware(hw);
  ASSERT_TRUE(teller.SetSource(kTeller));
  ASSERT_TRUE(teller.Compile());
  ASSERT_TRUE(TheArena.AddRobot(teller));
  ASSERT_TRUE(TheArena.AddRobot(teller));
  const std::string hound = SourceDir() + "/robots/hound.bot";
  ASSERT_TRUE(TheArena.OpenRobot(hound.c_str()));
  // Earlier bouts left memories and records; the generator is well into its
  // sequence; a point limit disqualifies the hound.
  TheArena.GetPhysicalRobot(0).HStore(40, 11);  // 12 after the first bout
  // Teller 1 prints this at 99 hrecall.
  TheArena.GetPhysicalRobot(1).HStore(99, -4);
  // Tournament records for slot 0 entry 2, slot 1 entry 100 and slot 2 entry 2. Teller 1's 100
  // hrecall prints 8.
  gRecord[0][2] = 1;
  gRecord[1][100] = 8;
  gRecord[2][2] = 5;
  HardwareLegalQuery legal;
  HistoryQuery history;
  // Keeps the queries in force, to be put back before the replay.
  GetTournamentQueries(legal, history);
  SetTournamentQueries(PointLimit, TournamentRecord);
  // One point below the hound's cost, so only the hound, and neither zero-hardware teller, is
  // disqualified.
  gPoints = HardwareCost(TheArena.GetRobot(2).GetHardware(), 0) - 1;
  TheArena.SetSeed(42);
  TheArena.StartBattle(true, true);
  // The battle is started and stopped at once; the chronons after it and the extra draw move the
  // generator away from its seeded state.
  TheArena.StopBattle();
  for (int i = 0; i < 3; ++i) TheArena.SimulateChronon();  // a first bout starts and runs a little
  TheArena.GetRandom().Next();
  // Drops the first bout's messages, so the original trace holds this bout's messages only.
  sink.Clear();
  TheArena.StartBattle(false, false);  // the next bout continues the sequence
  Recording recording;
  std::string why;
  ASSERT_TRUE(CaptureBattle(1500, 19, {}, recording, why)) << why;
  const std::string original = Fight(BattleEnd(1500, 19), sink);
  // The queries are put back before the replay, so the replay must answer from the recording
  // alone.
  SetTournamentQueries(legal, history);
  EXPECT_NE(original.find("Robot Teller prints 12"), std::string::npos) << original;
  EXPECT_NE(original.find("Robot Teller prints -4"), std::string::npos) << original;
  EXPECT_NE(original.find("Robot Teller prints 8"), std::string::npos) << original;
  EXPECT_NE(original.find("Robot Hound has illegal or excessive hardware"), std::string::npos) << original;
  EXPECT_EQ(original.find("Robot Teller has illegal"), std::string::npos) << original;
  EXPECT_EQ(recording.maxPoints, TournamentManager.GetMaxPts());
  // The limit here came from PointLimit, not from the tournament manager, so the recording is
  // given the limit that was really in force.
  recording.maxPoints = gPoints;  // what the tournament would have stored
  EXPECT_EQ(Replay(recording, sink), original);
  // The recording's answers were given back.
  HardwareLegalQuery legalAfter;
  HistoryQuery historyAfter;
  GetTournamentQueries(legalAfter, historyAfter);
  // After the replay, the queries are the ones put back before it, so the recorded battle gave
  // back what it had installed.
  EXPECT_EQ(legalAfter, legal);
  EXPECT_EQ(historyAfter, history);
  Empty();
}

// The cache hands out exactly what the robot writes now: after any change to
// anything the robot file holds the file is written again; a copy of the
// robot, or a robot saved somewhere else, is the same file.
TEST(RobotFileCache, WritesAgainAfterEveryChangeOnly) {
  const std::string dir = SourceDir() + "/robots/";
  Robot robot;
  ASSERT_TRUE(robot.Load((dir + "hornet.bot").c_str()));
  ASSERT_GE(robot.GetNumIcons(), 2);
  ASSERT_NE(robot.GetBytecode(), nullptr);
  RobotFileCache cache;
  std::string bytes, fresh;
  // The first request writes the file once.
  ASSERT_TRUE(cache.BytesOf(0, robot, bytes, "slot 0"));
  ASSERT_TRUE(robot.SaveToBytes(fresh, "fresh"));
  EXPECT_EQ(bytes, fresh);
  EXPECT_EQ(cache.Writes(), 1u);
  // sameFile says whether the change leaves the robot's file bytes as they were; the cache must
  // write again exactly when they differ.
  struct Change {
    const char* what;
    std::function<void(Robot&)> make;
    bool sameFile;
  };
  // The changes pile up on the same robot, so each is judged against the bytes the previous step
  // left.
  const Change changes[] = {
      {"a copy", [](Robot& r) { r = Robot(r); }, true},
      {"another save file", [](Robot& r) { r.SetSaveFile("/elsewhere/hornet.bot"); }, true},
      {"the name", [](Robot& r) { r.SetRobotName("Hornet Two"); }, false},
      {"the source date", [](Robot& r) { r.SetSourceDate("Tue Dec 15 2026"); }, false},
      {"the icon date", [](Robot& r) { r.SetIconDate("Tue Dec 15 2026"); }, false},
      {"the sound date", [](Robot& r) { r.SetSoundDate("Tue Dec 15 2026"); }, false},
      {"the hardware",
       [](Robot& r) {
         HARDWARE hw = r.GetHardware();
         // The turret field is toggled by xor with 1, so it always differs.
         hw.turret ^= 1;
         r.SetHardware(hw);
       },
       false},
      {"the source", [](Robot& r) { r.SetSource("{ nothing } main: sync main jump"); }, false},
      {"the code, compiled", [](Robot& r) { ASSERT_TRUE(r.Compile()); }, false},
      {"a code word in place", [](Robot& r) { r.GetBytecode()[0] ^= 1; }, false},
      {"an icon's pixels in place", [](Robot& r) { r.GetIcon(1)[3071] ^= 0x10; }, false},
      {"an icon's role",
       [](Robot& r) {
         const std::vector<unsigned char> pixels(r.GetIcon(1), r.GetIcon(1) + kIconBytes);
         // The flags swap between the same two values, so the role always differs from before.
         r.SetIcon(1, pixels.data(), r.GetIconFlags(1) == 5 ? 6 : 5);
       },
       false},
      {"an icon more",
       [](Robot& r) {
         const std::vector<unsigned char> pixels(r.GetIcon(0), r.GetIcon(0) + kIconBytes);
         // Adds a copy of icon 0 as one more icon.
         r.AddIcon(pixels.data(), 0);
       },
       false},
      {"reloaded from its file", [&](Robot& r) { r.UnloadRobot(), r.Load((dir + "hornet.bot").c_str()); },
       false},
      {"another robot", [&](Robot& r) { r.UnloadRobot(), r.Load((dir + "castor.bot").c_str()); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const unsigned long writes = cache.Writes();
    change.make(robot);
    ASSERT_TRUE(robot.SaveToBytes(fresh, "fresh"));
    // fresh == bytes must equal sameFile: the bytes stay equal for a copy or a new save path and
    // differ after every other change.
    EXPECT_NE(fresh == bytes, !change.sameFile);
    ASSERT_TRUE(cache.BytesOf(0, robot, bytes, "slot 0"));
    EXPECT_EQ(bytes, fresh);
    // The write count rises by one only when the file changed.
    EXPECT_EQ(cache.Writes(), writes + (change.sameFile ? 0 : 1));
  }
  // Each slot keeps its own robot.
  Robot other;
  ASSERT_TRUE(other.Load((dir + "pollux.bot").c_str()));
  const unsigned long writes = cache.Writes();
  // Two rounds that alternate slots cost one write in all, for slot 1's first request, so slot 1's
  // entry does not push out slot 0's.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(cache.BytesOf(1, other, fresh, "slot 1"));
    ASSERT_TRUE(cache.BytesOf(0, robot, bytes, "slot 0"));
  }
  EXPECT_EQ(cache.Writes(), writes + 1);
  // A robot the file cannot hold is refused, and not kept.
  Robot nameless;
  RecordingSink sink;
  // The refusal leaves slot 0's entry alone, and the next request for the robot still gives its
  // current bytes.
  EXPECT_FALSE(cache.BytesOf(0, nameless, bytes, "slot 0"));
  ASSERT_TRUE(cache.BytesOf(0, robot, bytes, "slot 0"));
  ASSERT_TRUE(robot.SaveToBytes(fresh, "fresh"));
  EXPECT_EQ(bytes, fresh);
}

TEST(BattleEnd, StopsAtTheLimitOrAfterTheEnd) {
  struct Case {
    UWord max, after;
    std::vector<bool> arena;  // what the arena says after each chronon
    UWord chronons;           // where the battle stops
  };
  // n counts the chronons run, including the one whose GoesOn was false. With limit 2 and three
  // after, the arena decides after chronon 2, so the battle runs to 2 + 3 = 5. With limit 10 and
  // two after, it stops at 2 + 2 = 4. With limit 1 and an undecided arena, it stops at the limit.
  const Case cases[] = {
      {10, 0, {true, true, false}, 3},
      {2, 0, {true, true, true}, 2},
      {10, 2, {true, false, false, false, false}, 4},
      {2, 3, {true, false, false, false, false}, 5},  // decided before the limit: runs on past it
      {1, 5, {true}, 1},
  };
  for (const Case& c : cases) {
    BattleEnd end(c.max, c.after);
    UWord n = 0;
    for (bool arena : c.arena) {
      ++n;
      if (!end.GoesOn(arena)) break;
    }
    EXPECT_EQ(n, c.chronons) << c.max << " " << c.after;
    EXPECT_EQ(end.GetChronons(), c.chronons);
  }
}

}  // namespace

namespace {

// The timeline of a recording holds, for every chronon, what the battle's
// trace shows, and the chronons of the deaths.
TEST(Timeline, FollowsTheBattle) {
  InitMath();
  RecordingSink sink;
  Empty();
  std::vector<std::string> files;
  for (const char* name : {"castor", "pollux", "hound"}) {
    files.push_back(SourceDir() + "/robots/" + name + ".bot");
    ASSERT_TRUE(TheArena.OpenRobot(files.back().c_str()));
  }
  TheArena.SetSeed(77);
  TheArena.StartBattle(true, true);
  Recording recording;
  std::string why;
  ASSERT_TRUE(CaptureBattle(5000, 0, files, recording, why)) << why;
  // One energy entry per robot per chronon. died keeps the last kill time read, which is 0 for a
  // robot still alive.
  std::vector<std::vector<Word>> energy(3);
  std::vector<UWord> died(3);
  BattleEnd end(5000, 0);
  UWord chronons = 0;
  for (;;) {
    const bool goesOn = TheArena.SimulateChronon();
    ++chronons;
    for (UWord slot = 0; slot < 3; ++slot) {
      energy[slot].push_back(TheArena.GetPhysicalRobot(slot).GetEnergy());
      died[slot] = TheArena.GetPhysicalRobot(slot).GetKilltime();
    }
    if (!end.GoesOn(goesOn)) break;
  }
  TheArena.StopBattle();
  BattleTimeline timeline;
  ASSERT_TRUE(BuildTimeline(recording, timeline, why)) << why;
  // The chronon count includes the last chronon, the one run before the end said stop.
  EXPECT_EQ(timeline.chronons, chronons);
  ASSERT_EQ(timeline.robots.size(), 3u);
  int deaths = 0;
  for (UWord slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(timeline.robots[slot].energy, energy[slot]);
    EXPECT_EQ(timeline.robots[slot].damage.size(), chronons);
    EXPECT_EQ(timeline.robots[slot].died, died[slot]);
    if (died[slot] != 0) {
      ++deaths;
      // Entry p - 1 is the state after chronon p, so this reads the damage in the chronon of the
      // death.
      EXPECT_LE(timeline.robots[slot].damage[died[slot] - 1], 0);
    }
  }
  EXPECT_GE(deaths, 2);
  // The name comes from inside the robot file, not from the file's name.
  EXPECT_EQ(timeline.robots[0].name, "Castor");
  Empty();
}

}  // namespace
