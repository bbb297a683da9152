// The replay shows a recorded battle at any chronon exactly as the battle was
// there: after any sequence of seeks and steps, forwards and back, across
// snapshots or not, every robot's whole state, every munition, the
// generator's state and the icon each slot shows agree with a straight run,
// and running on from there passes the same states to the end.
#include "core/record/player.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/arena/events.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/view.h"
#include "tests/determinism/battle_trace.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Remembers what each slot shows.
class IconView : public ArenaView {
 public:
  IconView() { previous_ = view::SetArenaView(this); }
  ~IconView() override { view::SetArenaView(previous_); }
  void SetIcon(Word robot, const unsigned char* pixels) override {
    if (robot >= 0 && robot < 6) icons[static_cast<std::size_t>(robot)] = pixels;
  }
  void ExplodeRobot(Word, const unsigned char*) override { ++explosions; }
  std::array<const unsigned char*, 6> icons{};
  int explosions = 0;

 private:
  ArenaView* previous_ = nullptr;
};

// Which of its icons a slot shows ("default" for its default picture).
std::string IconName(UWord slot, const unsigned char* pixels) {
  if (pixels == nullptr) return "default";
  const Robot& robot = TheArena.GetRobot(slot);
  for (Word i = 0; i < robot.GetNumIcons(); ++i)
    if (robot.GetIcon(i) == pixels) return std::to_string(i);
  return "unknown";
}

// Everything about the battle now, as one text.
std::string State(const IconView& icons) {
  std::vector<std::string> lines;
  determinism::TraceChronon(0, lines);
  std::string text = "chronon " + std::to_string(TheArena.GetChronon()) + "\n";
  for (const std::string& line : lines) text += line + "\n";
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    CPU& cpu = TheArena.GetPhysicalRobot(slot);
    // (The turn's instruction count is left out: each turn starts it afresh,
    // and before the first it holds what an earlier battle left.)
    text += "R" + std::to_string(slot) + " stuck " + std::to_string(CPUInspector::Stuck(cpu)) + " blind " +
            std::to_string(CPUInspector::Blind(cpu)) + " stunned " +
            std::to_string(CPUInspector::Stunned(cpu)) + " follow " +
            std::to_string(CPUInspector::Follow(cpu)) + " icon " + IconName(slot, icons.icons[slot]) +
            " stack";
    for (Word i = 0; i < CPUInspector::StackCount(cpu); ++i)
      text += " " + std::to_string(CPUInspector::Stack(cpu)[i]);
    for (int i = 0; i < CPU::kInterruptCount; ++i)
      text += " i" + std::to_string(CPUInspector::IntPending(cpu)[i]) + "," +
              std::to_string(CPUInspector::IntParam(cpu)[i]);
    for (int i = 0; i < CPU::kVectorSize; ++i) text += " " + std::to_string(CPUInspector::Vector(cpu)[i]);
    text += "\n";
  }
  const RandomState& r = TheArena.GetRandom().GetState();
  text += "random " + std::to_string(r.front) + " " + std::to_string(r.rear);
  for (uint32_t v : r.table) text += " " + std::to_string(v);
  return text + "\n";
}

void Empty() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

// A recording of six sample robots, as the game keeps it.
Recording SixRobots(Word seed, UWord maxChronons) {
  Empty();
  for (const char* name : {"lancer", "leech", "sapper", "dodger", "hornet", "mirage"}) {
    const std::string file = SourceDir() + "/robots/" + name + ".bot";
    EXPECT_TRUE(TheArena.OpenRobot(file.c_str())) << file;
  }
  TheArena.GetPhysicalRobot(4).SetTeam(2);
  TheArena.GetPhysicalRobot(5).SetTeam(2);
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
  Recording recording;
  std::string why;
  EXPECT_TRUE(CaptureBattle(maxChronons, 5, {}, recording, why)) << why;
  TheArena.StopBattle();
  return recording;
}

