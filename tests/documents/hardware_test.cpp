/*
 * Checks the HARDWARE record in four ways: the zero and default records, HardwareCost under rule
 * versions 1000 and 450, ValidateHardware together with the reasons from HardwareViolations, and
 * the text block that WriteHardware and ReadHardware exchange. Write and Read move that text
 * through an unnamed temporary file, because both functions work on a FILE*. Member pointers in
 * kAllFlags and the case tables let one loop set or test any flag or level by name. Many tests
 * start from Zero() and change a single field, so an expected result depends on that one change
 * alone.
 */
#include "core/documents/hardware.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"

namespace {

// Despite the name, the record is not all zeros: every flag is off, but the levels are energy 40,
// damage 30 and cpu 15, as the first test shows.
HARDWARE Zero() {
  HARDWARE hw;
  ZeroHardware(hw);
  return hw;
}

HARDWARE Default() {
  HARDWARE hw;
  DefaultHardware(hw);
  return hw;
}

// Writes a block body into memory.
std::string Write(const HARDWARE& hw) {
  // The file is rewound after writing so the loop reads the block from its first byte.
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(WriteHardware(f, hw));
  std::string out;
  std::rewind(f);
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<char>(c));
  std::fclose(f);
  return out;
}

// Reads a block body from a text; rest receives what the reader left.
bool Read(const std::string& text, HARDWARE& hw, std::string* rest = nullptr) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  // When rest is given, it receives whatever ReadHardware left unread, which shows where the
  // reader stopped: just after END_HARDWARE in ReadsTheZeroBlock.
  bool ok = ReadHardware(f, hw);
  if (rest != nullptr) {
    rest->clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) rest->push_back(static_cast<char>(c));
  }
  std::fclose(f);
  return ok;
}

// Pairs a flag's printed name with a member pointer, so a loop can set or test any bool flag of a
// record.
struct FlagField {
  const char* name;
  bool HARDWARE::*field;
};

// The 19 flags in declaration order, which is not the order the writer uses (see
// FlagOrderAndArmour).
const FlagField kAllFlags[] = {
    {"bullets", &HARDWARE::bullets},
    {"lasers", &HARDWARE::lasers},
    {"mines", &HARDWARE::mines},
    {"flamethrower", &HARDWARE::flamethrower},
    {"missiles", &HARDWARE::missiles},
    {"grenades", &HARDWARE::grenades},
    {"feedbackGun", &HARDWARE::feedbackGun},
    {"glueball", &HARDWARE::glueball},
    {"paintball", &HARDWARE::paintball},
    {"reflectors", &HARDWARE::reflectors},
    {"tacnukes", &HARDWARE::tacnukes},
    {"missiles0450", &HARDWARE::missiles0450},
    {"rbullets", &HARDWARE::rbullets},
    {"xbullets", &HARDWARE::xbullets},
    {"stunners", &HARDWARE::stunners},
    {"hellbores", &HARDWARE::hellbores},
    {"mines0450", &HARDWARE::mines0450},
    {"scanners", &HARDWARE::scanners},
    {"nonegenergy", &HARDWARE::nonegenergy},
};

TEST(HardwareDefaults, ZeroAndDefaultValues) {
  HARDWARE z = Zero();
  // In the zero record every flag is off and the levels sit at their lowest allowed values.
  for (const FlagField& f : kAllFlags) EXPECT_FALSE(z.*(f.field)) << f.name;
  EXPECT_EQ(z.armor, 0);
  EXPECT_EQ(z.energy, 40u);
  EXPECT_EQ(z.shield, 0u);
  EXPECT_EQ(z.damage, 30u);
  EXPECT_EQ(z.cpu, 15u);
  EXPECT_EQ(z.turret, 0u);
  EXPECT_EQ(z.version, 1000u);

  HARDWARE d = Default();
  // Of all the flags, only bullets is on in the default record.
  for (const FlagField& f : kAllFlags) EXPECT_EQ(d.*(f.field), f.field == &HARDWARE::bullets) << f.name;
  EXPECT_EQ(d.energy, 120u);
  EXPECT_EQ(d.shield, 50u);
  EXPECT_EQ(d.damage, 120u);
  EXPECT_EQ(d.cpu, 30u);
  EXPECT_EQ(d.version, 1000u);
}

