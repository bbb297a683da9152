// Register reads and writes: what a program reads back after writing, what
// each write costs, the weapons and their hardware checks.
#include <algorithm>
#include <cstring>
#include <set>

#include "core/processor/nikpmup.h"
#include "core/processor/registerfile.h"
#include "tests/battle/processor_fixture.h"

namespace {

// A solo robot at (100, 150) with 100 energy, no shield, 100 damage, bullets.
class RegisterCase : public ProcessorTest, public ::testing::WithParamInterface<ProgramCase> {
 protected:
  void RunAt(const ProgramCase& c, const HARDWARE& hw) {
    AddSource(c.source, hw);
    Start();
    Place(0, 100, 150);
    Run(1);
    EXPECT_EQ(Prints(0), c.prints);
    const std::vector<RobotFault> faults = Faults();
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front().text;
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].text, c.fault);
      EXPECT_EQ(faults[0].instruction, c.at);
      EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
    }
  }
};

class ReadCase : public RegisterCase {};
TEST_P(ReadCase, Solo) { RunAt(GetParam(), TestHardware()); }

const ProgramCase kReads[] = {
    {"x print y print", {100, 150}},
    {"aim print look print scan print", {90, 0, 0}},
    {"damage print energy print shield print speedx print speedy print", {100, 100, 0, 0, 0}},
    {"chronon print id print robots print teammates print", {1, 0, 1, -1}},
    {"collision print wall print friend print", {0, 0, 0}},
    {"range print doppler print radar print deflection print approach print nearest print follow print",
     {0, 0, 0, 0, 0, 0, 0}},
    {"top print bottom print left print right print signal print movex print movey print armor print",
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"fire print mine print flame print laser print glue print paintball print reflector print missile print",
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"grenade print feedback print nuke print hellbore print stunner print nikpmup print",
     {0, 0, 0, 0, 0, 0}},
    {"5 a' store 7 z' store 9 w' store a print z print w print", {5, 7, 9}},
    // x and y name the position: writing them does nothing.
    {"5 x' store 6 y' store x print y print", {100, 150}},
    {"bullet", {}, "Unknown variable name 2030043200", 1},
    {"2000000000 30043169 + recall", {}, "Unknown variable name 2030043169", 3},
    {"5 recall", {}, "Unknown variable name", 1},
    {"5 5 store", {}, "Unknown variable name", 2},
    {"recall", {}, "Stack underflow", 0},
    {"5 store", {}, "Stack underflow", 1},
};
INSTANTIATE_TEST_SUITE_P(Registers, ReadCase, ::testing::ValuesIn(kReads));

class WriteCase : public RegisterCase {};
TEST_P(WriteCase, Solo) { RunAt(GetParam(), TestHardware()); }

const ProgramCase kWrites[] = {
    {"400 aim' store aim print", {40}},
    {"-30 aim' store aim print", {330}},
    {"360 aim' store aim print", {0}},
    {"-2000000000 aim' store aim print", {160}},
    {"360 look' store look print", {360}},
    {"361 look' store look print", {1}},
    {"-360 look' store look print", {0}},
    {"720 scan' store scan print", {360}},
    {"-1 scan' store scan print", {359}},
    {"2000000000 scan' store scan print", {200}},
    {"50 movex' store x print energy print", {130, 40}},
    {"-50 movey' store y print energy print", {120, 40}},
    {"5 movex' store 5 movex' store x print", {110}},
    // Speed: added speed costs 2 a unit, speed given up returns 1.
    {"10 speedx' store energy print 15 speedx' store energy print", {80, 70}},
    {"10 speedx' store 5 speedx' store energy print", {85}},
    {"10 speedx' store -10 speedx' store energy print speedx print", {70, -10}},
    {"25 speedy' store speedy print energy print", {20, 60}},
    {"-10 speedy' store 0 speedy' store energy print", {90}},
    // Shield and energy convert one for one.
    {"30 shield' store energy print 10 shield' store energy print", {70, 90}},
    {"30 shield' store -5 shield' store shield print energy print", {0, 100}},
    // Weapons take at most the maximum energy.
    {"1000 fire' store energy print", {0}},
    {"0 fire' store -5 fire' store energy print", {100}},
    {"3 mine' store", {}, "Mines not equipped", 2},
    {"7 follow' store 8 top' store 9 damage' store 1 robots' store damage print", {100}},
};
INSTANTIATE_TEST_SUITE_P(Registers, WriteCase, ::testing::ValuesIn(kWrites));

