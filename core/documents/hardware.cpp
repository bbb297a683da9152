/*
 * Implements the hardware record's defaults, point prices, rule checks and its text block in a
 * robot file. Prices and validation dispatch on a rule version, 450 or 1000, with 0 meaning the
 * record's own version. The validator and the violation list both read the same HardwareRules
 * rows, so they agree on what is allowed. Reading starts from ZeroHardware, and then each word is
 * tried against a version's flag table, the armour keywords, a version's special words and finally
 * the numeric words. HardwareWithinPoints combines validation and price under a point limit.
 */
#include "core/documents/hardware.h"

#include <cstring>

#include "core/documents/armor.h"
#include "core/documents/textreader.h"
#include "core/messages.h"

// Every field takes part, version included, so the same parts under different rule versions
// compare unequal.
bool operator==(const HARDWARE& a, const HARDWARE& b) {
  return a.bullets == b.bullets && a.lasers == b.lasers && a.mines == b.mines &&
         a.flamethrower == b.flamethrower && a.missiles == b.missiles && a.grenades == b.grenades &&
         a.feedbackGun == b.feedbackGun && a.glueball == b.glueball && a.paintball == b.paintball &&
         a.reflectors == b.reflectors && a.tacnukes == b.tacnukes && a.missiles0450 == b.missiles0450 &&
         a.rbullets == b.rbullets && a.xbullets == b.xbullets && a.stunners == b.stunners &&
         a.hellbores == b.hellbores && a.mines0450 == b.mines0450 && a.armor == b.armor &&
         a.scanners == b.scanners && a.energy == b.energy && a.shield == b.shield && a.damage == b.damage &&
         a.cpu == b.cpu && a.nonegenergy == b.nonegenergy && a.turret == b.turret && a.version == b.version;
}

void ZeroHardware(HARDWARE& hw) {
  // Value-initialising first clears every flag, so only the numbers set below are non-zero.
  hw = HARDWARE{};
  // These are the lowest levels the version 1000 rules allow (energy 40, shield 0, damage 30, cpu
  // 15), so the result validates and its price is 0: for example (40-1)/40 = 0 and (30-1)/30 = 0.
  hw.armor = 0;
  hw.energy = 40;
  hw.shield = 0;
  hw.damage = 30;
  hw.cpu = 15;
  hw.turret = 0;
  hw.version = 1000;
}

void DefaultHardware(HARDWARE& hw) {
  // Price under version 1000: bullets 1, energy 119/40 = 2, shield 50/25 = 2, damage 119/30 = 3,
  // cpu 29/15 = 1, which makes 9 points.
  ZeroHardware(hw);
  hw.bullets = true;
  hw.energy = 120;
  hw.shield = 50;
  hw.damage = 120;
  hw.cpu = 30;
}

namespace {

// The four capacity prices shared by both rule versions; unsigned 32-bit
// arithmetic, so an energy or damage of 0 wraps to a huge price.
UWord CapacityCost(const HARDWARE& hw) {
  // Each step above the lowest level adds a point: energy 160 gives 159/40 = 3, damage 150 gives
  // 149/30 = 4, and cpu 45 gives 44/15 = 2.
  return (hw.energy - 1u) / 40u + hw.shield / 25u + (hw.damage - 1u) / 30u + (hw.cpu - 1u) / 15u;
}

// Looks value up in the first column of a two-column table; a value that is not listed adds
// nothing.
UWord Bonus(UWord value, const UWord (*table)[2], int rows) {
  for (int i = 0; i < rows; ++i)
    if (table[i][0] == value) return table[i][1];
  return 0;
}

// Exact membership, not a range: energy 100 fails under version 1000, although it lies between 80
// and 120.
bool OneOf(UWord value, const HardwareLevels& allowed) {
  for (int i = 0; i < allowed.count; ++i)
    if (allowed.values[i] == value) return true;
  return false;
}

bool Obeys(const HARDWARE& hw, const HardwareRules& rules) {
  // A maxArmor of 0 rejects any non-zero armour; otherwise any number above the highest allowed
  // fails.
  if (rules.maxArmor == 0 ? hw.armor != 0 : hw.armor > rules.maxArmor) return false;
  if (!OneOf(hw.energy, rules.energy) || !OneOf(hw.shield, rules.shield) || !OneOf(hw.damage, rules.damage) ||
      !OneOf(hw.cpu, rules.cpu))
    return false;
  // forbidden holds member pointers to the parts a version does not sell; any one of them being
  // set fails the check.
  for (int i = 0; i < rules.forbiddenCount; ++i)
    if (hw.*(rules.forbidden[i].field)) return false;
  return true;
}

}  // namespace