TEST(HardwareCost, WorkedPrices) {
  EXPECT_EQ(HardwareCost(Default(), 0), 9u);  // 1 + 2 + 2 + 3 + 1
  EXPECT_EQ(HardwareCost(Zero(), 0), 0u);
  // Each level term rounds down to 0 for the zero record: (40-1)/40, 0/25, (30-1)/30 and (15-1)/15
  // are all 0.
  EXPECT_EQ(HardwareCost(Zero(), 1000), 0u);
}

// Which single flag costs a point under each rule version.
TEST(HardwareCost, EachFlagUnderBothVersions) {
  const struct {
    bool HARDWARE::*field;
    UWord cost1000, cost0450;
  } kCases[] = {
      {&HARDWARE::bullets, 1, 1},
      {&HARDWARE::lasers, 1, 1},
      {&HARDWARE::mines, 1, 0},
      {&HARDWARE::flamethrower, 1, 0},
      {&HARDWARE::missiles, 1, 0},
      {&HARDWARE::grenades, 1, 0},
      {&HARDWARE::feedbackGun, 1, 0},
      {&HARDWARE::glueball, 1, 0},
      {&HARDWARE::paintball, 1, 0},
      {&HARDWARE::reflectors, 1, 0},
      {&HARDWARE::tacnukes, 1, 1},
      {&HARDWARE::missiles0450, 1, 1},
      {&HARDWARE::rbullets, 0, 0},
      {&HARDWARE::stunners, 1, 1},
      {&HARDWARE::hellbores, 1, 1},
      {&HARDWARE::mines0450, 1, 1},
      {&HARDWARE::scanners, 1, 1},
      {&HARDWARE::nonegenergy, 0, 0},
      // xbullets without bullets costs two
      {&HARDWARE::xbullets, 2, 2},
  };
  // Under 450 the zero record still earns the cpu 15 bonus of 2.
  const UWord base0450 = HardwareCost(Zero(), 450);
  EXPECT_EQ(base0450, 2u);
  // Each case turns on a single flag of the zero record, so the 1000 price is that flag's own
  // price, and the 450 price is that flag's price plus the base bonus.
  for (const auto& c : kCases) {
    HARDWARE hw = Zero();
    hw.*(c.field) = true;
    EXPECT_EQ(HardwareCost(hw, 1000), c.cost1000);
    EXPECT_EQ(HardwareCost(hw, 450), base0450 + c.cost0450);
  }
  HARDWARE both = Zero();
  // Bullets together with xbullets costs 2, the same as xbullets alone.
  both.bullets = both.xbullets = true;
  EXPECT_EQ(HardwareCost(both, 1000), 2u);
  // With version 450 on the record, passing 0 below prices it under 450.
  both.version = 450;
  both.rbullets = true;  // what a version 450 XBULLETS word reads as: rbullets is free
  EXPECT_EQ(HardwareCost(both, 0), base0450 + 2);
}

