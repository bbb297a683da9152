/*
 * Keeps the recording of each game battle as it starts and uses it for File > Save Recording, File
 * > Open Recording, File > Export Animation and the window-free `gantrex --export-gif` command.
 * CaptureNewBattle copies a battle's robots and state into gLast once per battle count.
 * RecordingToSave then picks the replay being shown, or else that copy, cut at the chronon where
 * the arena stopped. Opening a recording switches to the arena station and starts the arena's
 * replay player. Exporting runs ExportAnimation over that player. RunExportGif sets up the arena
 * pictures and the message sink itself, and undoes both before it returns.
 */
#include "ui/shell/recordings.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/messages.h"
#include "core/record/player.h"
#include "core/record/recording.h"
#include "core/record/replay.h"
#include "core/tournament/tournament.h"
#include "core/view.h"
#include "ui/prompter.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/wildcards.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/animation.h"
#include "ui/stations/debugger.h"

namespace {

// fn_str gives the path in the file system's encoding, which the core's readers and writers take.
std::string ToPath(const wxString& text) { return std::string(text.fn_str()); }
// Only the final name, without its folder, in UTF-8, for titles and error boxes.
std::string NameOf(const wxString& path) { return std::string(wxFileName(path).GetFullName().utf8_str()); }

// A battle runs, or the debugger holds one.
bool BattleRuns() { return TournamentManager.GetBattleState() || Debugger.HoldsBattle(); }

// The last battle's recording, kept as it started.
struct LastBattle {
  // False until a capture succeeds, and again after ForgetLastBattle or a failed capture.
  bool have = false;
  UWord battle = 0;  // TheArena.GetBattleCount() of that battle
  // Holds the battle's full chronon limit; RecordingToSave cuts only its copy.
  Recording recording;
} gLast;
// The robot files of the last battles: a battle started again with the same
// robots writes none of them again.
RobotFileCache gRobotFiles;

// A single battle of the game runs on for 19 chronons after it is decided
// and has no chronon limit (a tournament bout has the tournament's).
constexpr UWord kNoLimit = 0xFFFFFFFEu;

// The recording to save: the one shown, else the last battle's, cut where the
// battle was stopped (a battle the player stopped ends there when replayed).
bool RecordingToSave(Recording& out) {
  if (UIArena.IsReplaying()) {
    out = UIArena.GetReplay()->GetRecording();
    return true;
  }
  // With no replay shown and no captured battle there is nothing to write.
  if (!gLast.have) return false;
  out = gLast.recording;
  // Cuts only while the arena still holds the captured battle. For example, a battle stopped at
  // chronon 250 keeps 249 chronons, unless its limit was already lower.
  if (TheArena.GetBattleCount() == gLast.battle && TheArena.GetChronon() > 0) {
    const UWord run = TheArena.GetChronon() - 1;
    if (run < out.maxChronons) out.maxChronons = run;
  }
  return true;
}

wxString SuggestedRecordingName(const Recording& recording) {
  wxString name;
  // Robot names are lowercased, and anything not a letter or digit becomes '-'. Robots "Tank One"
  // and "Rook" give "tank-one-rook.gxr".
  for (const RecordedRobot& robot : recording.robots) {
    if (!name.empty()) name += "-";
    for (char c : robot.name)
      name += (std::isalnum(static_cast<unsigned char>(c)) ? wxUniChar(std::tolower(c)) : wxUniChar('-'));
  }
  // With no robots, or none recorded, the name is "battle.gxr".
  return (name.empty() ? wxString("battle") : name) + ".gxr";
}

}  // namespace

void ForgetLastBattle() {
  gLast.have = false;
  // Taking the current battle count means CaptureNewBattle skips the battle already in the arena
  // and waits for the count to change.
  gLast.battle = TheArena.GetBattleCount();
}

void CaptureNewBattle() {
  // Runs on every chronon, so the battle-count test keeps a battle from being captured more than
  // once.
  if (UIArena.IsReplaying() || !TheArena.IsRunning() || TheArena.GetBattleCount() == gLast.battle) return;
  // The count is taken before capturing, so a failed capture is not tried again on each chronon.
  gLast.battle = TheArena.GetBattleCount();
  std::vector<std::string> files;
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    const char* file = TheArena.GetRobot(slot).GetSaveFile();
    // A robot with no save file still gets an empty entry, so the list stays in slot order.
    files.push_back(file != nullptr ? file : "");
  }
  const bool tournament = TournamentManager.IsTournamentRunning();
  std::string why;
  // Tournament bouts keep the tournament's chronon limit, while single battles get kNoLimit. On
  // failure `have` is false and the reason in `why` is dropped.
  gLast.have = CaptureBattle(tournament ? cTournament::kTimeLimit : kNoLimit, cTournament::kWindDown - 1,
                             files, gLast.recording, why, &gRobotFiles);
}

bool HaveRecordingToSave() {
  // Nothing is offered while a battle runs or the debugger holds one, because the copy would not
  // yet hold its end.
  if (BattleRuns()) return false;
  return UIArena.IsReplaying() || gLast.have;
}