UWord HardwareCost1000(HARDWARE hw) {
  // rbullets and nonegenergy are not listed, so they cost nothing under this version.
  const bool priced[] = {hw.bullets,   hw.lasers,       hw.mines,    hw.flamethrower, hw.missiles,
                         hw.grenades,  hw.feedbackGun,  hw.glueball, hw.paintball,    hw.reflectors,
                         hw.tacnukes,  hw.missiles0450, hw.xbullets, hw.stunners,     hw.hellbores,
                         hw.mines0450, hw.scanners};
  UWord cost = 0;
  for (bool f : priced) cost += f ? 1u : 0u;
  // XBULLETS without BULLETS costs one extra point, so xbullets alone costs 2.
  if (hw.xbullets && !hw.bullets) cost += 1;
  // Any armour costs one point, whatever its kind or number.
  if (hw.armor != 0) cost += 1;
  return cost + CapacityCost(hw);
}

UWord HardwareCost0450(HARDWARE hw) {
  // Only the parts version 450 sells are listed; a set flag for any other part adds nothing to the
  // price.
  const bool priced[] = {hw.bullets,  hw.lasers,    hw.mines0450, hw.missiles0450, hw.tacnukes,
                         hw.xbullets, hw.hellbores, hw.stunners,  hw.scanners};
  UWord cost = 0;
  for (bool f : priced) cost += f ? 1u : 0u;
  if (hw.xbullets && !hw.bullets) cost += 1;
  // Version 450 pays a bonus for the capacities it lists.
  static const UWord kEnergyBonus[][2] = {{60, 1}, {100, 2}, {150, 3}};
  static const UWord kShieldBonus[][2] = {{25, 1}, {50, 2}, {100, 3}};
  static const UWord kDamageBonus[][2] = {{60, 1}, {100, 2}, {150, 3}};
  static const UWord kCpuBonus[][2] = {{10, 1}, {15, 2}, {30, 3}, {50, 4}};
  // Bonus points come on top of the capacity price: energy 100 costs 99/40 = 2 plus 2 = 4, and cpu
  // 50 costs 49/15 = 3 plus 4 = 7, while cpu 5 costs 0 because 5 is not listed.
  cost += Bonus(hw.energy, kEnergyBonus, 3) + Bonus(hw.shield, kShieldBonus, 3) +
          Bonus(hw.damage, kDamageBonus, 3) + Bonus(hw.cpu, kCpuBonus, 4);
  return cost + CapacityCost(hw);
}

UWord HardwareCost(HARDWARE hw, UWord version) {
  // A version of 0 takes the record's own version; any version other than 450 or 1000 gives 0.
  if (version == 0) version = hw.version;
  if (version == 450) return HardwareCost0450(hw);
  if (version == 1000) return HardwareCost1000(hw);
  return 0;
}

const HardwareRules* HardwareRulesOf(UWord version) {
  // Unlike the other version functions, 0 is not mapped here, because no record is given.
  if (version == 1000) return &kHardwareRules1000;
  if (version == 450) return &kHardwareRules0450;
  return nullptr;
}

bool ValidateHardware1000(HARDWARE hw) { return Obeys(hw, kHardwareRules1000); }

bool ValidateHardware0450(HARDWARE hw) { return Obeys(hw, kHardwareRules0450); }

bool ValidateHardware(HARDWARE hw, UWord version) {
  // Resolves the version the same way as HardwareCost; any version other than 450 or 1000 fails.
  if (version == 0) version = hw.version;
  if (version == 450) return ValidateHardware0450(hw);
  if (version == 1000) return ValidateHardware1000(hw);
  return false;
}