TEST(HardwareCost, ArmorTurretAndCapacities) {
  HARDWARE hw = Zero();
  hw.armor = 3;
  // Armour of any type costs 1 under version 1000.
  EXPECT_EQ(HardwareCost(hw, 1000), 1u);
  EXPECT_EQ(HardwareCost(hw, 450), HardwareCost(Zero(), 450));  // armour is free under 450
  hw = Zero();
  hw.turret = 2;
  // The turret adds nothing to the price.
  EXPECT_EQ(HardwareCost(hw, 1000), 0u);

  // (energy - 1) / 40 + shield / 25 + (damage - 1) / 30 + (cpu - 1) / 15
  hw = Zero();
  hw.energy = 160;
  hw.shield = 50;
  hw.damage = 150;
  hw.cpu = 45;
  // Worked: (160-1)/40 = 3, 50/25 = 2, (150-1)/30 = 4 and (45-1)/15 = 2, 11 in all.
  EXPECT_EQ(HardwareCost(hw, 1000), 3u + 2u + 4u + 2u);
  hw.energy = 41;
  hw.shield = 24;
  hw.damage = 31;
  hw.cpu = 16;
  // One step above each lowest level: 40/40 = 1, 24/25 = 0, 30/30 = 1 and 15/15 = 1, 3 in all.
  EXPECT_EQ(HardwareCost(hw, 1000), 1u + 0u + 1u + 1u);
  // Unsigned 32-bit arithmetic: an energy of 0 wraps.
  hw = Zero();
  hw.energy = 0;
  // 0 - 1 becomes 0xFFFFFFFF, and divided by 40 that is 107374182; every other term of the zero
  // record stays 0.
  EXPECT_EQ(HardwareCost(hw, 1000), 0xFFFFFFFFu / 40u);
}

TEST(HardwareCost, BonusTable450) {
  const struct {
    UWord HARDWARE::*field;
    UWord value, bonus;
  } kBonus[] = {
      {&HARDWARE::energy, 60, 1},  {&HARDWARE::energy, 100, 2}, {&HARDWARE::energy, 150, 3},
      {&HARDWARE::energy, 80, 0},  {&HARDWARE::shield, 25, 1},  {&HARDWARE::shield, 50, 2},
      {&HARDWARE::shield, 100, 3}, {&HARDWARE::shield, 75, 0},  {&HARDWARE::damage, 60, 1},
      {&HARDWARE::damage, 100, 2}, {&HARDWARE::damage, 150, 3}, {&HARDWARE::damage, 90, 0},
      {&HARDWARE::cpu, 10, 1},     {&HARDWARE::cpu, 15, 2},     {&HARDWARE::cpu, 30, 3},
      {&HARDWARE::cpu, 50, 4},     {&HARDWARE::cpu, 5, 0},      {&HARDWARE::cpu, 45, 0},
  };
  // The same record is priced under both versions, so the difference is the 450 bonus alone. A row
  // with bonus 0 uses a value that is no bonus level, such as energy 80 or cpu 45.
  for (const auto& b : kBonus) {
    HARDWARE hw = Zero();
    hw.cpu = 5;  // no cpu bonus, no cpu price, unless the row sets cpu
    hw.*(b.field) = b.value;
    HARDWARE plain = hw;
    EXPECT_EQ(HardwareCost(hw, 450), HardwareCost(plain, 1000) + b.bonus)
        << "value " << b.value << " bonus " << b.bonus;
  }
  HARDWARE hw = Zero();
  hw.cpu = 50;
  EXPECT_EQ(HardwareCost(hw, 450), 7u);  // (50 - 1) / 15 = 3, bonus 4
}

TEST(HardwareCost, VersionZeroMeansTheRecordsOwn) {
  HARDWARE hw = Zero();
  hw.cpu = 50;
  hw.version = 450;
  // Version 0 takes the record's own 450, giving price 3 plus bonus 4; an explicit 1000 drops the
  // bonus.
  EXPECT_EQ(HardwareCost(hw, 0), 7u);
  EXPECT_EQ(HardwareCost(hw, 1000), 3u);
  hw.version = 7;
  // With an unknown version, whether it comes from the record or from the argument, the price is 0
  // and validation fails.
  EXPECT_EQ(HardwareCost(hw, 0), 0u);
  EXPECT_FALSE(ValidateHardware(hw, 0));
  EXPECT_EQ(HardwareCost(Default(), 7), 0u);
  EXPECT_FALSE(ValidateHardware(Default(), 7));
}

// One change to a valid record per row, with the expected verdict and reason.
struct ValidationCase {
  // The rules to check, and also the version stored in the record.
  UWord version;
  // The one edit made to the zero record before it is checked.
  void (*change)(HARDWARE&);
  bool valid;
  const char* reason;  // the one violation, or nullptr when valid
};

