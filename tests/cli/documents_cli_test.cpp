// gantrex-cli make and info, run as a separate process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/robot.h"
#include "core/language/compiler.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

// Uses POSIX access with F_OK, so the result reports only whether the path exists, whatever its
// permissions.
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A prefix of its own keeps this test's temporary files apart from those of other CLI tests.
const char kTempPrefix[] = "gx_documents_cli_";

// Binary mode writes the bytes as given, including NULs and BMP data; the stream closes before the
// path is returned.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = TempPath(kTempPrefix, name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Little-endian, low byte first, as BMP fields are stored: 0x00FF0000 becomes 00 00 FF 00.
void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Writes the low 16 bits little-endian; higher bits are dropped.
void Put16(std::string& b, unsigned v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The colour of pixel (x, y) of the test pictures: every byte differs, and
// the corners tell the picture's orientation.
unsigned char Red(int x, int y) { return static_cast<unsigned char>(x * 7 + y); }
// x / 8 makes green change only every eighth column, and the cast wraps each sum modulo 256.
unsigned char Green(int x, int y) { return static_cast<unsigned char>(y * 5 + x / 8); }
// For example Blue(31, 31) = 31 + 992 = 1023, which wraps to 255.
unsigned char Blue(int x, int y) { return static_cast<unsigned char>(x + y * 32); }

// One synthetic picture to encode. The defaults give a 32 x 32, 24-bit, uncompressed, bottom-up
// file with a 40-byte header, which make accepts; each test changes one or two fields from there.
struct BmpForm {
  int width = 32, height = 32;  // a negative height stores the rows top-down
  unsigned bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  // Written after the header only when withMasks is set; the defaults are the red, green and blue
  // masks in that order.
  std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  bool withMasks = false;
  std::size_t cut = 0;  // bytes taken off the end
};

// Lays out the 14-byte file header, the info header padded to headerSize, the optional three
// masks, then the pixel rows, and finally drops cut bytes from the end.
std::string Bmp(const BmpForm& f) {
  const int rows = f.height < 0 ? -f.height : f.height;
  // Row length rounded up to a multiple of 4 bytes: 32 pixels at 24 bits give 96, 33 pixels give
  // 99 rounded to 100, and 32 pixels at 32 bits give 128.
  const std::size_t stride = ((static_cast<std::size_t>(f.width) * f.bits / 8) + 3) / 4 * 4;
  // Pixel data starts after the file header, the info header and any masks: 54 by default, 66 with
  // masks, 138 with a 124-byte header.
  const std::uint32_t offset = 14 + f.headerSize + (f.withMasks ? 12 : 0);
  std::string b = "BM";
  Put32(b, static_cast<std::uint32_t>(offset + stride * rows));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, f.headerSize);
  Put32(b, static_cast<std::uint32_t>(f.width));
  // A negative height is stored as its two's-complement bit pattern, which is how BMP marks
  // top-down rows.
  Put32(b, static_cast<std::uint32_t>(f.height));
  Put16(b, 1);
  Put16(b, f.bits);
  Put32(b, f.compression);
  Put32(b, static_cast<std::uint32_t>(stride * rows));
  // The four zero fields fill the rest of the standard 40-byte header: the two resolutions and the
  // two colour counts.
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  while (b.size() < 14 + f.headerSize) b.push_back('\0');
  if (f.withMasks)
    for (std::uint32_t m : f.masks) Put32(b, m);
  for (int r = 0; r < rows; ++r) {
    // A positive height stores the bottom row first, so file row r holds picture row rows - 1 - r;
    // a negative height stores rows top-down.
    const int y = f.height > 0 ? rows - 1 - r : r;
    std::string row;
    for (int x = 0; x < f.width; ++x) {
      // BMP stores each pixel as blue, green, red; 32-bit pictures add a fourth byte, 0x7f here.
      row.push_back(static_cast<char>(Blue(x, y)));
      row.push_back(static_cast<char>(Green(x, y)));
      row.push_back(static_cast<char>(Red(x, y)));
      if (f.bits == 32) row.push_back('\x7f');
    }
    // Pads each row with zeros up to stride.
    row.resize(stride, '\0');
    b += row;
  }
  // With cut = 100 the final rows come up short, so the reader must report the picture as cut
  // short.
  b.resize(b.size() - f.cut);
  return b;
}

