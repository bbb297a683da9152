// gantrex-cli make --name NAME [--hardware "WORDS"] [--icon ROLE=FILE.bmp ...]
// SOURCE OUT.bot: compiles a robot source and writes a new robot file.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/lint.h"

namespace {

// Implements the make command, which turns a robot source file into a saved robot file. RunMake
// reads the command line and turns each --icon into an IconOption through ParseRole. It then
// checks the name and builds the HARDWARE through ParseHardware, or takes the default when
// --hardware is absent. Next it reads, compiles and lints the source, decodes each icon with
// ReadBmp, stamps the dates and saves. Command-line mistakes return through line.Usage, content
// refusals return 1 through Refuse or directly, and read failures use ExitStatusOf. Name and
// hardware are checked before any file is read, and pictures only after the source has compiled.
const char kHelp[] =
    "Compiles SOURCE, a robot's program text, and writes the robot file OUT.bot:\n"
    "the robot NAME with the compiled program, its source text, its hardware\n"
    "and its icons, ready to be opened by the game or entered in a tournament.\n"
    "This is how robot sources kept in an editor and in version control become\n"
    "robots.\n"
    "\n"
    "Options:\n"
    "  --name NAME          the robot's name: 1 to 99 characters, no double\n"
    "                       quote and no control character (required).\n"
    "  --hardware \"WORDS\"   the robot's hardware as the words of a version 1000\n"
    "                       hardware block, in any case, for example\n"
    "                         \"BULLETS MISSILES ENERGY120 SHIELD50 DAMAGE120 CPU30\"\n"
    "                       Flags: BULLETS FLAMETHROWER GLUEBALL LASERS MINES\n"
    "                       MISSILES GRENADES FEEDBACK_GUN PAINTBALL REFLECTORS\n"
    "                       TACNUKES SCANNERS NONEGENERGY, an armour (REACTIVE_ARMOR\n"
    "                       IMPACT_ARMOR THERMAL_ARMOR PHOTOCELL_ARMOR\n"
    "                       CAMOFLAGE_ARMOR FLAK_ARMOR LIQUID_ARMOR), and the\n"
    "                       numbers ENERGYn SHIELDn DAMAGEn CPUn TURRETn. A number\n"
    "                       not given keeps its value of a robot without hardware\n"
    "                       (ENERGY40 SHIELD0 DAMAGE30 CPU15 TURRET0).\n"
    "                       The hardware must obey the version 1000 rules: energy\n"
    "                       40, 80, 120 or 160; shield 0, 25 or 50; damage 30, 60,\n"
    "                       90, 120 or 150; cpu 15, 30 or 45.\n"
    "                       Without --hardware the robot gets the default hardware\n"
    "                       of a new robot: BULLETS ENERGY120 SHIELD50 DAMAGE120 CPU30.\n"
    "  --icon ROLE=FILE     adds the picture in FILE as the robot's next icon, with\n"
    "                       the role ROLE: a number 0 to 7 or a role name of the\n"
    "                       icon factory (case does not matter):\n"
    "                         0 Normal (no role)   1 Shields Down   2 Shields Up\n"
    "                         3 Shields Hit        4 Robot Hit      5 Collision\n"
    "                         6 Death              7 (unnamed role)\n"
    "                       Repeat it for more icons; they are numbered in the\n"
    "                       order given, and a role given twice goes to the later\n"
    "                       icon. FILE is a Windows BMP picture of 32 x 32 pixels,\n"
    "                       uncompressed, 24 or 32 bits per pixel (the alpha\n"
    "                       channel of a 32-bit picture is ignored). Without\n"
    "                       --icon the robot has no icons, as a new robot in the\n"
    "                       game, and the arena shows its default picture.\n"
    "\n"
    "The source, code and hardware dates are set to the current time, and the\n"
    "icon date too when icons are given. When OUT.bot already exists it is\n"
    "replaced only once the new file is complete, and the old one is kept under\n"
    "the backup name (OUT.bak), as the game does when it saves a robot.\n"
    "\n"
    "A source that compiles may still draw lint warnings, written to standard\n"
    "error as FILE:LINE:COLUMN: warning: TEXT as `compile` writes them; the\n"
    "robot file is written all the same.\n"
    "\n"
    "Messages and exit status:\n"
    "  0  the robot file was written.\n"
    "  1  a file was refused and nothing was written: the source does not\n"
    "     compile (FILE:LINE:COLUMN: error: TEXT), the hardware breaks the rules\n"
    "     (error: hardware does not obey the version 1000 rules: REASONS), a\n"
    "     file is not a picture of the accepted form, a source is larger than\n"
    "     16777216 bytes (16 MiB) or a picture larger than 1048576 bytes (both\n"
    "     refused before they are read), or the robot file cannot be written\n"
    "     (error: TEXT with the system's reason, as the game reports it).\n"
    "  2  a file cannot be read (missing, a folder, no permission), or the\n"
    "     command line is wrong: a missing or unknown option, an unknown\n"
    "     hardware word, two armours or one number given twice in --hardware,\n"
    "     a name the robot file cannot hold (a double quote or a control\n"
    "     character), a bad --icon.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli make --name Spinner spinner.txt spinner.bot\n"
    "  gantrex-cli make --name \"Mine Layer\" --hardware \"MINES ENERGY160 CPU45\" \\\n"
    "      --icon \"Shields Down=layer.bmp\" --icon 6=layer-dead.bmp layer.txt layer.bot\n";

const char kSynopsis[] = "make --name NAME [--hardware \"WORDS\"] [--icon ROLE=FILE.bmp ...] SOURCE OUT.bot";

// Writes the problem as one error line on standard error and returns kExitFailure (1), the status
// for a refused file rather than a wrong command line.
int Refuse(const std::string& problem) {
  std::fputs(ErrorLine(problem).c_str(), stderr);
  return kExitFailure;
}

// The largest picture file --icon reads; a 32 x 32 BMP takes about 4 KB.
constexpr std::size_t kMaxPictureBytes = 1024 * 1024;

// Reads the words of a version 1000 hardware block with the robot file's own
// reader, so that exactly the words a robot file may hold are accepted.
bool ParseHardware(const std::string& words, HARDWARE& hw, std::string& error) {
  // Splits the words on any run of whitespace, so "  MINES\tCPU45 " gives the two entries MINES
  // and CPU45, and an all-blank string gives none.
  std::vector<std::string> list;
  std::size_t at = 0;
  while (at < words.size()) {
    while (at < words.size() && std::isspace(static_cast<unsigned char>(words[at]))) ++at;
    std::size_t end = at;
    while (end < words.size() && !std::isspace(static_cast<unsigned char>(words[end]))) ++end;
    if (end > at) list.push_back(words.substr(at, end - at));
    at = end;
  }
  // The words are those of the robot file, which the reader takes in upper
  // case; the language ignores case, and so does this option.
  for (std::string& w : list)
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A robot wears one armour and has one of each number: a second one would
  // silently replace the first.
  const char* const kOnce[] = {"ENERGY", "SHIELD", "DAMAGE", "CPU", "TURRET"};
  // Compares each word with every earlier word, which is quadratic but cheap for a handful of
  // words. The kind lambda classes a word ending in _ARMOR as "armour", and a word that is ENERGY,
  // SHIELD, DAMAGE, CPU or TURRET followed by a digit as that prefix. Anything else gets an empty
  // kind and is never a duplicate. For example "ENERGY40 ENERGY80" yields "ENERGY" for both and is
  // refused, while "ENERGYX" gets no kind and is left for the reader below to reject.
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      auto kind = [&kOnce](const std::string& w) -> std::string {
        if (w.size() > 6 && w.compare(w.size() - 6, 6, "_ARMOR") == 0) return "armour";
        for (const char* k : kOnce) {
          const std::size_t n = std::strlen(k);
          if (w.size() > n && w.compare(0, n, k) == 0 && std::isdigit(static_cast<unsigned char>(w[n])))
            return k;
        }
        return std::string();
      };
      const std::string a = kind(list[j]);
      if (a.empty() || a != kind(list[i])) continue;
      error = "--hardware: '" + list[j] + "' and '" + list[i] + "': " +
              (a == "armour" ? std::string("a robot wears one armour at most")
                             : "a robot has one " + a + " number");
      return false;
    }
  }
  // Builds the block one word at a time and rereads the growing block after each word. For "MINES
  // CPU45" the trials are "1000 MINES END_HARDWARE" and then "1000 MINES CPU45 END_HARDWARE". The
  // first word the reader refuses is named in the error, and hw ends up as read from the full
  // block.
  std::string block = "1000";
  for (const std::string& w : list) {
    // The block's reader would stop at its end word and ignore the rest.
    bool ok = w != "END_HARDWARE";
    if (ok) {
      const std::string trial = block + " " + w + " END_HARDWARE";
      // The reader takes a FILE, so each trial block is written to a temporary file and read back
      // from its start; the file is closed before the next word.
      std::FILE* f = std::tmpfile();
      if (f == nullptr) {
        error = std::string("cannot read the hardware words: ") + std::strerror(errno);
        return false;
      }
      std::fputs(trial.c_str(), f);
      std::rewind(f);
      ok = ReadHardware(f, hw);
      std::fclose(f);
    }
    if (!ok) {
      error = "--hardware: '" + w + "' is not a hardware word";
      // For a word that starts with ENERGY, SHIELD, DAMAGE or CPU followed by a digit, the message
      // is replaced with one about the number's size. A TURRET word keeps the generic message.
      for (const char* numeric : {"ENERGY", "SHIELD", "DAMAGE", "CPU"}) {
        const std::size_t n = std::strlen(numeric);
        if (w.compare(0, n, numeric) == 0 && w.size() > n && std::isdigit(static_cast<unsigned char>(w[n])))
          error = "--hardware: '" + w + "': the number is above " + std::to_string(kMaxHardwareNumber);
      }
      return false;
    }
    block += " " + w;
  }
  // With no words ReadHardware was never called, so hw is set here to the zeroed hardware marked
  // as version 1000.
  if (list.empty()) {
    ZeroHardware(hw);
    hw.version = 1000;
  }
  return true;
}