// The states of a straight run of the recording: entry p after p chronons.
std::vector<std::string> StraightRun(const Recording& recording, IconView& icons) {
  RecordedBattle battle(recording);
  std::string why;
  EXPECT_TRUE(battle.Start(why)) << why;
  std::vector<std::string> states{State(icons)};
  BattleEnd end(recording.maxChronons, recording.afterEnd);
  for (;;) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    if (TheArena.GetChronon() == chronon) break;
    states.push_back(State(icons));
    if (!end.GoesOn(goesOn)) break;
  }
  TheArena.StopBattle();
  return states;
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMath();
    recording = SixRobots(31, 3000);
    expected = StraightRun(recording, icons);
    ASSERT_GT(expected.size(), 220u) << "a battle long enough to cross many snapshots";
  }
  void TearDown() override { Empty(); }

  RecordingSink sink;
  IconView icons;
  Recording recording;
  std::vector<std::string> expected;
};

TEST_F(Player, ShowsEveryChrononAsTheBattleWasThere) {
  for (UWord every : {1u, 7u, ReplayPlayer::kSnapshotEvery}) {
    ReplayPlayer player(recording, every);
    std::string why;
    ASSERT_TRUE(player.Open(why)) << why;
    const UWord length = player.GetLength();
    ASSERT_EQ(length + 1, expected.size());
    EXPECT_EQ(player.GetPosition(), 0u);
    EXPECT_EQ(State(icons), expected[0]);
    // Forwards and back, on and beside snapshots, to the ends and past them.
    const std::vector<UWord> seeks = {length,     0,          3,           7,   6,         14,  13,
                                      8,          250,        199,         200, 201,       100, 99,
                                      length - 1, length / 2, length + 40, 1,   length / 3};
    for (UWord target : seeks) {
      player.SeekTo(target);
      const UWord at = target > length ? length : target;
      ASSERT_EQ(player.GetPosition(), at);
      ASSERT_EQ(State(icons), expected[at]) << "every " << every << ", seek to " << target;
    }
    // Step back from the end to the start, chronon by chronon.
    player.SeekTo(length);
    for (UWord at = length; at > 0; --at) {
      ASSERT_TRUE(player.StepBack());
      ASSERT_EQ(State(icons), expected[at - 1]) << "every " << every << ", back to " << at - 1;
    }
    EXPECT_FALSE(player.StepBack());
    EXPECT_EQ(player.GetPosition(), 0u);
  }
}

// A state put back from a snapshot holds everything the battle needs: run on
// from it, the battle passes every later state of the straight run.
TEST_F(Player, RunsOnFromAnySeekAsTheBattleDid) {
  ReplayPlayer player(recording, 50);
  std::string why;
  ASSERT_TRUE(player.Open(why)) << why;
  const UWord length = player.GetLength();
  for (UWord from : {length - 1, 50u, 149u, 0u}) {
    player.SeekTo(from);
    for (UWord at = from + 1; at <= length; ++at) {
      ASSERT_TRUE(player.StepForward());
      ASSERT_EQ(State(icons), expected[at]) << "from " << from << ", at " << at;
    }
    EXPECT_FALSE(player.StepForward());
    EXPECT_EQ(player.GetPosition(), length);
  }
}

// The timeline is the recording's (as BuildTimeline makes it), and going back
// and forth shows no robot's message and no explosion twice: messages never,
// explosions only when a step forward reaches them.
TEST_F(Player, KeepsTheTimelineAndRepeatsNoEvent) {
  BattleTimeline timeline;
  std::string why;
  ASSERT_TRUE(BuildTimeline(recording, timeline, why)) << why;
  sink.Clear();
  icons.explosions = 0;
  {
    ReplayPlayer player(recording);
    ASSERT_TRUE(player.Open(why)) << why;
    EXPECT_EQ(player.GetTimeline().chronons, timeline.chronons);
    for (std::size_t slot = 0; slot < timeline.robots.size(); ++slot) {
      EXPECT_EQ(player.GetTimeline().robots[slot].energy, timeline.robots[slot].energy);
      EXPECT_EQ(player.GetTimeline().robots[slot].died, timeline.robots[slot].died);
    }
    // The program's own messages pass while a recording is shown.
    Error("while shown");
    player.SeekTo(player.GetLength());
    player.SeekTo(0);
    EXPECT_EQ(icons.explosions, 0);
    int deaths = 0;
    for (const RobotTimeline& r : timeline.robots) deaths += r.died != 0 ? 1 : 0;
    ASSERT_GT(deaths, 0);
    while (player.StepForward()) {
    }
    EXPECT_EQ(icons.explosions, deaths);
  }
  ASSERT_EQ(sink.messages.size(), 1u) << sink.messages.back().text;
  EXPECT_EQ(sink.messages[0].text, "while shown");
  // The sink and the view are given back.
  Error("after");
  EXPECT_EQ(sink.messages.size(), 2u);
}