namespace {

// The buffer in ReadWords is one byte longer, to hold the terminator.
constexpr std::size_t kHardwareWordWidth = 80;

// A word beginning with CPU, ENERGY, DAMAGE, SHIELD or TURRET: Matched is
// true when it does; ok when digits follow (anything after them is ignored)
// and the number is within its limit.
struct NumberWord {
  bool matched = false;
  bool ok = false;
};

// Matching is by prefix, and the first prefix that matches wins: "CPU30abc" sets cpu to 30,
// "ENERGY" alone is matched but not ok, and "ENERGY10001" fails at its last digit. On failure the
// field is left unchanged.
NumberWord ReadNumberWord(const char* word, HARDWARE& hw) {
  struct Numeric {
    const char* prefix;
    UWord HARDWARE::*field;
    UWord max;
  };
  static const Numeric kNumbers[] = {{"CPU", &HARDWARE::cpu, kMaxHardwareNumber},
                                     {"ENERGY", &HARDWARE::energy, kMaxHardwareNumber},
                                     {"DAMAGE", &HARDWARE::damage, kMaxHardwareNumber},
                                     {"SHIELD", &HARDWARE::shield, kMaxHardwareNumber},
                                     {"TURRET", &HARDWARE::turret, 0xFFFFFFFFu}};
  NumberWord result;
  for (const Numeric& n : kNumbers) {
    std::size_t len = std::strlen(n.prefix);
    if (std::strncmp(word, n.prefix, len) != 0) continue;
    result.matched = true;
    const char* p = word + len;
    if (*p < '0' || *p > '9') return result;
    unsigned long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      value = value * 10 + static_cast<unsigned>(*p - '0');
      // Checking after each digit keeps value at most max*10+9, far below the 64-bit limit, so a
      // long run of digits cannot overflow.
      if (value > n.max) return result;
    }
    hw.*(n.field) = static_cast<UWord>(value);
    result.ok = true;
    return result;
  }
  return result;
}

struct Flag {
  const char* keyword;
  bool HARDWARE::*field;
};

// Reads words until END_HARDWARE. flagTable: the keywords that set one flag;
// special: a version's keywords with more effect (may be null).
bool ReadWords(std::FILE* file, HARDWARE& hw, const Flag* flags, std::size_t flagCount,
               bool (*special)(const char*, HARDWARE&)) {
  char word[kHardwareWordWidth + 1];
  for (;;) {
    // Running out of input before END_HARDWARE fails the block.
    if (!textreader::ReadWord(file, word, kHardwareWordWidth)) return false;
    if (std::strcmp(word, "END_HARDWARE") == 0) return true;
    bool known = false;
    for (std::size_t i = 0; i < flagCount && !known; ++i) {
      if (std::strcmp(word, flags[i].keyword) == 0) {
        hw.*(flags[i].field) = true;
        known = true;
      }
    }
    // The armour keywords are the same under both versions, so a version 450 block can set an
    // armour number; ValidateHardware rejects it later.
    for (Word a = ARMOR_NONE + 1; a < kArmorKinds && !known; ++a) {
      // A later armour keyword overrides an earlier one.
      if (std::strcmp(word, kArmorRules[a].keyword) == 0) {
        hw.armor = a;
        known = true;
      }
    }
    // Special words are tried only after the flag table, so a version's table must leave out the
    // words its special handler takes.
    if (!known && special != nullptr) known = special(word, hw);
    if (known) continue;
    NumberWord n = ReadNumberWord(word, hw);
    // A word that matches nothing also ends up here, with matched and ok both false, and fails the
    // whole block.
    if (!n.ok) return false;
  }
}

// Every keyword the writer can produce reads back under both versions;
// MISSILES and MINES set the field of the block's version, and the version
// 450 bullet grades carry the lower grades with them.
const Flag kFlags1000[] = {
    {"BULLETS", &HARDWARE::bullets},
    {"FLAMETHROWER", &HARDWARE::flamethrower},
    {"GLUEBALL", &HARDWARE::glueball},
    {"LASERS", &HARDWARE::lasers},
    {"MINES", &HARDWARE::mines},
    {"MISSILES", &HARDWARE::missiles},
    {"GRENADES", &HARDWARE::grenades},
    {"FEEDBACK_GUN", &HARDWARE::feedbackGun},
    {"PAINTBALL", &HARDWARE::paintball},
    {"REFLECTORS", &HARDWARE::reflectors},
    {"TACNUKES", &HARDWARE::tacnukes},
    {"SCANNERS", &HARDWARE::scanners},
    {"NONEGENERGY", &HARDWARE::nonegenergy},
    {"XBULLETS", &HARDWARE::xbullets},
    {"RBULLETS", &HARDWARE::rbullets},
    {"HELLBORES", &HARDWARE::hellbores},
    {"STUNNERS", &HARDWARE::stunners},
};