const char* const kRoleNames[] = {"Normal",    "Shields Down", "Shields Up", "Shields Hit",
                                  "Robot Hit", "Collision",    "Death"};

// Case-insensitive comparison of equal-length texts, so "shields DOWN" matches "Shields Down";
// differing lengths fail at once.
bool SameText(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Accepts a single digit 0 to 7, or one of the seven names for roles 0 to 6. Role 7 has no name
// and is reachable only as "7". A multi-digit text such as "07" fails because only one-character
// digits are taken.
bool ParseRole(const std::string& text, int& role) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') {
    role = text[0] - '0';
    return true;
  }
  for (int i = 0; i < 7; ++i) {
    if (SameText(text, kRoleNames[i])) {
      role = i;
      return true;
    }
  }
  return false;
}

// Reads four bytes at at as a little-endian unsigned value. The caller must ensure at + 3 lies
// inside b.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Little-endian two-byte read, with the same bounds rule as U32.
unsigned U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
         static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// A Windows BMP of 32 x 32 pixels, uncompressed, 24 or 32 bits per pixel
// (32-bit pictures may also describe their channels with the standard masks),
// rows bottom-up or top-down. pixels: 32 rows top row first, red, green, blue.
// status: the exit status of a failure (2 a file that cannot be read).
bool ReadBmp(const std::string& path, std::vector<unsigned char>& pixels, std::string& error, int& status) {
  // On success pixels holds 32 rows of 32 red, green, blue triples, top row first.
  std::string b;
  const ReadResult read = ReadInputFile(path, kMaxPictureBytes, "a picture", b, error);
  // A successful read sets the status to 1 up front, so every later refusal of the picture's
  // content exits 1; a read failure keeps the status ExitStatusOf gives it.
  status = read == ReadResult::kRead ? kExitFailure : ExitStatusOf(read);
  if (read != ReadResult::kRead) return false;
  const std::string what = path + ": ";
  // The 54-byte minimum covers every fixed header field read below, the last of which is the
  // compression word at offsets 30 to 33.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    error = what + "not a Windows BMP picture";
    return false;
  }
  const std::uint32_t offset = U32(b, 10);
  const std::uint32_t headerSize = U32(b, 14);
  if (headerSize < 40) {
    error = what + "an old-style (OS/2) BMP header; save it as a Windows BMP";
    return false;
  }
  // Width and height are taken as signed values: a negative height marks top-down rows, so both 32
  // and -32 pass as a height.
  const std::int32_t width = static_cast<std::int32_t>(U32(b, 18));
  const std::int32_t height = static_cast<std::int32_t>(U32(b, 22));
  const unsigned bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  if (width != kIconSize || (height != kIconSize && height != -kIconSize)) {
    error = what + "the picture is " + std::to_string(width) + " x " +
            std::to_string(height < 0 ? -static_cast<std::int64_t>(height) : height) +
            " pixels; an icon is 32 x 32";
    return false;
  }
  if (bits != 24 && bits != 32) {
    error = what + std::to_string(bits) + " bits per pixel; only 24-bit and 32-bit pictures are accepted";
    return false;
  }
  bool standardMasks = false;
  // Compression 3 with 32 bits is accepted only when the red, green and blue masks stored after
  // the 40-byte header are 0x00FF0000, 0x0000FF00 and 0x000000FF. That is the same byte order as
  // uncompressed pixels. The size check keeps the mask reads, up to offset 65, inside the file.
  if (compression == 3 && bits == 32 && b.size() >= 66)
    standardMasks = U32(b, 54) == 0x00FF0000u && U32(b, 58) == 0x0000FF00u && U32(b, 62) == 0x000000FFu;
  if (compression != 0 && !standardMasks) {
    error = what + "a compressed or colour-masked picture; only uncompressed pictures are accepted";
    return false;
  }
  const std::size_t bytesPerPixel = bits / 8;
  // A row is 96 bytes at 24 bits or 128 at 32 bits, so BMP row padding to 4 bytes adds nothing.
  const std::size_t stride = kIconSize * bytesPerPixel;  // a multiple of 4 already
  // Tested as a remainder rather than offset + size so the sum cannot overflow. For a bottom-up
  // 24-bit picture with offset 54, the file needs at least 54 + 3072 bytes.
  if (offset > b.size() || b.size() - offset < stride * kIconSize) {
    error = what + "the picture is cut short";
    return false;
  }
  pixels.assign(kIconBytes, 0);
  for (int y = 0; y < kIconSize; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const std::size_t row =
        height > 0 ? static_cast<std::size_t>(kIconSize - 1 - y) : static_cast<std::size_t>(y);
    for (int x = 0; x < kIconSize; ++x) {
      const std::size_t src = offset + row * stride + static_cast<std::size_t>(x) * bytesPerPixel;
      unsigned char* dst =
          &pixels[(static_cast<std::size_t>(y) * kIconSize + static_cast<std::size_t>(x)) * 3];
      // BMP pixels are stored blue, green, red (then alpha at 32 bits, which is skipped), so the
      // bytes are swapped into red, green, blue order.
      dst[0] = static_cast<unsigned char>(b[src + 2]);
      dst[1] = static_cast<unsigned char>(b[src + 1]);
      dst[2] = static_cast<unsigned char>(b[src]);
    }
  }
  return true;
}

