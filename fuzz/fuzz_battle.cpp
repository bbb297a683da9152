// Battles of robots whose bytecode, hardware and start positions come from the
// input, run for a few hundred chronons in TheArena. Any word sequence must
// run: setcode rewriting the code, jumps and interrupt handlers anywhere,
// every weapon. A robot program may kill its robot, never the program; and a
// battle replayed from the same seed must follow the same course.
//
// The input is a compact description rather than raw words, so that mutations
// land on real operators, registers, small numbers and code addresses:
//
//   byte      robots (1 + b % 6)
//   4 bytes   seed (little endian)
//   2 bytes   chronons (100 + v % 400; fewer for robots with fast processors)
//   byte      arena flags: bit 0 a smaller or larger arena (2 more bytes each
//             for width and height follow)
//   then per robot:
//   3 bytes   weapon and device flags (17 weapons, scanners, nonegenergy)
//   byte      armour type (% 8)
//   5 bytes   energy, shield, damage, processor speed, turret
//   byte      bit 0 rule version 450, bits 1-2 team
//   2 bytes   start position x, y (0 keeps the arena's placement)
//   2 bytes   number of tokens (% 1024)
//   tokens    a tag byte and its payload, see AppendToken
//
// fuzz/make_battle_seeds.py writes inputs of this form from robot files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/icon.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/view.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
  bool Empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

constexpr int kInterruptRegisters[] = {REG_COLLISION, REG_WALL,   REG_DAMAGE, REG_SHIELD, REG_TOP,
                                       REG_BOTTOM,    REG_LEFT,   REG_RIGHT,  REG_RADAR,  REG_RANGE,
                                       REG_TEAMMATES, REG_ROBOTS, REG_SIGNAL, REG_CHRONON};
constexpr int kBranches[] = {OP_JUMP, OP_CALL, OP_IF, OP_IFE, OP_IFG, OP_IFEG};
constexpr int kWeapons[] = {REG_FIRE,      REG_MINE,      REG_FLAME,   REG_LASER,   REG_GLUEBALL,
                            REG_PAINTBALL, REG_REFLECTOR, REG_MISSILE, REG_GRENADE, REG_FEEDBACK,
                            REG_NUKE,      REG_HELLBORE,  REG_STUNNER, REG_SHIELD,  REG_MOVEX,
                            REG_MOVEY,     REG_SPEEDX,    REG_SPEEDY,  REG_AIM,     REG_SIGNAL};

Word Op(int n) { return bytecode::OperatorWord(n); }
Word Reg(int n) { return bytecode::RegisterWord(n); }

// An address inside the code (its final length is not known yet, so the
// payload is taken modulo the token count, about the code's length).
Word Address(uint8_t payload, size_t tokens) {
  return static_cast<Word>(payload % (tokens == 0 ? 1 : tokens));
}

// One token: tag % 16 picks the kind, the payload follows.
void AppendToken(Input& in, size_t tokens, std::vector<Word>& code) {
  const uint8_t tag = in.Byte() % 16;
  switch (tag) {
    case 0:
    case 1:
    case 2:  // any operator
      code.push_back(Op(in.Byte() % bytecode::kOperatorCount));
      break;
    case 3:  // any register
      code.push_back(Reg(in.Byte() % bytecode::kRegisterCount));
      break;
    case 4:  // a register's value
      code.push_back(Reg(in.Byte() % bytecode::kRegisterCount));
      code.push_back(bytecode::kRecall);
      break;
    case 5:  // a store into a register
      code.push_back(Reg(in.Byte() % bytecode::kRegisterCount));
      code.push_back(bytecode::kStore);
      break;
    case 6:  // a value for an action register: fire, move, shield...
      code.push_back(static_cast<int8_t>(in.Byte()));
      code.push_back(Reg(kWeapons[in.Byte() % (sizeof kWeapons / sizeof kWeapons[0])]));
      code.push_back(bytecode::kStore);
      break;
    case 7:
    case 8:  // a small number
      code.push_back(static_cast<int8_t>(in.Byte()));
      break;
    case 9:  // a code address
      code.push_back(Address(in.Byte(), tokens));
      break;
    case 10:  // a branch to an address
      code.push_back(Address(in.Byte(), tokens));
      code.push_back(Op(kBranches[in.Byte() % (sizeof kBranches / sizeof kBranches[0])]));
      break;
    case 11: {  // an interrupt handler anywhere, interrupts on
      code.push_back(Address(in.Byte(), tokens));
      code.push_back(Reg(kInterruptRegisters[in.Byte() % 14]));
      code.push_back(Op(OP_SETINT));
      code.push_back(Op(OP_INTON));
      break;
    }
    case 12:  // code rewriting itself: value address setcode
      code.push_back(static_cast<int8_t>(in.Byte()));
      code.push_back(Address(in.Byte(), tokens));
      code.push_back(Op(OP_SETCODE));
      break;
    case 13:  // a 16-bit number
      code.push_back(static_cast<int16_t>(in.U16()));
      break;
    case 14:  // any word
      code.push_back(static_cast<Word>(in.U32()));
      break;
    default:  // an interrupt parameter
      code.push_back(static_cast<int16_t>(in.U16()));
      code.push_back(Reg(kInterruptRegisters[in.Byte() % 14]));
      code.push_back(Op(OP_SETPARAM));
      break;
  }
}