// BULLETS and XBULLETS are left out, so that they reach Special0450.
const Flag kFlags0450[] = {
    {"RBULLETS", &HARDWARE::rbullets},        {"LASERS", &HARDWARE::lasers},
    {"TACNUKES", &HARDWARE::tacnukes},        {"HELLBORES", &HARDWARE::hellbores},
    {"STUNNERS", &HARDWARE::stunners},        {"SCANNERS", &HARDWARE::scanners},
    {"NONEGENERGY", &HARDWARE::nonegenergy},  {"MINES", &HARDWARE::mines0450},
    {"MISSILES", &HARDWARE::missiles0450},    {"FLAMETHROWER", &HARDWARE::flamethrower},
    {"GLUEBALL", &HARDWARE::glueball},        {"GRENADES", &HARDWARE::grenades},
    {"FEEDBACK_GUN", &HARDWARE::feedbackGun}, {"PAINTBALL", &HARDWARE::paintball},
    {"REFLECTORS", &HARDWARE::reflectors},
};

// Setting a grade also sets every lower grade, so XBULLETS alone sets bullets, rbullets and
// xbullets.
bool Special0450(const char* word, HARDWARE& hw) {
  if (std::strcmp(word, "BULLETS") == 0) {
    hw.bullets = hw.rbullets = true;
    return true;
  }
  if (std::strcmp(word, "XBULLETS") == 0) {
    hw.rbullets = hw.bullets = hw.xbullets = true;
    return true;
  }
  return false;
}

}  // namespace

bool ReadHardware1000(std::FILE* file, HARDWARE& hw) {
  // With no special handler, each version 1000 keyword sets only its own field.
  return ReadWords(file, hw, kFlags1000, sizeof kFlags1000 / sizeof kFlags1000[0], nullptr);
}

bool ReadHardware0450(std::FILE* file, HARDWARE& hw) {
  return ReadWords(file, hw, kFlags0450, sizeof kFlags0450 / sizeof kFlags0450[0], Special0450);
}

bool ReadHardware(std::FILE* file, HARDWARE& hw) {
  std::uint64_t version;
  // The version is read as a number of at most 32 bits and is accepted only as 450 or 1000.
  if (!textreader::ReadUnsigned(file, 0xFFFFFFFFu, version)) return false;
  if (version != 450 && version != 1000) return false;
  // The reset happens only after the version is accepted, so on an unknown version hw is left
  // untouched.
  ZeroHardware(hw);
  hw.version = static_cast<UWord>(version);
  return version == 450 ? ReadHardware0450(file, hw) : ReadHardware1000(file, hw);
}