// The energy guard: 40 energy at most, no spending below 0.
class GuardCase : public RegisterCase {};
TEST_P(GuardCase, Solo) {
  HARDWARE hw = TestHardware(40);
  hw.nonegenergy = true;
  hw.hellbores = hw.reflectors = true;
  RunAt(GetParam(), hw);
}

const ProgramCase kGuarded[] = {
    {"30 shield' store 50 movex' store x print energy print", {105, 0}},
    {"30 shield' store -50 movex' store x print energy print", {95, 0}},
    {"10 speedx' store 14 shield' store 20 speedx' store speedx print energy print", {13, 0}},
    {"34 shield' store -20 speedx' store speedx print energy print", {-3, 0}},
    {"100 shield' store shield print energy print", {40, 0}},
    {"30 shield' store 50 fire' store energy print", {0}},
    {"40 shield' store 50 reflector' store energy print", {0}},
    {"36 shield' store 100 hellbore' store energy print", {0}},
    {"37 shield' store 100 hellbore' store energy print", {3}},
};
INSTANTIATE_TEST_SUITE_P(Registers, GuardCase, ::testing::ValuesIn(kGuarded));

// Every weapon of a robot that lacks it kills the robot, whatever the value.
class MissingWeaponCase : public RegisterCase {};
TEST_P(MissingWeaponCase, Solo) {
  HARDWARE hw = TestHardware();
  hw.bullets = false;
  RunAt(GetParam(), hw);
}

const ProgramCase kMissing[] = {
    {"0 fire' store", {}, "Bullets not equipped", 2},
    {"5 mine' store", {}, "Mines not equipped", 2},
    {"5 flame' store", {}, "Flamethrower not equipped", 2},
    {"5 laser' store", {}, "Laser not equipped", 2},
    {"5 missile' store", {}, "Missiles not equipped", 2},
    {"5 grenade' store", {}, "Rocket grenades not equipped", 2},
    {"5 glue' store", {}, "Glueballs not equipped", 2},
    {"5 glueball' store", {}, "Glueballs not equipped", 2},
    {"5 paint' store", {}, "Paintballs not equipped", 2},
    {"5 reflector' store", {}, "Reflectors not equipped", 2},
    {"5 feedback' store", {}, "Feedback gun not equipped", 2},
    {"5 nuke' store", {}, "Tacnukes not equipped", 2},
    {"-5 hellbore' store", {}, "Hellbores not equipped", 2},
    {"5 stunner' store", {}, "Stunners not equipped", 2},
};
INSTANTIATE_TEST_SUITE_P(Registers, MissingWeaponCase, ::testing::ValuesIn(kMissing));

// What each weapon write launches: type and energy of the munitions in the
// arena after one chronon, newest first.
TEST_F(ProcessorTest, WeaponsLaunchWithTheirEnergy) {
  struct Launch {
    const char* source;
    std::vector<UWord> types;
    std::vector<Word> energies;
    Word energyLeft;
  };
  HARDWARE hw = TestHardware(120);
  hw.mines = hw.missiles = hw.hellbores = hw.reflectors = hw.stunners = hw.tacnukes = true;
  const Launch launches[] = {
      {"1000 fire' store", {MUNITION_BULLET}, {120}, 0},
      {"3 hellbore' store 4 hellbore' store", {MUNITION_HELLBORE}, {4}, 116},
      {"100 hellbore' store", {MUNITION_HELLBORE}, {20}, 100},
      {"50 reflector' store", {MUNITION_REFLECTOR}, {50}, 119},
      {"10 mine' store 20 missile' store", {MUNITION_MISSILE, MUNITION_MINE}, {20, 10}, 90},
      {"8 stunner' store 9 nuke' store", {MUNITION_TACNUKE, MUNITION_STUNNER}, {9, 8}, 103},
  };
  for (const Launch& l : launches) {
    SCOPED_TRACE(l.source);
    Restart();
    AddSource(std::string(l.source) + " energy print", hw);
    Start();
    Place(0, 150, 150);
    Run(1);
    std::vector<UWord> types;
    std::vector<Word> energies;
    for (const Munition& m : MunitionList()) {
      types.push_back(m.GetType());
      energies.push_back(m.GetEnergy());
      EXPECT_EQ(m.GetOwner(), 1u);
    }
    EXPECT_EQ(types, l.types);
    EXPECT_EQ(energies, l.energies);
    EXPECT_EQ(Prints(0), std::vector<Word>{l.energyLeft});
  }
}