const Recording* CurrentBattleRecording() {
  // Null once a newer battle has started, even if an older capture is still kept.
  return gLast.have && gLast.battle == TheArena.GetBattleCount() ? &gLast.recording : nullptr;
}

// Lower() makes ".GXR" and ".gxr" both count.
bool IsRecordingPath(const wxString& path) { return wxFileName(path).GetExt().Lower() == "gxr"; }

bool OpenRecordingFile(const wxString& path) {
  // Refuses before reading anything, so the running battle is left as it is.
  if (BattleRuns()) {
    Error("Stop the battle before opening %s.", NameOf(path).c_str());
    return false;
  }
  Recording recording;
  std::string why;
  {
    // The busy cursor lasts only for the read; ShowRecording sets its own.
    wxBusyCursor busy;
    if (!ReadRecording(ToPath(path), recording, why)) {
      Error("%s", why.c_str());
      return false;
    }
  }
  return ShowRecording(recording, NameOf(path));
}

bool ShowRecording(const Recording& recording, const std::string& name) {
  // If the switch to the arena does not happen, the station stays as it was and nothing is
  // replayed.
  SwitchStation(kStationArena);
  if (CurrentStation != kStationArena) return false;
  wxBusyCursor busy;
  std::string why;
  if (!UIArena.StartReplay(recording, why)) {
    Error("Cannot show the recording %s: %s", name.c_str(), why.c_str());
    // Repaints even on failure, since the station may already have changed.
    TheMainWindow()->RepaintAll();
    return false;
  }
  SetTitle(("Replay of " + name).c_str());
  TheMainWindow()->RepaintAll();
  return true;
}

void OpenRecording() {
  const wxString path =
      CurrentPrompter().File(MainFrame, "Choose a recording", kRecordingWildcard, wxFD_OPEN);
  // An empty path means the player cancelled the chooser.
  if (path.empty()) return;
  OpenRecordingFile(path);
}

void SaveRecording() {
  Recording recording;
  // Checks HaveRecordingToSave first, so no save dialog opens while a battle runs.
  if (!HaveRecordingToSave() || !RecordingToSave(recording)) return;
  const wxString path =
      CurrentPrompter().File(MainFrame, "Save the recording as", kRecordingWildcard,
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, SuggestedRecordingName(recording));
  if (path.empty()) return;
  std::string why;
  wxBusyCursor busy;
  if (!WriteRecording(recording, ToPath(path), why)) Error("%s", why.c_str());
}