// Energy, shield and damage: mostly small, now and then up to the largest a
// robot file holds.
UWord Amount(uint8_t b) { return b < 200 ? b : (b - 200) * 180u; }
// Processor speed: mostly up to 50 instructions a chronon, now and then 1100.
UWord Speed(uint8_t b) { return b < 200 ? 1u + b % 50u : (b - 199u) * 20u; }

struct Entry {
  HARDWARE hw;
  UWord team = 0;
  Word x = 0, y = 0;  // 0: the arena's placement
  std::vector<Word> code;
};

Entry ReadEntry(Input& in) {
  Entry e;
  ZeroHardware(e.hw);
  const uint32_t flags = in.Byte() | (in.Byte() << 8) | (in.Byte() << 16);
  bool* weapons[] = {&e.hw.bullets,   &e.hw.lasers,     &e.hw.mines,       &e.hw.flamethrower,
                     &e.hw.missiles,  &e.hw.grenades,   &e.hw.feedbackGun, &e.hw.glueball,
                     &e.hw.paintball, &e.hw.reflectors, &e.hw.tacnukes,    &e.hw.missiles0450,
                     &e.hw.rbullets,  &e.hw.xbullets,   &e.hw.stunners,    &e.hw.hellbores,
                     &e.hw.mines0450, &e.hw.scanners,   &e.hw.nonegenergy};
  for (size_t i = 0; i < sizeof weapons / sizeof weapons[0]; ++i) *weapons[i] = (flags >> i) & 1u;
  e.hw.armor = in.Byte() % 8;
  e.hw.energy = Amount(in.Byte());
  e.hw.shield = Amount(in.Byte());
  e.hw.damage = Amount(in.Byte());
  e.hw.cpu = Speed(in.Byte());
  e.hw.turret = in.Byte() % 3;
  const uint8_t misc = in.Byte();
  e.hw.version = (misc & 1) ? 450 : 1000;
  e.team = (misc >> 1) & 3;
  const uint8_t x = in.Byte(), y = in.Byte();
  if (x != 0) e.x = 30 + x % 240;
  if (y != 0) e.y = 30 + y % 240;
  const size_t tokens = in.U16() % 1024;
  for (size_t i = 0; i < tokens && !in.Empty(); ++i) AppendToken(in, tokens, e.code);
  e.code.push_back(bytecode::kEnd);
  return e;
}

// Writes the robot file of an entry and loads it, as a player's file would be.
bool LoadEntry(const Entry& e, size_t index, Robot& robot) {
  static const std::string dir = "/tmp/gx_fuzz_battle_" + std::to_string(getpid());
  const std::string path = dir + "_" + std::to_string(index) + ".bot";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "GTRX2 \"F%zu\" 2 1 0\n\"0\" \"0\" \"0\" \"0\" \"0\"\nHARDWARE ", index);
  WriteHardware(f, e.hw);
  std::fprintf(f, " END_HARDWARE\nBYTECODE %zu ", e.code.size());
  for (Word w : e.code) std::fprintf(f, "%ld ", static_cast<long>(w));
  // One icon, the "Shields Down" picture every other role falls back to.
  std::fprintf(f, "END_BYTECODE\nICON32 1\n");
  for (size_t i = 0; i < kIconBytes; ++i) std::fputc(i % 7 == 0 ? 'A' + static_cast<int>(index) : 'B', f);
  std::fprintf(f, "\nEND_ICON\nEND_ROBOT\n");
  std::fclose(f);
  robot.UnloadRobot();
  const bool ok = robot.Load(path.c_str());
  std::remove(path.c_str());
  return ok;
}

