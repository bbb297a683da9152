// A robot's hardware: which weapons and devices it carries, how much energy,
// shield, damage capacity and processor speed it has, and the rule version
// (450 or 1000) whose prices and limits apply. The record is a plain value
// and is copied whole.
//
// In a robot file the record is a text block:
//
//   HARDWARE  1000
//    BULLETS
//    ENERGY120 SHIELD50 DAMAGE120 CPU30 TURRET0
//    END_HARDWARE
//
// WriteHardware writes everything between "HARDWARE " and " END_HARDWARE\n";
// ReadHardware reads everything after the word "HARDWARE", including the
// closing "END_HARDWARE".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/word.h"

struct HARDWARE {
  bool bullets;
  bool lasers;
  bool mines;  // version 1000 mines
  bool flamethrower;
  bool missiles;  // version 1000 missiles
  bool grenades;
  bool feedbackGun;
  bool glueball;
  bool paintball;
  bool reflectors;
  bool tacnukes;
  bool missiles0450;
  bool rbullets;
  bool xbullets;
  bool stunners;
  bool hellbores;
  bool mines0450;
  Word armor;  // an Armor number (core/documents/armor.h); 0 none
  bool scanners;
  UWord energy;
  UWord shield;
  UWord damage;
  UWord cpu;
  bool nonegenergy;
  UWord turret;   // 0 a line, 1 a dot, anything else: not drawn
  UWord version;  // 450 or 1000
};

bool operator==(const HARDWARE& a, const HARDWARE& b);
inline bool operator!=(const HARDWARE& a, const HARDWARE& b) { return !(a == b); }

// The limits of one rule version: the levels each capacity may take, the
// highest armour number, and the parts it does not sell. The validator, the
// list of violations and the hardware store all read these rows.
struct HardwareLevels {
  UWord values[5];  // ascending
  int count;
};
struct HardwarePart {
  bool HARDWARE::*field;
  const char* name;  // as a violation names it
};
struct HardwareRules {
  UWord version;
  Word maxArmor;  // 0: no armour at all
  HardwareLevels energy, shield, damage, cpu;
  HardwarePart forbidden[8];
  int forbiddenCount;
};
constexpr HardwareRules kHardwareRules1000 = {
    1000,
    19,
    {{40, 80, 120, 160}, 4},
    {{0, 25, 50}, 3},
    {{30, 60, 90, 120, 150}, 5},
    {{15, 30, 45}, 3},
    {{&HARDWARE::tacnukes, "TACNUKES"},
     {&HARDWARE::xbullets, "XBULLETS"},
     {&HARDWARE::hellbores, "HELLBORES"},
     {&HARDWARE::mines0450, "MINES (version 450)"},
     {&HARDWARE::missiles0450, "MISSILES (version 450)"},
     {&HARDWARE::rbullets, "RBULLETS"},
     {&HARDWARE::stunners, "STUNNERS"}},
    7,
};
constexpr HardwareRules kHardwareRules0450 = {
    450,
    0,
    {{40, 60, 100, 150}, 4},
    {{0, 25, 50, 100}, 4},
    {{30, 60, 100, 150}, 4},
    {{5, 10, 15, 30, 50}, 5},
    {{&HARDWARE::feedbackGun, "FEEDBACK_GUN"},
     {&HARDWARE::flamethrower, "FLAMETHROWER"},
     {&HARDWARE::glueball, "GLUEBALL"},
     {&HARDWARE::grenades, "GRENADES"},
     {&HARDWARE::mines, "MINES (version 1000)"},
     {&HARDWARE::missiles, "MISSILES (version 1000)"},
     {&HARDWARE::paintball, "PAINTBALL"},
     {&HARDWARE::reflectors, "REFLECTORS"}},
    8,
};
// The rules of a version (0 is not a version here); null for an unknown one.
const HardwareRules* HardwareRulesOf(UWord version);

// The hardware of a robot that has none: energy 40, damage 30, cpu 15, version 1000.
void ZeroHardware(HARDWARE& hw);
// What a newly created robot gets: bullets, energy 120, shield 50, damage 120, cpu 30.
void DefaultHardware(HARDWARE& hw);

// The price in points under a rule version; 0 stands for hw.version. Versions
// other than 450 and 1000 cost 0.
UWord HardwareCost(HARDWARE hw, UWord version);
UWord HardwareCost0450(HARDWARE hw);
UWord HardwareCost1000(HARDWARE hw);

// Whether hw obeys the limits of a rule version (0 stands for hw.version);
// false for any other version.
bool ValidateHardware(HARDWARE hw, UWord version);
bool ValidateHardware0450(HARDWARE hw);
bool ValidateHardware1000(HARDWARE hw);
// Whether a robot may fight with hw under a hardware point limit: always
// when the limit is above 9999 (no limit), otherwise when hw validates and
// costs at most maxPoints.
constexpr UWord kNoPointLimit = 9999;
bool HardwareWithinPoints(const HARDWARE& hw, UWord maxPoints);
// Why hw does not validate under a rule version (0 stands for hw.version):
// one text per broken limit, such as "energy 100 is not allowed under version
// 1000 (40, 80, 120 or 160)"; empty exactly when ValidateHardware is true.
std::vector<std::string> HardwareViolations(const HARDWARE& hw, UWord version);

// The largest ENERGY, SHIELD, DAMAGE or CPU number a hardware block may hold.
constexpr UWord kMaxHardwareNumber = 10000;

// Reads one block after the word "HARDWARE": the version number, then words
// until "END_HARDWARE". Starts from ZeroHardware with the block's version.
// Returns false on an unknown version, an unknown word, a bad or too large
// number, or the end of the input; hw then holds what was read so far.
// Reports nothing itself.
bool ReadHardware(std::FILE* file, HARDWARE& hw);
// The words after the version number, into hw as it stands (ReadHardware
// has already set it to ZeroHardware with the block's version).
bool ReadHardware0450(std::FILE* file, HARDWARE& hw);
bool ReadHardware1000(std::FILE* file, HARDWARE& hw);

// Writes the block body; false when a write fails. An armour type without a
// text form is reported ("Impossible armor type %d found") and left out.
bool WriteHardware(std::FILE* file, const HARDWARE& hw);