// The zero record passes under both versions (40, 0, 30 and 15 are allowed levels in each), so
// every failing row comes from its own change and gives exactly one reason.
const ValidationCase kValidation[] = {
    {1000, [](HARDWARE&) {}, true, nullptr},
    {1000, [](HARDWARE& h) { h.energy = 160; }, true, nullptr},
    {1000, [](HARDWARE& h) { h.energy = 100; }, false,
     "energy 100 is not allowed under version 1000 (40, 80, 120 or 160)"},
    {1000, [](HARDWARE& h) { h.shield = 100; }, false,
     "shield 100 is not allowed under version 1000 (0, 25 or 50)"},
    {1000, [](HARDWARE& h) { h.damage = 100; }, false,
     "damage 100 is not allowed under version 1000 (30, 60, 90, 120 or 150)"},
    {1000, [](HARDWARE& h) { h.cpu = 50; }, false, "cpu 50 is not allowed under version 1000 (15, 30 or 45)"},
    {1000, [](HARDWARE& h) { h.armor = 19; }, true, nullptr},
    {1000, [](HARDWARE& h) { h.armor = 20; }, false,
     "armor type 20 is not allowed under version 1000 (at most 19)"},
    {1000, [](HARDWARE& h) { h.grenades = h.mines = h.missiles = h.feedbackGun = true; }, true, nullptr},
    {1000, [](HARDWARE& h) { h.tacnukes = true; }, false, "TACNUKES is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.xbullets = true; }, false, "XBULLETS is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.hellbores = true; }, false, "HELLBORES is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.mines0450 = true; }, false,
     "MINES (version 450) is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.missiles0450 = true; }, false,
     "MISSILES (version 450) is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.rbullets = true; }, false, "RBULLETS is not allowed under version 1000"},
    {1000, [](HARDWARE& h) { h.stunners = true; }, false, "STUNNERS is not allowed under version 1000"},
    {450,
     [](HARDWARE& h) {
       h.energy = 150;
       h.shield = 100;
       h.damage = 150;
       h.cpu = 50;
     },
     true, nullptr},
    {450, [](HARDWARE& h) { h.tacnukes = h.xbullets = h.hellbores = h.stunners = h.rbullets = true; }, true,
     nullptr},
    {450, [](HARDWARE& h) { h.energy = 80; }, false,
     "energy 80 is not allowed under version 450 (40, 60, 100 or 150)"},
    {450, [](HARDWARE& h) { h.shield = 75; }, false,
     "shield 75 is not allowed under version 450 (0, 25, 50 or 100)"},
    {450, [](HARDWARE& h) { h.damage = 90; }, false,
     "damage 90 is not allowed under version 450 (30, 60, 100 or 150)"},
    {450, [](HARDWARE& h) { h.cpu = 45; }, false,
     "cpu 45 is not allowed under version 450 (5, 10, 15, 30 or 50)"},
    {450, [](HARDWARE& h) { h.armor = 1; }, false, "armor is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.feedbackGun = true; }, false, "FEEDBACK_GUN is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.flamethrower = true; }, false, "FLAMETHROWER is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.glueball = true; }, false, "GLUEBALL is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.grenades = true; }, false, "GRENADES is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.mines = true; }, false,
     "MINES (version 1000) is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.missiles = true; }, false,
     "MISSILES (version 1000) is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.paintball = true; }, false, "PAINTBALL is not allowed under version 450"},
    {450, [](HARDWARE& h) { h.reflectors = true; }, false, "REFLECTORS is not allowed under version 450"},
    {7, [](HARDWARE&) {}, false, "there are no rules of version 7 (only 450 and 1000)"},
};