// The weapon flags of the 450 rules: mines and missiles bought under them
// fire; explosive bullets are the gun even without the plain flag; rubber
// bullets alone (a free grade) are no gun.
TEST_F(ProcessorTest, WeaponFlagsOfThe450Rules) {
  struct Flags {
    const char* source;
    void (*equip)(HARDWARE&);
    std::vector<UWord> types;
    const char* fault;
  };
  const Flags cases[] = {
      {"5 fire' store", [](HARDWARE& hw) { hw.rbullets = true; }, {}, "Bullets not equipped"},
      {"5 fire' store", [](HARDWARE& hw) { hw.xbullets = true; }, {MUNITION_BULLET}, ""},
      {"5 mine' store", [](HARDWARE& hw) { hw.mines0450 = true; }, {MUNITION_MINE}, ""},
      {"5 missile' store", [](HARDWARE& hw) { hw.missiles0450 = true; }, {MUNITION_MISSILE}, ""},
  };
  for (const Flags& c : cases) {
    SCOPED_TRACE(c.source);
    Restart();
    AddSource(c.source);
    Start();
    HARDWARE& hw = CPUInspector::Hardware(Cpu(0));
    hw.bullets = false;
    c.equip(hw);
    Place(0, 150, 150);
    Run(1);
    std::vector<UWord> types;
    for (const Munition& m : MunitionList()) types.push_back(m.GetType());
    EXPECT_EQ(types, c.types);
    const std::vector<RobotFault> faults = Faults();
    if (*c.fault == '\0') {
      EXPECT_TRUE(faults.empty()) << faults.front().text;
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].text, c.fault);
      EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
    }
  }
}

