// gantrex-cli info ROBOT.bot: what a robot file holds.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"

namespace {

const char kHelp[] =
    "Reads the robot file ROBOT.bot and describes it on standard output, one\n"
    "\"Key: value\" line each:\n"
    "\n"
    "  Name: NAME\n"
    "  Source date: DATE          the five modification dates as stored (\"0\":\n"
    "  Code date: DATE            never set)\n"
    "  Hardware date: DATE\n"
    "  Icon date: DATE\n"
    "  Sound date: DATE\n"
    "  Rule version: 1000         the rules the hardware is priced and checked by\n"
    "  Hardware: WORDS            the hardware block's words, as --hardware of\n"
    "                             `make` takes them (flags, armour, numbers)\n"
    "  Price: N points            (\"1 point\" for one)\n"
    "  Valid: yes                 or \"Valid: no: REASON; REASON...\"\n"
    "  Source: N bytes            or \"Source: none\"\n"
    "  Code: N words              or \"Code: none\"\n"
    "  Icons: N\n"
    "  Icon I: ROLE               one line per icon, in order; ROLE is Normal,\n"
    "                             Shields Down, Shields Up, Shields Hit, Robot Hit,\n"
    "                             Collision, Death, Role 7 or Empty\n"
    "  Sounds: N\n"
    "\n"
    "Control bytes in the name and the dates are shown as \\xHH.\n"
    "\n"
    "A file that is not a well-formed robot file gives the robot file reader's\n"
    "message on standard error (error: TEXT, with the line the reader reached)\n"
    "and exit status 1. A file that cannot be read (missing, a folder, no\n"
    "permission), a failed write to standard output or a wrong command line\n"
    "gives exit status 2.\n"
    "\n"
    "Example:\n"
    "  gantrex-cli info robots/castor.bot\n";

const char kSynopsis[] = "info ROBOT.bot";

// Flags 0..8 index the table directly; any larger value falls back to "Empty", so flags 12 print
// Empty.
const char* RoleName(UWord flags) {
  static const char* const kNames[] = {"Normal",    "Shields Down", "Shields Up", "Shields Hit", "Robot Hit",
                                       "Collision", "Death",        "Role 7",     "Empty"};
  // The bound check keeps the index inside the nine names.
  return flags <= 8 ? kNames[flags] : "Empty";
}

// The hardware block's words on one line, without its version number.
std::string HardwareWords(const HARDWARE& hw) {
  // Reuses the file format of WriteHardware by writing to a temporary file and reading it back;
  // when no temporary file can be made the Hardware line is empty.
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return std::string();
  WriteHardware(f, hw);
  std::rewind(f);
  std::string words, word;
  // The first whitespace-separated word is dropped; later words are joined by single spaces, so
  // the line breaks of the written block become spaces.
  bool first = true;  // the version number opens the block
  int c;
  while (true) {
    c = std::fgetc(f);
    // EOF takes the whitespace branch, so the last word is added before the loop breaks.
    if (c == EOF || std::isspace(c)) {
      if (!word.empty()) {
        if (!first) words += (words.empty() ? "" : " ") + word;
        first = false;
        word.clear();
      }
      if (c == EOF) break;
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  std::fclose(f);
  return words;
}

int RunInfo(const std::vector<std::string>& args) {
  CommandLine commandLine("info", kSynopsis, kHelp);
  std::vector<std::string> files;
  commandLine.Operands(files);
  if (int status = kExitOk; !commandLine.Parse(args, status)) return status;
  // Both operand checks run after Parse, so a wrong option is reported before a wrong number of
  // files.
  if (files.size() > 1) return commandLine.Usage("only one ROBOT.bot at a time");
  if (files.empty()) return commandLine.Usage("no ROBOT.bot given");
  const std::string& path = files[0];

  TerminalSink sink;
  Robot robot;
  // Asked before Load so a failed Load can be sorted: a file that opens but does not load is
  // refused (status 1), one that cannot be opened is unreadable (status 2).
  const bool opens = CanOpen(path);
  if (!robot.Load(path.c_str())) return opens ? kExitFailure : kExitUnreadable;

  const HARDWARE hw = robot.GetHardware();
  std::string out;
  // Every line goes into one buffer written by a single fputs at the end, so a robot that fails to
  // load prints nothing on standard output.
  auto line = [&out](const std::string& key, const std::string& value) { out += key + ": " + value + "\n"; };
  line("Name", VisibleText(robot.GetRobotName()));
  line("Source date", VisibleText(robot.GetSourceDate()));
  line("Code date", VisibleText(robot.GetCodeDate()));
  line("Hardware date", VisibleText(robot.GetHardwareDate()));
  line("Icon date", VisibleText(robot.GetIconDate()));
  line("Sound date", VisibleText(robot.GetSoundDate()));
  line("Rule version", std::to_string(hw.version));
  line("Hardware", HardwareWords(hw));
  const UWord price = HardwareCost(hw, 0);
  // The singular is used only for exactly 1: "0 points", "1 point", "12 points".
  line("Price", std::to_string(price) + (price == 1 ? " point" : " points"));
  std::string reasons;
  // Reasons are joined by "; ", so two give "Valid: no: A; B".
  for (const std::string& r : HardwareViolations(hw, 0)) reasons += (reasons.empty() ? "" : "; ") + r;
  line("Valid", reasons.empty() ? "yes" : "no: " + reasons);
  // A null pointer prints "none"; otherwise the source length is counted in bytes and the code
  // length in words.
  line("Source", robot.GetSource() == nullptr ? "none" : std::to_string(robot.GetSourceLength()) + " bytes");
  line("Code", robot.GetBytecode() == nullptr ? "none" : std::to_string(robot.GetCodeLength()) + " words");
  line("Icons", std::to_string(robot.GetNumIcons()));
  // One line per icon, numbered from 0, in the order the file holds them.
  for (Word i = 0; i < robot.GetNumIcons(); ++i)
    line("Icon " + std::to_string(i), RoleName(robot.GetIconFlags(i)));
  line("Sounds", std::to_string(robot.GetNumSounds()));
  std::fputs(out.c_str(), stdout);
  // A write to standard output that failed turns into the unreadable status.
  return StdoutWritten("the robot's description") ? kExitOk : kExitUnreadable;
}

// Registers `info` with its synopsis, summary and entry point; the last number is passed to the
// registry unchanged.
const CommandRegistrar kRegistrar({"info", kSynopsis,
                                   "describe a robot file: name, dates, hardware, price, code, icons",
                                   RunInfo, 30});

}  // namespace