TEST(HardwareValidation, LimitsOfBothVersionsWithReasons) {
  for (const ValidationCase& c : kValidation) {
    HARDWARE hw = Zero();
    hw.version = c.version;
    c.change(hw);
    // Version 0 and the explicit version must agree, because the record carries c.version.
    EXPECT_EQ(ValidateHardware(hw, 0), c.valid) << (c.reason ? c.reason : "valid");
    EXPECT_EQ(ValidateHardware(hw, c.version), c.valid);
    std::vector<std::string> reasons = HardwareViolations(hw, 0);
    if (c.reason == nullptr) {
      // gtest evaluates a streamed message only on failure, so front() runs only when the list is
      // not empty.
      EXPECT_TRUE(reasons.empty()) << reasons.front();
    } else {
      // ASSERT ends the test on a wrong count, so reasons[0] is always in range.
      ASSERT_EQ(reasons.size(), 1u) << c.reason;
      EXPECT_EQ(reasons[0], c.reason);
    }
  }
  EXPECT_TRUE(ValidateHardware(Default(), 0));
  // Under 450, 120 is neither an energy level (40, 60, 100, 150) nor a damage level (30, 60, 100,
  // 150), while shield 50, cpu 30 and bullets are allowed.
  EXPECT_EQ(HardwareViolations(Default(), 450).size(), 2u);  // energy 120 and damage 120
}

// The reasons agree with the verdict on every combination of levels.
TEST(HardwareValidation, ReasonsAgreeWithVerdict) {
  // The union of both versions' levels, plus values that neither version allows; cpu reuses d so
  // that the loops stay three deep, for 2 × 16³ = 8192 records.
  const UWord levels[] = {0, 5, 10, 15, 25, 30, 40, 45, 50, 60, 80, 90, 100, 120, 150, 160};
  for (UWord version : {450u, 1000u})
    for (UWord e : levels)
      for (UWord s : levels)
        for (UWord d : levels) {
          HARDWARE hw = Zero();
          hw.version = version;
          hw.energy = e;
          hw.shield = s;
          hw.damage = d;
          hw.cpu = d;
          // This checks only that verdict and reasons agree, not which records pass.
          ASSERT_EQ(ValidateHardware(hw, 0), HardwareViolations(hw, 0).empty());
        }
}

TEST(HardwareText, DefaultIsWrittenByteForByte) {
  // Three parts: the version, the flag words (an empty line for the zero record) and the levels.
  // No END_HARDWARE is written, so readers below append it.
  EXPECT_EQ(Write(Default()), " 1000\n BULLETS\n ENERGY120 SHIELD50 DAMAGE120 CPU30 TURRET0\n");
  EXPECT_EQ(Write(Zero()), " 1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0\n");
}

TEST(HardwareText, FlagOrderAndArmour) {
  HARDWARE hw = Zero();
  for (const FlagField& f : kAllFlags) hw.*(f.field) = true;
  hw.armor = 6;
  hw.turret = 1;
  // 17 words for 19 flags: with both pairs set, MINES and MISSILES each appear only once.
  EXPECT_EQ(
      Write(hw),
      " 1000\n BULLETS FLAMETHROWER GLUEBALL LASERS MISSILES GRENADES FEEDBACK_GUN MINES PAINTBALL REFLECTORS"
      " TACNUKES XBULLETS HELLBORES RBULLETS STUNNERS SCANNERS NONEGENERGY\n"
      " ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET1 FLAK_ARMOR");
  // Types 7 and 8 share LIQUID_ARMOR, and 19 is written as FLAK_ARMOR.
  const struct {
    Word armor;
    const char* text;
  } kArmor[] = {{1, " REACTIVE_ARMOR\n"},  {2, " IMPACT_ARMOR\n"},    {3, " THERMAL_ARMOR\n"},
                {4, " PHOTOCELL_ARMOR\n"}, {5, " CAMOFLAGE_ARMOR\n"}, {6, " FLAK_ARMOR"},
                {7, " LIQUID_ARMOR\n"},    {8, " LIQUID_ARMOR\n"},    {19, " FLAK_ARMOR"}};
  const std::string body = " 1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0";
  for (const auto& a : kArmor) {
    hw = Zero();
    hw.armor = a.armor;
    EXPECT_EQ(Write(hw), body + a.text);
  }
}