// Reads every pixel the core hands to the view, so a stale or short icon
// shows up under AddressSanitizer.
struct TouchingView : ArenaView {
  unsigned sum = 0;
  void Touch(const unsigned char* pixels) {
    if (pixels == nullptr) return;
    for (size_t i = 0; i < kIconBytes; ++i) sum += pixels[i];
  }
  void SetIcon(Word, const unsigned char* pixels) override { Touch(pixels); }
  void ExplodeRobot(Word, const unsigned char* pixels) override { Touch(pixels); }
};

// Everything a chronon leaves behind that a replay must reproduce.
void Fingerprint(std::vector<Word>& out) {
  out.push_back(static_cast<Word>(TheArena.GetChronon()));
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
      out.push_back(cpu.GetVariable(Reg(reg)));
    out.push_back(cpu.GetKiller());
  }
  TheArena.ForEachMunition([&out](const Munition& m) {
    out.push_back(static_cast<Word>(m.GetType()));
    out.push_back(static_cast<Word>(m.GetX() * 16));
    out.push_back(static_cast<Word>(m.GetY() * 16));
  });
}

void ClearArena() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

// One battle from the entries; the fingerprints of every chronon in `trace`.
void Battle(const std::vector<Entry>& entries, Word seed, UWord chronons, std::vector<Word>& trace) {
  ClearArena();
  for (size_t i = 0; i < entries.size(); ++i) {
    Robot robot;
    if (!LoadEntry(entries[i], i, robot)) __builtin_trap();  // a file we wrote must load
    if (!TheArena.AddRobot(robot)) __builtin_trap();
    TheArena.GetPhysicalRobot(static_cast<UWord>(i)).SetTeam(entries[i].team);
  }
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
  for (size_t i = 0; i < entries.size(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(i));
    if (entries[i].x != 0 || entries[i].y != 0)
      cpu.SetPosition(entries[i].x != 0 ? entries[i].x : cpu.GetXPosition(),
                      entries[i].y != 0 ? entries[i].y : cpu.GetYPosition());
  }
  for (UWord c = 0; c < chronons; ++c) {
    const bool goesOn = TheArena.SimulateChronon();
    Fingerprint(trace);
    if (!goesOn) break;
  }
  TheArena.StopBattle();
  ClearArena();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    InitMath();
    return true;
  }();
  (void)ready;
  static TouchingView view;
  view::SetArenaView(&view);

  Input in(data, size);
  const size_t count = 1 + in.Byte() % 6;
  const Word seed = static_cast<Word>(in.U32());
  UWord chronons = 100 + in.U16() % 400;
  const uint8_t arenaFlags = in.Byte();
  Word width = 300, height = 300;
  if (arenaFlags & 1) {
    width = static_cast<Word>(in.U16() % 1200);
    height = static_cast<Word>(in.U16() % 1200);
  }
  std::vector<Entry> entries;
  UWord speed = 0;
  for (size_t i = 0; i < count; ++i) {
    entries.push_back(ReadEntry(in));
    speed += entries.back().hw.cpu;
  }
  // GX_FUZZ_DUMP=1 prints what an input decodes to (for reading a finding).
  static const bool dump = std::getenv("GX_FUZZ_DUMP") != nullptr;
  if (dump) {
    std::printf("seed %ld, %u chronons, arena %ld x %ld\n", static_cast<long>(seed), chronons,
                static_cast<long>(width), static_cast<long>(height));
    for (const Entry& e : entries) {
      std::printf("robot team %u at %ld,%ld cpu %u energy %u shield %u damage %u armor %ld:", e.team,
                  static_cast<long>(e.x), static_cast<long>(e.y), e.hw.cpu, e.hw.energy, e.hw.shield,
                  e.hw.damage, static_cast<long>(e.hw.armor));
      for (Word w : e.code) std::printf(" %ld", static_cast<long>(w));
      std::printf("\n");
    }
  }
  // About 400000 instructions at most per battle, so an input runs in well
  // under a second with the sanitizers.
  if (speed * chronons > 400000u) chronons = 400000u / speed + 1;

  TheArena.SetWidth(300);
  TheArena.SetHeight(300);
  TheArena.SetWidth(width);  // sizes the arena refuses leave it at 300
  TheArena.SetHeight(height);

  std::vector<Word> first, second;
  Battle(entries, seed, chronons, first);
  Battle(entries, seed, chronons, second);
  if (first != second) __builtin_trap();  // the same seed must replay the same battle
  view::SetArenaView(nullptr);
  return 0;
}