// A speed write against the rule written out case by case: the same
// direction pays 2 a unit gained and gets 1 back a unit given up; a new
// direction gets the old speed back and pays 2 a unit of the new; with the
// energy guard the new speed is cut to what the energy pays for. Every
// value -25..25 over every old speed -25..25, at energies around 0, the
// guard's cuts and the word's ends, with and without the guard.
TEST_F(ProcessorTest, SpeedWritesPayByTheRule) {
  auto sign = [](int64_t v) -> int64_t { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  auto expected = [&](Word value, Word old, Word energyBefore, bool guard, Word* speed) {
    int64_t next = value < -20 ? -20 : value > 20 ? 20 : value;
    const int64_t oldSize = old < 0 ? -int64_t{old} : old;
    int64_t energy = energyBefore;
    auto size = [](int64_t v) { return v < 0 ? -v : v; };
    if (sign(next) == sign(old)) {
      if (size(next) > oldSize) {
        if (guard && 2 * (size(next) - oldSize) > energy) next = sign(next) * (oldSize + energy / 2);
        energy -= 2 * (size(next) - oldSize);
      } else {
        energy += oldSize - size(next);
      }
    } else {
      if (guard && 2 * size(next) - oldSize > energy) next = sign(next) * ((energy + oldSize) / 2);
      energy = energy + oldSize - 2 * size(next);
    }
    *speed = static_cast<Word>(next);
    return static_cast<Word>(static_cast<UWord>(static_cast<uint64_t>(energy)));
  };
  AddSource("halt jump");
  Start();
  CPU& cpu = Cpu(0);
  const Word energies[] = {INT32_MIN, -201, -1, 0, 1, 2, 3, 9, 10, 11, 39, 40, 41, 100, INT32_MAX};
  for (bool guard : {false, true})
    for (Word energy : energies)
      for (Word old = -25; old <= 25; ++old)
        for (Word value = -25; value <= 25; ++value) {
          SCOPED_TRACE(testing::Message()
                       << "guard " << guard << " energy " << energy << " old " << old << " value " << value);
          SetCurrent(0);
          CPUInspector::Hardware(cpu).nonegenergy = guard;
          RobotState& w = CPUInspector::Working(cpu);
          w.damage = 100;
          w.energy = energy;
          w.speedy = old;
          cpu.Store(bytecode::RegisterWord(REG_SPEEDY), value);
          Word speed = 0;
          const Word after = expected(value, old, energy, guard, &speed);
          ASSERT_EQ(w.speedy, speed);
          ASSERT_EQ(w.energy, after);
        }
}

// Without the guard a robot may spend below 0; it then runs nothing more
// this chronon and resumes once regeneration has brought it back to 0.
TEST_F(ProcessorTest, SpendingBelowZeroStopsTheRobot) {
  AddSource("104 shield' store chronon print");
  Start();
  Run(3);
  EXPECT_EQ(Prints(0), std::vector<Word>{3});
  EXPECT_TRUE(Cpu(0).IsAlive());
}

TEST_F(ProcessorTest, NikpmupShowsTheBuiltInPictureForGood) {
  RecordingView view;
  ArenaView* previous = view::SetArenaView(&view);
  AddSource("1 nikpmup' store 30 shield' store 0 shield' store");
  Start();
  view.calls.clear();
  Run(3);
  view::SetArenaView(previous);
  // The automatic picture of the first turn, then the built-in one, which
  // no shield change replaces.
  ASSERT_EQ(view.calls.size(), 2u);
  EXPECT_EQ(view.calls[1].what, "SetIcon");
  EXPECT_EQ(view.calls[1].pixels, NikpmupIcon());
  EXPECT_EQ(CPUInspector::IconOverride(Cpu(0)), -2);
}

TEST(Nikpmup, IsAPictureOfItsOwn) {
  const unsigned char* pixels = NikpmupIcon();
  std::set<int> colours;
  for (std::size_t i = 0; i < kNikpmupBytes; i += 3)
    colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GE(colours.size(), 4u);
  EXPECT_EQ(pixels, NikpmupIcon());
}

// The rest of the system reads the committed body; the robot itself, and
// GetRealVariable, the working one. A dead robot reads 0 from Recall.
TEST_F(ProcessorTest, GetVariableReadsCommittedGetRealVariableWorking) {
  AddSource("halt jump");
  Start();
  CPUInspector::Working(Cpu(0)).shield = 7;
  CPUInspector::Vars(Cpu(0))[0] = 11;
  const Word shield = bytecode::RegisterWord(REG_SHIELD);
  EXPECT_EQ(Cpu(0).GetVariable(shield), 0);
  EXPECT_EQ(Cpu(0).GetRealVariable(shield), 7);
  EXPECT_EQ(Cpu(0).GetVariable(bytecode::RegisterWord(REG_A)), 11);
  EXPECT_EQ(Cpu(0).GetVariable(5), 0);
  EXPECT_EQ(Cpu(0).GetRealVariable(bytecode::RegisterWord(73)), 0);
  EXPECT_EQ(Cpu(0).GetVariable(bytecode::RegisterWord(REG_BULLET)), 0);
  EXPECT_TRUE(sink.messages.empty());

  Cpu(0).Kill(KILLER_BUGGY);
  EXPECT_EQ(Cpu(0).GetRealVariable(bytecode::RegisterWord(REG_A)), 0);
  EXPECT_EQ(Cpu(0).GetVariable(bytecode::RegisterWord(REG_AIM)), 90);
}

// The turn reads the variables and the body words in place and stores the
// variables in place. With every cell holding its own value, each register
// reads its own cell and a computed register none of them; a store reaches
// the variable's cell alone, and x, y and the computed registers none. The
// reference is worked out on the stack (read by recall itself) or is the
// register's own word right before recall (read at its push).
TEST_F(ProcessorTest, EveryRegisterReadsAndStoresItsOwnCell) {
  for (int n = 0; n < bytecode::kRegisterCount; ++n)
    for (const bool pushed : {false, true}) {
      if (n == REG_BULLET || n == REG_33) continue;  // a program that reads them dies
      SCOPED_TRACE("register " + std::to_string(n) + (pushed ? " pushed" : " worked out"));
      Restart();
      const std::string reg =
          pushed ? std::string(keywords::kRegisters[n].keyword) + "' "
                 : "2000000000 " + std::to_string(bytecode::RegisterWord(n) - 2000000000) + " + ";
      AddSource(reg + "recall print 7777 " + reg + "store");
      Start();
      Word* vars = CPUInspector::Vars(Cpu(0));
      for (int v = 0; v < CPU::kVarCount; ++v) vars[v] = 1000 + v;
      RobotState& body = CPUInspector::Committed(Cpu(0));
      body = {2030, 2047, 2032, 123, 124, 2048, 2049, 2026, 2038, 2046};  // damage, shield, energy, x, y, ...
      std::vector<Word> cells(vars, vars + CPU::kVarCount);
      RobotState placed = body;
      for (int k = 0; k < bytecode::kRegisterCount; ++k)
        if (const Word* field = BodyField(placed, k)) cells.push_back(*field);
      Run(1);
      const std::vector<Word> printed = Prints(0);
      ASSERT_EQ(printed.size(), 1u);
      if (IsVariable(n))
        EXPECT_EQ(printed[0], 1000 + n);
      else if (const Word* field = BodyField(placed, n))
        EXPECT_EQ(printed[0], *field);
      else
        EXPECT_EQ(std::count(cells.begin(), cells.end(), printed[0]), 0) << printed[0];
      for (int v = 0; v < CPU::kVarCount; ++v)
        EXPECT_EQ(vars[v], v == n && IsVariable(n) ? 7777 : 1000 + v) << v;
    }
}

// A store of 77 changes the robot (its body, sensors, follow, picture, or
// the arena's munitions) exactly for the registers that take writes; x, y,
// the read-only registers and the interrupt names take none.
TEST_F(ProcessorTest, OnlyTheWritableRegistersTakeAStore) {
  const std::set<int> writable = {REG_AIM,      REG_LOOK,      REG_SCAN,     REG_FOLLOW,  REG_MOVEX,
                                  REG_MOVEY,    REG_SPEEDX,    REG_SPEEDY,   REG_SHIELD,  REG_FIRE,
                                  REG_MINE,     REG_FLAME,     REG_LASER,    REG_MISSILE, REG_GRENADE,
                                  REG_GLUEBALL, REG_PAINTBALL, REG_FEEDBACK, REG_NUKE,    REG_STUNNER,
                                  REG_HELLBORE, REG_REFLECTOR, REG_NIKPMUP};
  HARDWARE hw = TestHardware();
  hw.mines = hw.flamethrower = hw.lasers = hw.missiles = hw.grenades = hw.glueball = hw.paintball = true;
  hw.feedbackGun = hw.tacnukes = hw.stunners = hw.hellbores = hw.reflectors = true;
  struct After {
    RobotState body;
    Word follow, icon;
    UWord munitions;
    std::vector<bool> pending;
  };
  const auto run = [&](const std::string& source) {
    Restart();
    AddSource(source, hw);
    Start();
    Place(0, 100, 150);
    Run(1);
    CPU& cpu = Cpu(0);
    EXPECT_TRUE(cpu.IsAlive()) << source;
    After a{cpu.GetCommittedState(),
            CPUInspector::Follow(cpu),
            CPUInspector::IconOverride(cpu),
            TheArena.GetMunitionCount(),
            {}};
    for (int i = 0; i < CPU::kInterruptCount; ++i) a.pending.push_back(cpu.GetInterruptPending(i));
    return a;
  };
  const auto same = [](const After& a, const After& b) {
    return std::memcmp(&a.body, &b.body, sizeof a.body) == 0 && a.follow == b.follow && a.icon == b.icon &&
           a.munitions == b.munitions && a.pending == b.pending;
  };
  const After unchanged = run("77 drop 0 drop");
  for (int n = REG_X; n < bytecode::kRegisterCount; ++n) {
    if (IsVariable(n) || n == REG_BULLET || n == REG_33) continue;
    const std::string reg = "2000000000 " + std::to_string(bytecode::RegisterWord(n) - 2000000000);
    EXPECT_EQ(!same(run("77 " + reg + " + store"), unchanged), writable.count(n) != 0) << "register " << n;
  }
}

TEST_F(ProcessorTest, RandomFollowsTheBattleSeed) {
  AddSource("random print random print random print");
  Start(7);
  Run(1);
  Start(7);
  Run(1);
  const std::vector<Word> values = Prints(0);
  ASSERT_EQ(values.size(), 6u);
  for (Word v : values) EXPECT_TRUE(v >= 0 && v < 360) << v;
  EXPECT_EQ(std::vector<Word>(values.begin(), values.begin() + 3),
            std::vector<Word>(values.begin() + 3, values.end()));
}

TEST_F(ProcessorTest, RobotsTeammatesAndId) {
  AddSource("robots print teammates print", TestHardware(), 3);
  AddSource("drop");
  AddSource("sync id print robots print teammates print", TestHardware(), 0);
  Start();
  Run(2);
  const std::vector<Word> first = Prints(0);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1], 0);  // alone on team 3
  EXPECT_EQ(Prints(2), (std::vector<Word>{2, 2, -1}));
}

// The collision flags are those of the last collision check, at the end of
// the previous chronon.
TEST_F(ProcessorTest, CollisionFlags) {
  AddSource("wall print collision print friend print sync wall print collision print friend print",
            TestHardware(), 4);
  AddSource("halt jump", TestHardware(), 4);
  Start();
  Place(0, 5, 150);
  Place(1, 20, 150);
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{0, 0, 0, 1, 1, 1}));
}

}  // namespace
