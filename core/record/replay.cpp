/*
 * Captures the battle that has just started in TheArena as a Recording, and sets up a recorded
 * battle to be fought again. CaptureBattle reads the arena's start state, and the tournament's
 * answers and point limit, for each slot in order. It can take robot file bytes from a
 * RobotFileCache, so robots that did not change are not written again. RecordedBattle installs
 * query functions that answer from its own copy of the recording through the file-scope gActive
 * pointer, and puts the previous pair back when it is destroyed.
 */
#include "core/record/replay.h"

#include <new>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"

namespace {

// The hrecall indexes that open the tournament's record, in the order of
// RecordedRobot::record.
constexpr Word kRecordIndex[kRecordTournamentSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100};

// The recording whose battle is being fought again; its answers stand in for
// the tournament's.
const Recording* gActive = nullptr;

// With no active recording every hardware passes; with one, legality is judged by
// HardwareWithinPoints against the recorded limit instead of the live tournament's.
bool RecordedHardwareLegal(const HARDWARE& hw) {
  return gActive == nullptr || HardwareWithinPoints(hw, gActive->maxPoints);
}

// Finds the hrecall index in kRecordIndex and returns the matching record entry; for example,
// index 100 is the last entry, record[12]. An unlisted index, a slot beyond the recorded robots,
// or no active recording gives 0.
Word RecordedHistory(Word what, UWord slot) {
  if (gActive == nullptr || slot >= gActive->robots.size()) return 0;
  for (std::size_t i = 0; i < kRecordTournamentSize; ++i)
    if (kRecordIndex[i] == what) return gActive->robots[slot].record[i];
  return 0;
}

}  // namespace

bool RobotFileCache::BytesOf(UWord slot, const Robot& robot, std::string& bytes, const char* label) {
  // The vector grows to cover any slot asked for, so slots need not come in order.
  if (slot >= kept_.size()) kept_.resize(slot + 1);
  Kept& kept = kept_[slot];
  if (!kept.have || !kept.robot.WritesSameFileAs(robot)) {
    // Kept again only once both the robot and its file are.
    kept.have = false;
    // Counted before the save, so a failed write still counts.
    ++writes_;
    if (!robot.SaveToBytes(kept.bytes, label)) return false;
    kept.robot = robot;
    kept.have = true;
  }
  bytes = kept.bytes;
  return true;
}

bool CaptureBattle(UWord maxChronons, UWord afterEnd, const std::vector<std::string>& files,
                   Recording& recording, std::string& why, RobotFileCache* cache) {
  // Built in a local so `recording` is replaced only on success; any failure, including bad_alloc,
  // leaves the caller's recording as it was.
  Recording r;
  r.madeBy = RecordingMadeBy();
  r.seed = TheArena.GetSeed();
  r.random = TheArena.GetStartRandom();
  r.width = TheArena.GetWidth();
  r.height = TheArena.GetHeight();
  r.maxChronons = maxChronons;
  r.afterEnd = afterEnd;
  r.maxPoints = TournamentManager.GetMaxPts();
  try {
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      RecordedRobot robot;
      const Robot& document = TheArena.GetRobot(slot);
      robot.name = document.GetRobotName() != nullptr ? document.GetRobotName() : "";
      // `files` may be shorter than the robot count; later slots get an empty file.
      robot.file = slot < files.size() ? files[slot] : std::string();
      robot.team = TheArena.GetPhysicalRobot(slot).GetTeam();
      for (std::size_t i = 0; i < kRecordHistorySize; ++i)
        robot.history[i] = TheArena.GetStartHistory(slot, static_cast<int>(i));
      for (std::size_t i = 0; i < kRecordTournamentSize; ++i)
        robot.record[i] = TournamentHistory(kRecordIndex[i], slot);
      const std::string label = "for the robot in slot " + std::to_string(slot);
      const bool written = cache != nullptr ? cache->BytesOf(slot, document, robot.bot, label.c_str())
                                            : document.SaveToBytes(robot.bot, label.c_str());
      if (!written) {
        why = "the robot " + robot.name + " cannot be written into the recording";
        return false;
      }
      r.robots.push_back(std::move(robot));
    }
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory for the recording";
    return false;
  }
  // Checked after the loop, so an empty arena is refused even though no robot failed.
  if (r.robots.empty()) {
    why = "no robot is in the arena";
    return false;
  }
  recording = std::move(r);
  return true;
}

RecordedBattle::RecordedBattle(const Recording& recording) : recording_(recording) {
  // The recording is already copied into recording_, so gActive points at a copy that lives as
  // long as this object; the old query pair is saved first for the destructor.
  GetTournamentQueries(previousLegal_, previousHistory_);
  gActive = &recording_;
  SetTournamentQueries(RecordedHardwareLegal, RecordedHistory);
}

RecordedBattle::~RecordedBattle() {
  // Cleared only while it still points at this object's copy.
  if (gActive == &recording_) gActive = nullptr;
  SetTournamentQueries(previousLegal_, previousHistory_);
}

bool RecordedBattle::Start(std::string& why) {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  TheArena.SetWidth(recording_.width);
  TheArena.SetHeight(recording_.height);
  for (std::size_t slot = 0; slot < recording_.robots.size(); ++slot) {
    const RecordedRobot& recorded = recording_.robots[slot];
    Robot robot;
    const std::string label = "the robot in slot " + std::to_string(slot);
    // On failure, robots loaded into earlier slots stay in the arena.
    if (!robot.LoadFromBytes(recorded.bot, label.c_str()) || !TheArena.AddRobot(robot)) {
      why = label + " does not load";
      return false;
    }
    CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(slot));
    cpu.SetTeam(recorded.team);
    for (std::size_t i = 0; i < kRecordHistorySize; ++i)
      cpu.HStore(CPU::kHistoryFirst + static_cast<Word>(i), recorded.history[i]);
  }
  // The seed is given first and the generator state is then overwritten with the recorded one, so
  // the generator starts where the recorded battle's did, even inside a seeded tournament.
  TheArena.SetSeed(recording_.seed);
  TheArena.GetRandom().SetState(recording_.random);
  TheArena.StartBattle(false, false);
  return true;
}