// Expects 32 x 32 pixels, 3 bytes each in red, green, blue order, top row first, whatever row
// order or pixel size the BMP used. ASSERT failures return only from this helper, not from the
// calling test.
void ExpectTestPicture(const unsigned char* p) {
  ASSERT_NE(p, nullptr);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const unsigned char* px = p + (y * 32 + x) * 3;
      ASSERT_EQ(px[0], Red(x, y)) << x << "," << y;
      ASSERT_EQ(px[1], Green(x, y)) << x << "," << y;
      ASSERT_EQ(px[2], Blue(x, y)) << x << "," << y;
    }
}

// The leading blanks show that the stored source is the file's text byte for byte, since GetSource
// is compared with it exactly.
const char kSource[] = "  { a source with leading blanks }\nstart: 1 2 + drop start jump\n";

TEST(MakeCli, DefaultRobot) {
  const std::string source = WriteTemp("default.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "default.bot");
  // On success make writes nothing on stdout or stderr.
  CliRun run = RunCli({"make", "--name", "Default Dan", source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  RecordingSink sink;
  Robot robot;
  ASSERT_TRUE(robot.Load(out.c_str()));
  EXPECT_STREQ(robot.GetRobotName(), "Default Dan");
  HARDWARE hw;
  DefaultHardware(hw);
  // Without --hardware the robot gets the hardware DefaultHardware fills in.
  EXPECT_EQ(robot.GetHardware(), hw);
  EXPECT_STREQ(robot.GetSource(), kSource);
  // The same source compiled in-process must give exactly the bytecode stored in the file.
  std::unique_ptr<CodeBlock> code = CompileRobot(kSource, false);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(std::vector<Word>(robot.GetBytecode(), robot.GetBytecode() + robot.GetCodeLength()), code->code);
  EXPECT_EQ(robot.GetNumIcons(), 0);
  // Only the length of the date stamp is checked, not its value; source and code dates must match
  // because both are written by the same run.
  EXPECT_EQ(std::string(robot.GetSourceDate()).size(), 31u);  // a date stamp
  EXPECT_STREQ(robot.GetSourceDate(), robot.GetCodeDate());
  // No --icon leaves the icon date as "0".
  EXPECT_STREQ(robot.GetIconDate(), "0");
  // No .bak appears when out did not exist before; the backup name replaces the 4-character ".bot"
  // with ".bak".
  EXPECT_FALSE(Exists(out.substr(0, out.size() - 4) + ".bak"));
}

TEST(MakeCli, HardwareWords) {
  const std::string source = WriteTemp("hw.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "hw.bot");
  // The double space between MISSILES and ENERGY160 shows that runs of blanks separate words.
  CliRun run =
      RunCli({"make", "--name", "Armed", "--hardware",
              "BULLETS MISSILES  ENERGY160 SHIELD25 DAMAGE150 CPU45 TURRET1 FLAK_ARMOR", source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  RecordingSink sink;
  Robot robot;
  ASSERT_TRUE(robot.Load(out.c_str()));
  HARDWARE hw = robot.GetHardware();
  EXPECT_TRUE(hw.bullets && hw.missiles);
  EXPECT_FALSE(hw.mines || hw.lasers);
  EXPECT_EQ(hw.energy, 160u);
  EXPECT_EQ(hw.shield, 25u);
  EXPECT_EQ(hw.damage, 150u);
  EXPECT_EQ(hw.cpu, 45u);
  EXPECT_EQ(hw.turret, 1u);
  EXPECT_EQ(hw.armor, 6);
  // The rule version is 1000, although no hardware word names it.
  EXPECT_EQ(hw.version, 1000u);

  // Numbers not given keep the values of a robot without hardware.
  run = RunCli({"make", "--name", "Lean", "--hardware", "LASERS", source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Robot lean;
  ASSERT_TRUE(lean.Load(out.c_str()));
  HARDWARE zero;
  ZeroHardware(zero);
  zero.lasers = true;
  // With only LASERS given, every other value matches ZeroHardware, not DefaultHardware.
  EXPECT_EQ(lean.GetHardware(), zero);
}

// What make refuses: nothing is written, and an existing robot file stays.
TEST(MakeCli, RefusalsChangeNothing) {
  const std::string source = WriteTemp("r.txt", kSource);
  const std::string broken = WriteTemp("broken.txt", "1 2 + nowhere jump\n");
  const std::string out = TempPath(kTempPrefix, "r.bot");
  const std::string old = "not really a robot, but it must survive";
  const std::string bmp = WriteTemp("ok.bmp", Bmp(BmpForm()));
  const struct {
    std::vector<std::string> args;
    int exitCode;
    // Only the start of stderr is compared, for messages whose tail holds a temporary path or
    // further text.
    std::string err;  // the start of stderr
  } kCases[] = {
      {{"--hardware", "CPU50 ENERGY100"},
       1,
       "error: hardware does not obey the version 1000 rules: energy 100 is not allowed under version 1000 "
       "(40, 80, "
       "120 or 160); cpu 50 is not allowed under version 1000 (15, 30 or 45)\n"},
      {{"--hardware", "HELLBORES"},
       1,
       "error: hardware does not obey the version 1000 rules: HELLBORES is not allowed under version 1000\n"},
      {{"--hardware", "BULLETS LASER"}, 2, "error: --hardware: 'LASER' is not a hardware word\n"},
      {{"--hardware", "CPU"}, 2, "error: --hardware: 'CPU' is not a hardware word\n"},
      {{"--hardware", "CPU4000000000"}, 2, "error: --hardware: 'CPU4000000000': the number is above 10000\n"},
      {{"--hardware", "BULLETS END_HARDWARE LASERS"},
       2,
       "error: --hardware: 'END_HARDWARE' is not a hardware word\n"},
      {{"--icon", "9=" + bmp}, 2, "error: --icon '9="},
      {{"--icon", "Shields Sideways=" + bmp}, 2, "error: --icon 'Shields Sideways="},
      {{"--icon", bmp}, 2, "error: --icon '"},
      {{"--icon", "1=" + TempPath(kTempPrefix, "missing.bmp")}, 2, "error: cannot read "},
      {{"--icon", "1=/dev/zero"},
       1,
       "error: /dev/zero is too large for a picture (more than 1048576 bytes)\n"},
      // One armour, and each number once: a second would silently replace the first.
      {{"--hardware", "BULLETS IMPACT_ARMOR FLAK_ARMOR"},
       2,
       "error: --hardware: 'IMPACT_ARMOR' and 'FLAK_ARMOR': a robot wears one armour at most\n"},
      {{"--hardware", "reactive_armor Liquid_Armor"},
       2,
       "error: --hardware: 'REACTIVE_ARMOR' and 'LIQUID_ARMOR': a robot wears one armour at most\n"},
      {{"--hardware", "ENERGY40 BULLETS energy80"},
       2,
       "error: --hardware: 'ENERGY40' and 'ENERGY80': a robot has one ENERGY number\n"},
      {{"--hardware", "cpu15 CPU15"},
       2,
       "error: --hardware: 'CPU15' and 'CPU15': a robot has one CPU number\n"},
      {{"--hardware", "bullets laser"}, 2, "error: --hardware: 'LASER' is not a hardware word\n"},
      {{"--bogus"}, 2, "error: unknown option '--bogus'\n"},
  };
  // Hardware that parses but breaks the version 1000 rules, or a picture too large to read, exits
  // 1; words that do not parse and bad --icon arguments exit 2.
  for (const auto& c : kCases) {
    // Rewriting out before each case means one refusal cannot hide a change made by another.
    std::ofstream(out, std::ios::binary) << old;
    std::vector<std::string> args = {"make", "--name", "Refused"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(source);
    args.push_back(out);
    CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << " " << run.err;
    // When stderr is shorter than the expected prefix, substr returns all of it and the comparison
    // fails.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // Each refusal must leave the old file's bytes untouched.
    EXPECT_EQ(ReadFile(out), old);
  }
  // Name, compile and command-line refusals.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } kOthers[] = {
      {{"make", "--name", "", source, out},
       2,
       "error: the name must be 1 to 99 characters without a double quote\n"},
      {{"make", "--name", std::string(100, 'n'), source, out}, 2, "error: the name must be 1 to 99"},
      {{"make", "--name", "Say \"hi\"", source, out}, 2, "error: the name must be 1 to 99"},
      {{"make", source, out}, 2, "error: --name NAME is required\n"},
      {{"make", "--name", "X", source}, 2, "error: expected SOURCE and OUT.bot\n"},
      {{"make", "--name", "X", broken, out}, 1, broken + ":1:7: error: nowhere: Unknown token\n"},
      {{"make", "--name", "X", TempPath(kTempPrefix, "missing.txt"), out}, 2, "error: cannot read "},
      {{"make", "--name", "X", testing::TempDir(), out},
       2,
       "error: cannot read " + testing::TempDir() + ": Is a directory\n"},
      {{"make", "--name", "X", "/dev/zero", out},
       1,
       "error: /dev/zero is too large for a robot source (more than 16777216 bytes)\n"},
      {{"make", "--name", "Line\nBreak", source, out},
       2,
       "error: the name 'Line\\x0aBreak' holds a control character; a robot's name cannot\n"},
      {{"make", "--name", "\x1b[31mRed", source, out}, 2, "error: the name '\\x1b[31mRed' holds a control"},
      {{"make", "--name", "Del\x7f", source, out}, 2, "error: the name 'Del\\x7f' holds a control"},
  };
  // These cases vary the name and the positional arguments, so each gives its whole argument list.
  for (const auto& c : kOthers) {
    std::ofstream(out, std::ios::binary) << old;
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(ReadFile(out), old);
  }
  // After every refusal no backup exists, so a refused make never moves the old file aside.
  EXPECT_FALSE(Exists(out.substr(0, out.size() - 4) + ".bak"));
}

TEST(MakeCli, IconsInOrderWithTheirRoles) {
  const std::string source = WriteTemp("icons.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "icons.bot");
  BmpForm topDown32;
  topDown32.height = -32;
  topDown32.bits = 32;
  BmpForm masked32;
  masked32.bits = 32;
  masked32.compression = 3;
  masked32.withMasks = true;
  BmpForm v5;
  v5.headerSize = 124;
  const std::string a = WriteTemp("a.bmp", Bmp(BmpForm()));
  const std::string b = WriteTemp("b.bmp", Bmp(topDown32));
  const std::string c = WriteTemp("c.bmp", Bmp(masked32));
  const std::string d = WriteTemp("d.bmp", Bmp(v5));
  // A role is given by number or by name, and names match without regard to case: "shields down"
  // becomes 1 and "Robot Hit" becomes 4.
  CliRun run = RunCli({"make", "--name", "Painted", "--icon", "shields down=" + a, "--icon", "6=" + b,
                       "--icon", "Robot Hit=" + c, "--icon", "0=" + d, source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  RecordingSink sink;
  Robot robot;
  ASSERT_TRUE(robot.Load(out.c_str()));
  // Icons are kept in the order given, and each one's flags hold its role.
  ASSERT_EQ(robot.GetNumIcons(), 4);
  EXPECT_EQ(robot.GetIconFlags(0), 1u);
  EXPECT_EQ(robot.GetIconFlags(1), 6u);
  EXPECT_EQ(robot.GetIconFlags(2), 4u);
  EXPECT_EQ(robot.GetIconFlags(3), 0u);
  // Bottom-up 24-bit, top-down 32-bit, 32-bit with standard masks and a 124-byte header all decode
  // to the same picture.
  for (Word i = 0; i < 4; ++i) ExpectTestPicture(robot.GetIcon(i));
  // A negative argument looks an icon up by role: -6 and -4 give the icons whose flags are 6 and
  // 4, and -2, a role no icon carries, gives icon 0.
  EXPECT_EQ(robot.GetIcon(-6), robot.GetIcon(1));
  EXPECT_EQ(robot.GetIcon(-4), robot.GetIcon(2));
  EXPECT_EQ(robot.GetIcon(-2), robot.GetIcon(0));
  EXPECT_EQ(std::string(robot.GetIconDate()).size(), 31u);

  // A role given twice goes to the later icon.
  run = RunCli({"make", "--name", "Twice", "--icon", "6=" + a, "--icon", "Death=" + b, source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Robot twice;
  ASSERT_TRUE(twice.Load(out.c_str()));
  EXPECT_EQ(twice.GetIconFlags(0), 0u);
  EXPECT_EQ(twice.GetIconFlags(1), 6u);
}

TEST(MakeCli, OtherPictureFormsAreRefused) {
  const std::string source = WriteTemp("pic.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "pic.bot");
  BmpForm small;
  small.width = small.height = 16;
  BmpForm wide;
  wide.width = 33;
  BmpForm eightBit;
  eightBit.bits = 8;
  BmpForm rle;
  rle.compression = 1;
  BmpForm oddMasks;
  oddMasks.bits = 32;
  oddMasks.compression = 3;
  oddMasks.withMasks = true;
  // Red and blue masks are swapped; a 32-bit picture with the standard masks is accepted above, so
  // only these differing masks are refused.
  oddMasks.masks[0] = 0x000000FFu;
  oddMasks.masks[2] = 0x00FF0000u;
  BmpForm cut;
  cut.cut = 100;
  BmpForm os2;
  // A 12-byte header size marks the old header form.
  os2.headerSize = 12;
  const struct {
    std::string bytes;
    std::string message;  // after "error: PATH: "
  } kCases[] = {
      {"P6 32 32 255\n", "not a Windows BMP picture"},
      {Bmp(small), "the picture is 16 x 16 pixels; an icon is 32 x 32"},
      {Bmp(wide), "the picture is 33 x 32 pixels; an icon is 32 x 32"},
      {Bmp(eightBit), "8 bits per pixel; only 24-bit and 32-bit pictures are accepted"},
      {Bmp(rle), "a compressed or colour-masked picture; only uncompressed pictures are accepted"},
      {Bmp(oddMasks), "a compressed or colour-masked picture; only uncompressed pictures are accepted"},
      {Bmp(cut), "the picture is cut short"},
      {Bmp(os2), "an old-style (OS/2) BMP header; save it as a Windows BMP"},
  };
  for (const auto& c : kCases) {
    const std::string bmp = WriteTemp("bad.bmp", c.bytes);
    CliRun run = RunCli({"make", "--name", "Pic", "--icon", "1=" + bmp, source, out});
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_EQ(run.err, "error: " + bmp + ": " + c.message + "\n");
    // out did not exist before, and a refused picture leaves it missing.
    EXPECT_FALSE(Exists(out));
  }
}

TEST(MakeCli, ReplacingKeepsTheOldFileAsBackup) {
  const std::string source = WriteTemp("again.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "again.bot");
  ASSERT_EQ(RunCli({"make", "--name", "First", source, out}).exitCode, 0);
  const std::string first = ReadFile(out);
  CliRun run = RunCli({"make", "--name", "Second", source, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The previous file is kept as .bak, ".bot" replaced by ".bak".
  const std::string backup = out.substr(0, out.size() - 4) + ".bak";
  EXPECT_EQ(ReadFile(backup), first);
  // The file holds the name in double quotes, which is why a name with a double quote is refused.
  EXPECT_NE(ReadFile(out).find("\"Second\""), std::string::npos);
  // Removed so that later runs of this test again start without a backup.
  std::remove(backup.c_str());
}

TEST(InfoCli, DescribesARobotFile) {
  CliRun run = RunCli({"info", TestData("documents/fred.bot")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each field is printed as stored; "0" is printed for a date that was never set.
  EXPECT_EQ(run.out,
            "Name: Fred\n"
            "Source date: 0\n"
            "Code date: Mon, 14 Dec 2026 16:15:00 +0100\n"
            "Hardware date: 0\n"
            "Icon date: 0\n"
            "Sound date: 0\n"
            "Rule version: 1000\n"
            "Hardware: BULLETS ENERGY120 SHIELD50 DAMAGE120 CPU30 TURRET0\n"
            "Price: 9 points\n"
            "Valid: yes\n"
            "Source: 4 bytes\n"
            "Code: none\n"
            "Icons: 1\n"
            "Icon 0: Shields Down\n"
            "Sounds: 0\n");
}

TEST(InfoCli, OldRulesAndBrokenHardware) {
  CliRun run = RunCli({"info", TestData("documents/version1_header.bot")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A file with an older rule version is judged by that version's rules and found valid.
  EXPECT_NE(run.out.find("Rule version: 450\n"
                         "Hardware: BULLETS XBULLETS RBULLETS ENERGY100 SHIELD0 DAMAGE30 CPU15 TURRET0\n"
                         "Price: 8 points\n"
                         "Valid: yes\n"),
            std::string::npos)
      << run.out;
  // A hand-written file whose HARDWARE block breaks two version 1000 rules; info still exits 0 and
  // reports the file invalid instead of refusing it.
  const std::string bad = WriteTemp("bad-hw.bot",
                                    "GTRX2 \"Bad\" 2 0 2\n\"0\" \"0\" \"0\" \"0\" \"0\"\n"
                                    "HARDWARE 1000 HELLBORES ENERGY100 END_HARDWARE\nEND_ROBOT\n");
  run = RunCli({"info", bad});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(
      run.out.find("Valid: no: energy 100 is not allowed under version 1000 (40, 80, 120 or 160); HELLBORES "
                   "is not allowed under version 1000\nSource: none\nCode: none\nIcons: 0\nSounds: 2\n"),
      std::string::npos)
      << run.out;
}

TEST(InfoCli, HardwareWordsGoBackIntoMake) {
  CliRun run = RunCli({"info", TestData("documents/fred.bot")});
  // 10 is the length of "Hardware: ", so the words run from there to the end of that line.
  const std::size_t at = run.out.find("Hardware: ") + 10;
  const std::string words = run.out.substr(at, run.out.find('\n', at) - at);
  const std::string source = WriteTemp("words.txt", kSource);
  const std::string out = TempPath(kTempPrefix, "words.bot");
  // info's hardware words fed back into make must give the very same hardware, so the two commands
  // spell the words alike.
  ASSERT_EQ(RunCli({"make", "--name", "W", "--hardware", words, source, out}).exitCode, 0);
  RecordingSink sink;
  Robot made, fred;
  ASSERT_TRUE(made.Load(out.c_str()));
  ASSERT_TRUE(fred.Load(TestData("documents/fred.bot").c_str()));
  EXPECT_EQ(made.GetHardware(), fred.GetHardware());
}

// The exit status tells the cases apart: 2 when the file cannot be opened, 1 when it is read but
// is not a valid robot file.
TEST(InfoCli, UnreadableAndMalformedFiles) {
  const std::string missing = TempPath(kTempPrefix, "missing.bot");
  // A file that cannot be read exits 2, one that is not a robot file 1. The
  // game's "Error:" is not repeated after the tool's "error:", and the reader
  // names the line it reached.
  const struct {
    std::string path;
    int exitCode;
    std::string err;
  } kCases[] = {
      {missing, 2, "error: Error opening robot file " + missing + ": No such file or directory\n"},
      {testing::TempDir(), 2, "error: Error opening robot file " + testing::TempDir() + ": Is a directory\n"},
      {TestData("documents/truncated_in_icon.bot"), 1,
       "error: Corrupted file " + TestData("documents/truncated_in_icon.bot") + " (line 2)\n"},
      {TestData("documents/huge_bytecode_count.bot"), 1,
       "error: Corrupted file " + TestData("documents/huge_bytecode_count.bot") + " (line 3)\n"},
      {TestData("documents/../language/spinner.txt"), 1,
       "error: File " + TestData("documents/../language/spinner.txt") + " is not a Gantrex II robot\n"},
  };
  for (const auto& c : kCases) {
    CliRun run = RunCli({"info", c.path});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.path;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // Without a file info exits 2 and adds the usage line after the error.
  CliRun run = RunCli({"info"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "error: no ROBOT.bot given\nUsage: gantrex-cli info ROBOT.bot\n");
}

}  // namespace

namespace {

// compile takes a robot file too and compiles the source it holds.
TEST(CompileCli, RobotFileSource) {
  // compile also takes a robot file and compiles the source text stored in it, with the same words
  // and counts as compiling that text directly.
  const std::string source = WriteTemp("compiled.txt", kSource);
  const std::string bot = TempPath(kTempPrefix, "compiled.bot");
  ASSERT_EQ(RunCli({"make", "--name", "C", source, bot}).exitCode, 0);
  CliRun fromText = RunCli({"compile", source});
  CliRun fromBot = RunCli({"compile", bot});
  ASSERT_EQ(fromBot.exitCode, 0) << fromBot.err;
  EXPECT_EQ(fromBot.out, fromText.out);
  EXPECT_EQ(fromBot.err, "");
  CliRun count = RunCli({"compile", "--count", bot});
  EXPECT_EQ(count.out, RunCli({"compile", "--count", source}).out);

  const std::string missing = TempPath(kTempPrefix, "missing.bot");
  const struct {
    std::string path;
    int exitCode;
    std::string err;
  } kCases[] = {
      {missing, 2, "error: Error opening robot file " + missing + ": No such file or directory\n"},
      {TestData("documents/truncated_in_icon.bot"), 1,
       "error: Corrupted file " + TestData("documents/truncated_in_icon.bot") + " (line 2)\n"},
      {TestData("documents/two_icons_three_blocks.bot"), 1,
       "error: the robot file " + TestData("documents/two_icons_three_blocks.bot") +
           " holds no source text\n"},
  };
  for (const auto& c : kCases) {
    CliRun run = RunCli({"compile", c.path});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.path;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