TEST(HardwareText, ImpossibleArmourIsReportedAndLeftOut) {
  RecordingSink sink;
  HARDWARE hw = Zero();
  hw.armor = 12;
  // Armour 12 writes no armour word and reports one error through the sink.
  EXPECT_EQ(Write(hw), " 1000\n\n ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0");
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Impossible armor type 12 found"});
}

TEST(HardwareText, ReadsTheZeroBlock) {
  HARDWARE hw = Default();
  std::string rest;
  // Reading replaces the whole record: the default's bullets flag is cleared, so the result equals
  // Zero(). The reader stops right after END_HARDWARE and leaves the newline.
  ASSERT_TRUE(Read(" 1000 ENERGY40 SHIELD0 DAMAGE30 CPU15 END_HARDWARE\nEND_ROBOT", hw, &rest));
  EXPECT_EQ(hw, Zero());
  EXPECT_EQ(rest, "\nEND_ROBOT");
}

TEST(HardwareText, NumericWords) {
  HARDWARE hw;
  // CPU30x reads as 30 with the x ignored, while CPUfast, with no digits, is refused. TURRET takes
  // any 32-bit value; the other four numbers stop at 10000.
  ASSERT_TRUE(Read("1000 CPU30x ENERGY80 SHIELD25 DAMAGE60 TURRET4000000000 END_HARDWARE", hw));
  EXPECT_EQ(hw.cpu, 30u);
  EXPECT_EQ(hw.energy, 80u);
  EXPECT_EQ(hw.shield, 25u);
  EXPECT_EQ(hw.damage, 60u);
  EXPECT_EQ(hw.turret, 4000000000u);
  ASSERT_TRUE(Read("1000 CPU10000 ENERGY10000 SHIELD10000 DAMAGE10000 END_HARDWARE", hw));
  EXPECT_EQ(hw.cpu, 10000u);
}

TEST(HardwareText, RefusedBlocks) {
  // Every text here must make ReadHardware fail; an entry without a note fails for the reason of
  // the noted entry above it.
  const char* kBad[] = {
      "",                                    // no version
      "abc BULLETS END_HARDWARE",            // no version
      "7 END_HARDWARE",                      // unknown version
      "-1000 END_HARDWARE",                  // no unsigned number
      "1000 CPU END_HARDWARE",               // numeric keyword without a number
      "1000 CPUfast END_HARDWARE",           //
      "1000 CPU-5 END_HARDWARE",             //
      "1000 BULLET END_HARDWARE",            // unknown word
      "1000 bullets END_HARDWARE",           // words are matched exactly
      "1000 BULLETS",                        // end of input
      "1000 BULLETS END_HARDWAREX",          //
      "1000 CPU10001 END_HARDWARE",          // numbers above 10000
      "1000 ENERGY10001 END_HARDWARE",       //
      "1000 SHIELD99999 END_HARDWARE",       //
      "1000 DAMAGE4294967296 END_HARDWARE",  //
      "1000 CPU4294967295 END_HARDWARE",     // would freeze every battle
      "1000 TURRET4294967296 END_HARDWARE",  // beyond a 32-bit number
      "450 REACTIVE_ARMOR_X END_HARDWARE",   //
  };
  for (const char* text : kBad) {
    HARDWARE hw;
    EXPECT_FALSE(Read(text, hw)) << text;
  }
  // A word longer than 80 characters is cut at 80; the cut word is unknown.
  HARDWARE hw;
  // 81 B's are cut to 80, so no known word matches.
  EXPECT_FALSE(Read("1000 " + std::string(81, 'B') + " END_HARDWARE", hw));
  // The number word followed by 80 X's runs past the 80-character cut.
  EXPECT_FALSE(
      Read("1000 BULLETS" + std::string(75, ' ') + "ENERGY40" + std::string(80, 'X') + " END_HARDWARE", hw));
}