// Keeps the events told as the game's battle log does: a rewind forgets
// those of its chronon and later.
class EventLog : public BattleListener {
 public:
  EventLog() { TheArena.SetListener(this); }
  ~EventLog() override { TheArena.SetListener(nullptr); }
  void OnBattleEvent(const BattleEvent& event) override {
    events.push_back({event.chronon, BattleEventLine(event)});
  }
  void OnBattleRewound(UWord chronon) override {
    while (!events.empty() && events.back().first >= chronon) events.pop_back();
  }
  std::vector<std::pair<UWord, std::string>> events;  // chronon, line
};

// The events of `all` from chronons before `chronon`.
std::vector<std::pair<UWord, std::string>> Before(const std::vector<std::pair<UWord, std::string>>& all,
                                                  UWord chronon) {
  std::vector<std::pair<UWord, std::string>> out;
  for (const auto& e : all)
    if (e.first < chronon) out.push_back(e);
  return out;
}

// A listener that keeps the events (the game's battle log) holds, after any
// seek or step, exactly the events the battle told before the chronon shown:
// none twice, and none missing where a seek forward puts back a later
// snapshot instead of running the chronons in between.
TEST_F(Player, TellsTheListenerEveryEventUpToTheChrononShown) {
  std::vector<std::pair<UWord, std::string>> straight;
  {
    EventLog log;
    RecordedBattle battle(recording);
    std::string why;
    ASSERT_TRUE(battle.Start(why)) << why;
    BattleEnd end(recording.maxChronons, recording.afterEnd);
    for (;;) {
      const UWord chronon = TheArena.GetChronon();
      const bool goesOn = TheArena.SimulateChronon();
      if (TheArena.GetChronon() == chronon) break;
      if (!end.GoesOn(goesOn)) break;
    }
    TheArena.StopBattle();
    straight = log.events;
  }
  ASSERT_GT(straight.size(), 20u);
  EventLog log;
  ReplayPlayer player(recording, 50);
  std::string why;
  ASSERT_TRUE(player.Open(why)) << why;
  EXPECT_EQ(log.events, Before(straight, TheArena.GetChronon()));
  const UWord length = player.GetLength();
  for (UWord target :
       {30u, 175u, 176u, length, 120u, 49u, 260u, 199u, length / 2, 3u, length - 1, 0u, length}) {
    player.SeekTo(target);
    ASSERT_EQ(log.events, Before(straight, TheArena.GetChronon())) << "seek to " << target;
  }
  player.SeekTo(90);
  for (int k = 0; k < 60; ++k) ASSERT_TRUE(player.StepForward());
  ASSERT_EQ(log.events, Before(straight, TheArena.GetChronon()));
  for (int k = 0; k < 75; ++k) ASSERT_TRUE(player.StepBack());
  EXPECT_EQ(log.events, Before(straight, TheArena.GetChronon()));
}

// A recording whose robot does not load is refused with the reason.
TEST(PlayerRefusal, ARobotThatDoesNotLoad) {
  InitMath();
  Recording recording = SixRobots(3, 100);
  recording.robots[2].bot = "not a robot";
  ReplayPlayer player(recording);
  std::string why;
  EXPECT_FALSE(player.Open(why));
  EXPECT_NE(why.find("slot 2"), std::string::npos) << why;
  EXPECT_EQ(player.GetLength(), 0u);
  player.SeekTo(10);  // nothing to show: no crash
  EXPECT_FALSE(player.StepForward());
  Empty();
}

}  // namespace