// One parsed --icon: its role is 0 to 7 and its path is not empty.
struct IconOption {
  int role;
  std::string path;
};

int RunMake(const std::vector<std::string>& args) {
  CommandLine line("make", kSynopsis, kHelp);
  std::string name, hardwareWords;
  std::vector<std::string> iconOptions, files;
  line.Text("--name", name, "--name needs a NAME");
  line.Text("--hardware", hardwareWords, "--hardware needs its WORDS");
  line.Texts("--icon", iconOptions, "--icon needs ROLE=FILE");
  line.Operands(files);
  // The status starts at kExitOk and is set by Parse whenever it stops the command, for example
  // after printing help or a usage error.
  if (int status = kExitOk; !line.Parse(args, status)) return status;
  const bool haveHardware = line.Given("--hardware");
  std::vector<IconOption> icons;
  for (const std::string& roleFile : iconOptions) {
    const std::size_t eq = roleFile.find('=');
    IconOption icon;
    // Refuses a missing '=' or an empty FILE. An empty ROLE, as in "=a.bmp", passes here and is
    // refused by ParseRole.
    if (eq == std::string::npos || eq + 1 >= roleFile.size())
      return line.Usage("--icon '" + roleFile + "': expected ROLE=FILE, such as 1=shields-down.bmp");
    if (!ParseRole(roleFile.substr(0, eq), icon.role))
      return line.Usage("--icon '" + roleFile +
                        "': the role is a number 0 to 7 or a role name such as \"Shields Down\"");
    icon.path = roleFile.substr(eq + 1);
    icons.push_back(icon);
  }
  if (!line.Given("--name")) return line.Usage("--name NAME is required");
  if (files.size() != 2) return line.Usage("expected SOURCE and OUT.bot");
  const std::string sourcePath = files[0];
  const std::string outPath = files[1];

  TerminalSink sink;
  Robot robot;
  // A control character would break the one-line output of every tool
  // that shows the name, or reach a terminal as an escape sequence.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f)
      return line.Usage("the name '" + name + "' holds a control character; a robot's name cannot");
  if (!robot.SetRobotName(name.c_str()))
    return line.Usage("the name must be 1 to 99 characters without a double quote");

  HARDWARE hw;
  if (haveHardware) {
    std::string error;
    if (!ParseHardware(hardwareWords, hw, error)) return line.Usage(error);
    // Each violation is one reason; all of them are joined with "; " into a single refusal. This
    // is exit 1, because the words were well formed but the hardware breaks the rules.
    std::vector<std::string> reasons = HardwareViolations(hw, 0);
    if (!reasons.empty()) {
      std::string all;
      for (const std::string& r : reasons) all += (all.empty() ? "" : "; ") + r;
      return Refuse("hardware does not obey the version 1000 rules: " + all);
    }
  } else {
    DefaultHardware(hw);
  }
  robot.SetHardware(hw);

  std::string source, error;
  const ReadResult read = ReadInputFile(sourcePath, kMaxSourceBytes, "a robot source", source, error);
  if (read != ReadResult::kRead) {
    std::fputs(ErrorLine(error).c_str(), stderr);
    return ExitStatusOf(read);
  }
  sink.SetSource(sourcePath, source);
  // The robot keeps its source as text up to a NUL character.
  const std::size_t nul = source.find('\0');
  if (nul != std::string::npos) {
    const LineColumn at = LineColumnOf(source, static_cast<unsigned long>(nul));
    std::fprintf(stderr, "%s:%lu:%lu: error: a NUL character cannot stand in robot source text\n",
                 VisibleText(sourcePath).c_str(), at.line, at.column);
    return kExitFailure;
  }
  robot.SetSource(source.c_str());
  // A failed compile returns 1 with no further message here, and the icons and output file are
  // never touched.
  if (!robot.Compile()) return kExitFailure;
  // Lint warnings as `compile` writes them; they never stop the robot.
  for (const LintWarning& w : LintRobot(source.c_str()))
    std::fprintf(stderr, "%s:%d:%d: warning: %s\n", VisibleText(sourcePath).c_str(),
                 static_cast<int>(w.at.line), static_cast<int>(w.at.column), VisibleText(w.text).c_str());

  // Icons are added in option order, so their numbers follow the command line. A bad picture stops
  // the command before anything is saved, with the status ReadBmp chose.
  for (const IconOption& icon : icons) {
    std::vector<unsigned char> pixels;
    int status = kExitFailure;
    if (!ReadBmp(icon.path, pixels, error, status)) {
      std::fputs(ErrorLine(error).c_str(), stderr);
      return status;
    }
    robot.AddIcon(pixels.data(), icon.role);
  }

  // One timestamp serves every date, so the source, code, hardware and (when icons were given)
  // icon dates are identical.
  const std::string now = DateStamp(std::time(nullptr));
  robot.SetSourceDate(now.c_str());
  robot.SetCodeDate(now.c_str());
  robot.SetHardwareDate(now.c_str());
  if (!icons.empty()) robot.SetIconDate(now.c_str());
  robot.SetSaveFile(outPath.c_str());
  // Saving is left entirely to Robot::Save, and a failure to save exits 1.
  return robot.Save() ? kExitOk : kExitFailure;
}

const CommandRegistrar kRegistrar({"make", kSynopsis, "compile a robot source into a robot file", RunMake,
                                   20});

}  // namespace