TEST(HardwareText, Version450Words) {
  HARDWARE hw;
  ASSERT_TRUE(Read("450 BULLETS MINES MISSILES END_HARDWARE", hw));
  // Under 450, BULLETS also sets rbullets, and MINES and MISSILES set the 0450 fields.
  EXPECT_TRUE(hw.bullets && hw.rbullets && hw.mines0450 && hw.missiles0450);
  EXPECT_FALSE(hw.xbullets || hw.mines || hw.missiles);
  EXPECT_EQ(hw.version, 450u);
  ASSERT_TRUE(Read("450 XBULLETS END_HARDWARE", hw));
  // Under 450, XBULLETS turns on bullets, rbullets and xbullets together.
  EXPECT_TRUE(hw.bullets && hw.rbullets && hw.xbullets);
  ASSERT_TRUE(Read("450 RBULLETS END_HARDWARE", hw));
  EXPECT_TRUE(hw.rbullets);
  // RBULLETS on its own leaves bullets off.
  EXPECT_FALSE(hw.bullets);
  // Under 1000 the same words set the plain fields. IMPACT_ARMOR (2) is then replaced by
  // LIQUID_ARMOR (7).
  ASSERT_TRUE(Read("1000 MINES MISSILES IMPACT_ARMOR LIQUID_ARMOR END_HARDWARE", hw));
  EXPECT_TRUE(hw.mines && hw.missiles);
  EXPECT_FALSE(hw.mines0450 || hw.missiles0450);
  EXPECT_EQ(hw.armor, 7);  // a later armour keyword overrides an earlier one
}

// Every keyword the writer produces reads back under both versions, the
// field chosen by the block's version. A version 450 robot given a version
// 1000 weapon (or the reverse) must never make an unreadable file.
TEST(HardwareText, EverythingWrittenReadsBack) {
  for (UWord version : {450u, 1000u}) {
    for (const FlagField& f : kAllFlags) {
      HARDWARE hw = Zero();
      hw.version = version;
      hw.*(f.field) = true;
      HARDWARE back;
      // END_HARDWARE is appended because Write leaves it out.
      ASSERT_TRUE(Read(Write(hw) + " END_HARDWARE\n", back)) << version << " " << f.name;
      HARDWARE expected = hw;
      if (version == 450) {
        // These adjustments mirror the reader: which field a MINES or MISSILES word reaches
        // depends on the block's version, and under 450 a bullets word also sets rbullets.
        if (hw.bullets || hw.xbullets) expected.rbullets = expected.bullets = true;
        if (hw.mines) expected.mines = false, expected.mines0450 = true;
        if (hw.missiles) expected.missiles = false, expected.missiles0450 = true;
      } else {
        if (hw.mines0450) expected.mines0450 = false, expected.mines = true;
        if (hw.missiles0450) expected.missiles0450 = false, expected.missiles = true;
      }
      EXPECT_EQ(back, expected) << version << " " << f.name;
    }
    for (Word armor = 1; armor <= 8; ++armor) {
      HARDWARE hw = Zero();
      hw.version = version;
      hw.armor = armor;
      HARDWARE back;
      ASSERT_TRUE(Read(Write(hw) + " END_HARDWARE\n", back));
      // Type 8 is written as LIQUID_ARMOR, which reads back as 7.
      EXPECT_EQ(back.armor, armor == 8 ? 7 : armor);
    }
    HARDWARE hw = Default();
    hw.version = version;
    hw.armor = 19;
    hw.turret = 2;
    // 10000 is the highest number the reader accepts and is no valid level, so the text round trip
    // does not validate levels.
    hw.energy = 10000;
    HARDWARE back;
    ASSERT_TRUE(Read(Write(hw) + " END_HARDWARE\n", back));
    hw.armor = 6;  // type 19 is written as flak armour
    // Under 450, BULLETS reads back with rbullets set as well.
    if (version == 450) hw.rbullets = true;
    EXPECT_EQ(back, hw);
  }
}

}  // namespace
