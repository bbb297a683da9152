// The chronon loop allocates nothing but the list nodes of new munitions, and
// those only while the list holds more munitions than ever before in the
// battle (removed nodes are kept for new munitions). This test program's
// operator new counts (and sizes) every allocation made while counting is
// switched on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/battle/battle_fixture.h"
#include "tests/battle/sample_battle.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
std::atomic<int> gOtherSizes{0};
std::size_t gNodeSize = 0;
// While set, a munition list node cannot be had.
std::atomic<bool> gFailNodes{false};

void* Allocate(std::size_t size) {
  if (gFailNodes.load(std::memory_order_relaxed) && size == gNodeSize) throw std::bad_alloc();
  if (gCounting.load(std::memory_order_relaxed)) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size != gNodeSize) gOtherSizes.fetch_add(1, std::memory_order_relaxed);
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A munition list node: the element and its two links.
struct NodeShape {
  Munition data;
  void* next;
  void* prev;
};

class AllocationTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gNodeSize = sizeof(NodeShape);
  }
  // Runs chronons with counting on; returns the allocations made. Counts in
  // made the munitions seen in the list at the end of the chronon they were
  // made in (all but those gone at once).
  int Count(int chronons, int* made = nullptr) {
    gAllocations = 0;
    gOtherSizes = 0;
    int seen = 0;
    for (int i = 0; i < chronons; ++i) {
      gCounting = true;
      TheArena.SimulateChronon();
      gCounting = false;
      const UWord now = TheArena.GetChronon();
      for (const Munition& m : MunitionList()) seen += m.GetTime() + 1 == now;
    }
    if (made != nullptr) *made = seen;
    return gAllocations;
  }
};

TEST_F(AllocationTest, IdleBattleAllocatesNothing) {
  for (int i = 0; i < 6; ++i) Add();
  Start();
  EXPECT_EQ(Count(200), 0);
}

TEST_F(AllocationTest, BusyBattleAllocatesOnlyMunitionNodes) {
  for (const char* name : kSampleRobots) {
    Robot robot;
    ASSERT_TRUE(MakeRobot(robot, name, ArmedHardware(), CompileSample(name)));
    TheArena.AddRobot(robot);
  }
  Start(99);
  int made = 0;
  const int allocations = Count(300, &made);
  EXPECT_GT(made, 50);  // robots fired, munitions hit
  EXPECT_GT(allocations, 0);
  // Spent munitions' nodes went to new ones.
  EXPECT_LT(allocations, made / 2);
  EXPECT_EQ(gOtherSizes.load(), 0);
  EXPECT_TRUE(sink.Texts(RecordedMessage::kRobotError).empty());
}

TEST_F(AllocationTest, AHitWithoutRoomForItsFlashStillSpendsOnlyItsMunition) {
  // A bullet that strikes when no node is left for the impact flash is
  // removed all the same, once, and the munitions beside it stay untouched.
  // (Starting a battle gives every kept node back, so the flash needs a new
  // one.)
  for (bool bulletFirst : {false, true}) {
    ClearArena();
    Add();
    Add();
    Start();
    Place(0, 50, 250);
    Place(1, 150, 150);
    Committed(1).shield = 0;
    Committed(1).damage = 100;
    SetCurrent(0);
    const Munition bullet(1, 0, MUNITION_BULLET, 20, 90, 105, 150);  // strikes in chronon 1
    const Munition mine(1, 0, MUNITION_MINE, 20, 0, 250, 50);
    AddMunitionAt(bulletFirst ? mine : bullet);
    AddMunitionAt(bulletFirst ? bullet : mine);
    gFailNodes = true;
    TheArena.SimulateChronon();
    gFailNodes = false;
    EXPECT_EQ(Cpu(1).GetDamage(), 80) << bulletFirst;
    const std::vector<Munition> left = MunitionList();
    ASSERT_EQ(left.size(), 1u) << bulletFirst;
    EXPECT_EQ(left[0].GetType(), static_cast<UWord>(MUNITION_MINE)) << bulletFirst;
  }
}

}  // namespace