// MISSILES and MINES are written when the field of either version is set, so a record reads back
// with the field of its block's version: missiles0450 written under version 1000 reads back as
// missiles.
bool WriteHardware(std::FILE* file, const HARDWARE& hw) {
  bool ok = std::fprintf(file, " %lu\n", static_cast<unsigned long>(hw.version)) >= 0;
  const struct {
    bool set;
    const char* keyword;
  } flags[] = {
      {hw.bullets, "BULLETS"},
      {hw.flamethrower, "FLAMETHROWER"},
      {hw.glueball, "GLUEBALL"},
      {hw.lasers, "LASERS"},
      {hw.missiles || hw.missiles0450, "MISSILES"},
      {hw.grenades, "GRENADES"},
      {hw.feedbackGun, "FEEDBACK_GUN"},
      {hw.mines || hw.mines0450, "MINES"},
      {hw.paintball, "PAINTBALL"},
      {hw.reflectors, "REFLECTORS"},
      {hw.tacnukes, "TACNUKES"},
      {hw.xbullets, "XBULLETS"},
      {hw.hellbores, "HELLBORES"},
      {hw.rbullets, "RBULLETS"},
      {hw.stunners, "STUNNERS"},
      {hw.scanners, "SCANNERS"},
      {hw.nonegenergy, "NONEGENERGY"},
  };
  // The && stops at the first failed write, so nothing more is written after it.
  for (const auto& f : flags)
    if (f.set) ok = ok && std::fprintf(file, " %s", f.keyword) >= 0;
  ok = ok && std::fprintf(file, "\n ENERGY%lu SHIELD%lu DAMAGE%lu CPU%lu TURRET%lu",
                          static_cast<unsigned long>(hw.energy), static_cast<unsigned long>(hw.shield),
                          static_cast<unsigned long>(hw.damage), static_cast<unsigned long>(hw.cpu),
                          static_cast<unsigned long>(hw.turret)) >= 0;
  // The armour ends the line, except flak armour (and type 19, written as
  // flak), which is stored without a line end; type 8 is written as liquid
  // armour. No armour: the line just ends.
  Word written = hw.armor;
  // Only 8 and 19 are mapped; other numbers from 9 to 18 reach Error. Armour 3 writes "
  // THERMAL_ARMOR\n".
  if (written == 8) written = ARMOR_LIQUID;
  if (written == 19) written = ARMOR_FLAK;
  std::string armor;
  if (written == ARMOR_NONE)
    armor = "\n";
  else if (written > ARMOR_NONE && written < kArmorKinds)
    armor = std::string(" ") + kArmorRules[written].keyword + (written == ARMOR_FLAK ? "" : "\n");
  else
    Error("Impossible armor type %d found", static_cast<int>(hw.armor));
  // armor is empty only on the Error branch; nothing is written then, and ok keeps its value.
  if (!armor.empty()) ok = ok && std::fputs(armor.c_str(), file) >= 0;
  return ok && !std::ferror(file);
}

namespace {

void CheckLevel(std::vector<std::string>& out, const char* what, UWord value, UWord version,
                const HardwareLevels& allowed) {
  if (OneOf(value, allowed)) return;
  std::string list;
  for (int i = 0; i < allowed.count; ++i) {
    // Joins the levels as a sentence: for {40, 80, 120, 160}, i = 3 satisfies i + 1 == count and
    // gets " or ", giving "40, 80, 120 or 160".
    if (i > 0) list += i + 1 == allowed.count ? " or " : ", ";
    list += std::to_string(allowed.values[i]);
  }
  out.push_back(std::string(what) + " " + std::to_string(value) + " is not allowed under version " +
                std::to_string(version) + " (" + list + ")");
}

}  // namespace

std::vector<std::string> HardwareViolations(const HARDWARE& hw, UWord version) {
  if (version == 0) version = hw.version;
  std::vector<std::string> out;
  const HardwareRules* rules = HardwareRulesOf(version);
  if (rules == nullptr) {
    out.push_back("there are no rules of version " + std::to_string(version) + " (only 450 and 1000)");
    return out;
  }
  // The checks follow Obeys in the same order and add one text per broken limit instead of
  // stopping at the first.
  if (rules->maxArmor == 0 && hw.armor != 0)
    out.push_back("armor is not allowed under version " + std::to_string(version));
  else if (hw.armor > rules->maxArmor)
    out.push_back("armor type " + std::to_string(hw.armor) + " is not allowed under version " +
                  std::to_string(version) + " (at most " + std::to_string(rules->maxArmor) + ")");
  CheckLevel(out, "energy", hw.energy, version, rules->energy);
  CheckLevel(out, "shield", hw.shield, version, rules->shield);
  CheckLevel(out, "damage", hw.damage, version, rules->damage);
  CheckLevel(out, "cpu", hw.cpu, version, rules->cpu);
  for (int i = 0; i < rules->forbiddenCount; ++i)
    if (hw.*(rules->forbidden[i].field))
      out.push_back(std::string(rules->forbidden[i].name) + " is not allowed under version " +
                    std::to_string(version));
  return out;
}

bool HardwareWithinPoints(const HARDWARE& hw, UWord maxPoints) {
  // A limit above 9999 skips both checks; otherwise the record's own version decides.
  // DefaultHardware costs 9, so it passes a limit of 9 and fails one of 8.
  if (maxPoints > kNoPointLimit) return true;
  return ValidateHardware(hw, 0) && HardwareCost(hw, 0) <= maxPoints;
}