void ExportAnimationCommand() {
  // After a battle, its recording is shown first: the animation is made of
  // the replay.
  if (!UIArena.IsReplaying()) {
    Recording recording;
    if (!HaveRecordingToSave() || !RecordingToSave(recording)) return;
    std::string why;
    wxBusyCursor busy;
    // Replaying the last battle first puts a ReplayPlayer in the arena, which the dialog and
    // ExportAnimation both need.
    if (!UIArena.StartReplay(recording, why)) {
      Error("Cannot show the last battle: %s", why.c_str());
      return;
    }
    TheMainWindow()->RepaintAll();
  }
  ReplayPlayer& player = *UIArena.GetReplay();
  AnimationDialog dialog(MainFrame, player.GetLength(),
                         std::min(std::max<int>(UIArena.zoomLevel, 1), kMaxAnimationZoom));
  if (!dialog.IsLoaded()) return;
  AnimationSettings settings;
  for (;;) {
    // Any answer other than OK ends the command without writing anything.
    if (CurrentPrompter().Modal(dialog) != kIdOK) return;
    unsigned long from = 0, to = 0, every = 0, zoom = 0;
    if (!dialog.Read("txtAnimationFrom", &from) || !dialog.Read("txtAnimationTo", &to) ||
        !dialog.Read("txtAnimationEvery", &every) || !dialog.Read("txtAnimationZoom", &zoom)) {
      Error("The chronons, the frame step and the zoom are whole numbers.");
      // Shows the dialog again with the player's entries until they parse or the player cancels.
      continue;
    }
    settings.from = static_cast<uint32_t>(from);
    settings.to = static_cast<uint32_t>(to);
    settings.every = static_cast<uint32_t>(every);
    // Caps the zoom at 1000 before the cast, so a huge entry cannot overflow the int.
    settings.zoom = static_cast<int>(std::min(zoom, 1000ul));
    break;
  }
  const wxString path = CurrentPrompter().File(MainFrame, "Save the animation as", kGifWildcard,
                                               wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (path.empty()) return;
  std::string why;
  wxBusyCursor busy;
  if (!ExportAnimation(player, settings, ToPath(path), why))
    Error("Cannot write the animation %s: %s", NameOf(path).c_str(), why.c_str());
  // Redraws the arena at the replay player's position once the export is done, whether it
  // succeeded or failed.
  UIArena.ShowChronon(player.GetPosition());
}

void CloseRecording() {
  if (!UIArena.IsReplaying()) return;
  UIArena.StopReplay();
  SetTitle("");
  TheMainWindow()->RepaintAll();
}

// ---------------------------------------------------------------------------
// gantrex --export-gif

namespace {

// Sends core messages to standard error with a "gantrex:" prefix while the command line runs
// without a window.
class StderrSink : public MessageSink {
 public:
  void Notify(const std::string& text) override { std::fprintf(stderr, "gantrex: %s\n", text.c_str()); }
  void Error(const std::string& text) override { std::fprintf(stderr, "gantrex: error: %s\n", text.c_str()); }
};

// The arena view's pictures follow the battle as in the game: each robot's
// icons, and its explosion when it dies.
class PictureView : public ArenaView {
 public:
  // Passes each call to the global drawing functions, so the exported frames show the same icons
  // and explosions as the game.
  void SetIcon(Word robot, const unsigned char* pixels) override { ::SetIcon(robot, pixels); }
  void ExplodeRobot(Word robot, const unsigned char* pixels) override { ::ExplodeRobot(robot, pixels); }
};

constexpr const char* kExportUsage =
    "usage: gantrex --export-gif OUT.gif [--from C] [--to C] [--every N] [--zoom Z] RECORDING";

int Refuse(int status, const std::string& text) {
  std::fprintf(stderr, "gantrex: error: %s\n", text.c_str());
  // Status 2 marks a misuse of the command line, so the usage line follows the error.
  if (status == 2) std::fprintf(stderr, "%s\n", kExportUsage);
  return status;
}

// A whole number from 0 to limit.
bool ReadCount(const std::string& text, unsigned long limit, unsigned long& out) {
  // Ten digits at most keeps strtoull far below its overflow. "4294967296" is accepted by this
  // check and then rejected by the limit test for a limit of 0xFFFFFFFF.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (v > limit) return false;
  out = static_cast<unsigned long>(v);
  return true;
}

}  // namespace

bool IsExportGifCommand(const std::vector<std::string>& args) {
  return !args.empty() && args[0] == "--export-gif";
}

int RunExportGif(const std::vector<std::string>& args) {
  StderrSink sink;
  MessageSink* previous = SetMessageSink(&sink);
  struct Restore {
    MessageSink* previous;
    // The destructor puts the earlier sink back on every return path below.
    ~Restore() { SetMessageSink(previous); }
  } restore{previous};

  // args[1] is always the output file; options and the recording follow it.
  if (args.size() < 2) return Refuse(2, "--export-gif needs the file to write");
  const std::string out = args[1];
  AnimationSettings settings;
  std::string recordingPath;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--from" || a == "--to" || a == "--every" || a == "--zoom") {
      if (i + 1 >= args.size()) return Refuse(2, a + " needs a number");
      unsigned long v = 0;
      // Only --zoom has a smaller cap. The other numbers must fit in 32 bits.
      const unsigned long limit = a == "--zoom" ? kMaxAnimationZoom : 0xFFFFFFFFul;
      // --every and --zoom must be at least 1, while --from and --to may be 0.
      if (!ReadCount(args[++i], limit, v) || ((a == "--every" || a == "--zoom") && v == 0))
        return Refuse(2, a + " takes a whole number" +
                             (a == "--zoom" ? std::string(" from 1 to ") + std::to_string(kMaxAnimationZoom)
                              : a == "--every" ? std::string(" of at least 1")
                                               : std::string()) +
                             ", not '" + args[i] + "'");
      if (a == "--from") settings.from = static_cast<uint32_t>(v);
      if (a == "--to") settings.to = static_cast<uint32_t>(v);
      if (a == "--every") settings.every = static_cast<uint32_t>(v);
      if (a == "--zoom") settings.zoom = static_cast<int>(v);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Refuse(2, "unknown option " + a);
    } else if (recordingPath.empty()) {
      recordingPath = a;
    } else {
      return Refuse(2, "one recording at a time (" + recordingPath + ", " + a + ")");
    }
  }
  if (recordingPath.empty()) return Refuse(2, "no recording named");

  Recording recording;
  std::string why;
  if (!ReadRecording(recordingPath, recording, why)) {
    // A file that cannot be read at all is not the recording's fault.
    return Refuse(wxFileName::FileExists(wxString(recordingPath.c_str(), *wxConvFileName)) ? 1 : 2, why);
  }
  InitMath();
  // The arena view's pictures, drawn as the game draws them (a robot that
  // dies breaks into shards).
  if (!UIArena.Create()) return Refuse(1, "the arena's pictures could not be loaded");
  // Set so the arena code acts as when its station is shown.
  CurrentStation = kStationArena;
  PictureView pictures;
  ArenaView* previousView = view::SetArenaView(&pictures);
  int status = 0;
  {
    // The player sits in its own block so it is destroyed before the view is restored and UIArena
    // is destroyed.
    ReplayPlayer player(recording);
    if (!player.Open(why)) {
      status = Refuse(1, "the recording " + recordingPath + " cannot be shown: " + why);
    } else if (!ExportAnimation(player, settings, out, why)) {
      status = Refuse(1, "cannot write " + out + ": " + why);
    }
  }
  // The steps undo the set-up in reverse order: the view first, then the station, then the arena's
  // pictures.
  view::SetArenaView(previousView);
  CurrentStation = kNoStation;
  UIArena.Destroy();
  return status;
}
