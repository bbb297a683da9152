// The menu commands: their handlers, their enabling rules and the command
// table made of them (at the end of the anonymous namespace).
#include "ui/shell/commands.h"

#include <wx/busyinfo.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/compiler.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "ui/prompter.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/history.h"
#include "ui/shell/main.h"
#include "ui/shell/openfiles.h"
#include "ui/shell/prefs.h"
#include "ui/shell/recordings.h"
#include "ui/shell/settings.h"
#include "ui/shell/wildcards.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/UIsound.h"
#include "ui/stations/debugger.h"
#include "ui/stations/editor.h"

namespace {

std::string ToPath(const wxString& text) { return std::string(text.fn_str()); }

bool RobotSelected() { return SelectedRobot >= 0 && TheArena.IsRobot(static_cast<UWord>(SelectedRobot)); }
Robot& Selected() { return TheArena.GetRobot(static_cast<UWord>(SelectedRobot)); }
// A battle runs, or the debugger holds one (also after its end, until it is
// stopped).
bool BattleInProgress() { return TournamentManager.GetBattleState() || Debugger.HoldsBattle(); }
// A battle in progress or a recording shown: the arena's robots may not change.
bool ArenaBusy() { return BattleInProgress() || UIArena.IsReplaying(); }
bool ArenaCurrent() { return CurrentStation == kStationArena; }
bool Room() { return TheArena.GetNumRobots() < TheArena.GetMaxRobots(); }

wxString RobotName(const Robot& robot) {
  const char* name = robot.GetRobotName();
  return name != nullptr ? wxString(name) : wxString();
}

// The scanf conversion "%lu": leading blanks skipped, then a number; 0 when
// none can be read.
UWord ReadUnsigned(const wxString& text) {
  std::string s(text.mb_str());
  return static_cast<UWord>(std::strtoul(s.c_str(), nullptr, 10));
}

// Asks for a robot name until the player gives one a robot file can hold, or
// cancels (false).
bool AskRobotName(Robot& robot, const wxString& initial) {
  wxString value = initial;
  for (;;) {
    wxString answer;
    if (!CurrentPrompter().Text(MainFrame, "What do you want to call this robot?", "Robot Name", value,
                                &answer))
      return false;
    if (robot.SetRobotName(answer.mb_str())) return true;
    Error("A robot's name must be 1 to 99 characters long and must not contain a double quote.");
    value = answer;
  }
}

void RemoveSelectedRobot() {
  TournamentManager.RemoveRobot(static_cast<UWord>(SelectedRobot));
  SelectedRobot = TheArena.IsRobot(0) ? 0 : -1;
  TheMainWindow()->RepaintAll();
}

ItemState Enabled(bool enable) {
  ItemState state;
  state.setEnable = true;
  state.enable = enable;
  return state;
}

ItemState Checked(bool check) {
  ItemState state;
  state.setCheck = true;
  state.check = check;
  return state;
}

// The enabling and check rules of the menu items (the "rule" column of the
// command table below).
bool DraftingBoardCurrent() { return CurrentStation == kStationDraftingBoard; }
bool IconFactoryCurrent() { return CurrentStation == kStationIconFactory; }

ItemState ArenaRoomRule(int) { return Enabled(ArenaCurrent() && !ArenaBusy() && Room()); }
ItemState SaveRule(int) {
  return Enabled(RobotSelected() && (Selected().IsModified() || (CurrentStationClass != nullptr &&
                                                                 CurrentStationClass->HasPendingEdits())));
}
ItemState RobotNoBattleRule(int) { return Enabled(RobotSelected() && !ArenaBusy()); }
ItemState DuplicateRule(int) { return Enabled(ArenaCurrent() && !ArenaBusy() && RobotSelected() && Room()); }
ItemState RevertRule(int) {
  // Only a robot whose file exists can go back to it.
  bool enable = ArenaCurrent() && !ArenaBusy() && RobotSelected() && Selected().IsModified();
  if (enable) {
    const char* file = Selected().GetSaveFile();
    enable = file != nullptr && wxFileName::FileExists(wxString(file, *wxConvFileName));
  }
  return Enabled(enable);
}
ItemState ArenaRobotNoBattleRule(int) { return Enabled(ArenaCurrent() && !ArenaBusy() && RobotSelected()); }
ItemState UndoRule(int) { return Enabled(DraftingBoardCurrent() && DraftingBoard.CanUndo()); }
ItemState RedoRule(int) { return Enabled(DraftingBoardCurrent() && DraftingBoard.CanRedo()); }
ItemState TextRule(int) { return Enabled(DraftingBoardCurrent() && DraftingBoard.Exists()); }
ItemState CutRule(int) {
  return Enabled((DraftingBoardCurrent() && DraftingBoard.CanCut()) || IconFactoryCurrent());
}
ItemState CopyRule(int) {
  return Enabled((DraftingBoardCurrent() && DraftingBoard.CanCopy()) || IconFactoryCurrent());
}
ItemState PasteRule(int) {
  return Enabled((DraftingBoardCurrent() && DraftingBoard.CanPaste()) ||
                 (IconFactoryCurrent() && cIcon::CanPaste()));
}
ItemState ClearRule(int) {
  if (IconFactoryCurrent()) return Enabled(true);
  if (!DraftingBoard.Exists()) return ItemState();
  return Enabled(DraftingBoardCurrent() && DraftingBoard.HasSelection());
}
ItemState DraftingBoardRule(int) { return Enabled(DraftingBoardCurrent()); }
ItemState CountRule(int) { return Enabled(DraftingBoard.Exists() && DraftingBoard.HasSelection()); }
ItemState ArenaStationRule(int) { return Checked(ArenaCurrent()); }
ItemState EditingStationRule(int id) {
  ItemState state = Enabled(RobotSelected() && TheArena.GetNumRobots() >= 1 && !ArenaBusy());
  state.setCheck = true;
  state.check = CurrentStation == id;
  return state;
}
ItemState BattleRule(int id) {
  ItemState state = Enabled(ArenaCurrent() && TheArena.GetNumRobots() >= 1 && !UIArena.IsReplaying());
  if (id == kCmdStartBattle) state.label = BattleInProgress() ? kStopBattleLabel : kStartBattleLabel;
  return state;
}
ItemState ArenaRule(int) { return Enabled(ArenaCurrent()); }
ItemState ZoomOutRule(int) {
  return Enabled(ArenaCurrent() && (UIArena.fitZoom ? UIArena.Scale() >= 2.0 : UIArena.zoomLevel > 1));
}
ItemState ZoomFitRule(int) {
  ItemState state = Enabled(ArenaCurrent());
  state.setCheck = true;
  state.check = UIArena.fitZoom;
  return state;
}
ItemState BattleLogRule(int) {
  ItemState state = Enabled(ArenaCurrent());
  state.setCheck = true;
  state.check = UIArena.BattleLogShown();
  return state;
}
// The recent robots open like File > Open.
ItemState RecentRule(int) { return Enabled(ArenaCurrent() && !ArenaBusy() && Room()); }
ItemState ArenaNoBattleRule(int) { return Enabled(ArenaCurrent() && !ArenaBusy()); }
ItemState OpenRecordingRule(int) { return Enabled(ArenaCurrent() && !BattleInProgress()); }
ItemState SaveRecordingRule(int) { return Enabled(HaveRecordingToSave()); }
ItemState ExportAnimationRule(int) { return Enabled(ArenaCurrent() && HaveRecordingToSave()); }
ItemState CloseRecordingRule(int) { return Enabled(UIArena.IsReplaying()); }
ItemState DisplayRule(int id) { return Checked(CombatDisplay == id); }
ItemState CombatSpeedRule(int id) { return Checked(CombatSpeed == SpeedOfCommand(id)); }
ItemState NoBattleRule(int) { return Enabled(!BattleInProgress()); }
// Checked while the selected robot is the debuggee.
ItemState UseDebuggerRule(int) {
  ItemState state = Enabled(ArenaCurrent() && !ArenaBusy() && RobotSelected());
  state.setCheck = true;
  state.check = RobotSelected() && TheArena.GetDebuggee() == static_cast<Word>(SelectedRobot);
  return state;
}

// ---------------------------------------------------------------------------
// File menu

void NewRobot() {
  Robot robot;
  if (!AskRobotName(robot, wxEmptyString)) return;
  wxString path =
      CurrentPrompter().File(MainFrame, "Robot filename", kRobotWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (path.empty()) return;
  robot.SetSaveFile(ToPath(path).c_str());
  HARDWARE hardware;
  DefaultHardware(hardware);
  robot.SetHardware(hardware);
  TournamentManager.AddRobot(robot);
  SelectedRobot = static_cast<long>(TheArena.GetNumRobots()) - 1;
  TheMainWindow()->RepaintAll();
}

void OpenRobot() {
  if (!ArenaCurrent() || !Room()) {
    MainMenu->Enable(kCmdOpen, false);
    return;
  }
  wxString path = CurrentPrompter().File(MainFrame, "Choose a file", kRobotWildcard, wxFD_OPEN);
  if (path.empty()) return;
  OpenRobotFile(path);
}

void DuplicateRobot() {
  if (!RobotSelected()) return;
  UWord team = TheArena.GetPhysicalRobot(static_cast<UWord>(SelectedRobot)).GetTeam();
  // A copy that did not fit must not pass its team to another robot.
  if (!TournamentManager.AddRobot(Selected())) return;
  TheArena.GetPhysicalRobot(TheArena.GetNumRobots() - 1).SetTeam(team);
  TheMainWindow()->RepaintAll();
}

void SaveRobot() {
  if (!RobotSelected()) return;
  wxBusyCursor busy;
  if (CurrentStationClass != nullptr) CurrentStationClass->Update();
  Selected().Save();
}

// The file Save As offers: the robot's name as a file name, in the folder of
// its present file.
wxString SuggestedFile(const Robot& robot) {
  wxString name = RobotName(robot);
  for (wxUniCharRef c : name)
    if (c == '/' || c == '\\' || c == ':' || c < 32) c = '_';
  wxFileName file;
  if (const char* saveFile = robot.GetSaveFile()) file.Assign(wxString(saveFile, *wxConvFileName));
  file.SetName(name);
  file.SetExt("bot");
  return file.GetFullPath();
}

void SaveRobotAs() {
  if (!RobotSelected()) return;
  wxString path = CurrentPrompter().File(MainFrame, "Choose a filename", kRobotWildcard,
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, SuggestedFile(Selected()));
  if (path.empty()) return;
  // Like Save: the station's pending edits belong in the file.
  if (CurrentStationClass != nullptr) CurrentStationClass->Update();
  if (!Selected().SetSaveFile(ToPath(path).c_str())) return;
  wxBusyCursor busy;
  if (Selected().Save()) RememberRobotFile(path);
}

void CloseRobot() {
  if (!RobotSelected()) return;
  Robot& robot = Selected();
  if (!robot.IsModified() || AskToSaveRobot(robot, "closing", true) != SaveAnswer::kKept)
    RemoveSelectedRobot();
}

void RevertRobot() {
  if (!RobotSelected()) return;
  Robot& robot = Selected();
  ButtonDialog dialog(MainFrame, "rsrcRevertQuery");
  if (!dialog.IsLoaded()) return;
  dialog.SetControlText(
      "RevertQuery", wxString::Format("Are you sure you want to revert robot\n%s to the saved version?\nAll "
                                      "changes will be lost.",
                                      RobotName(robot)));
  if (CurrentPrompter().Modal(dialog) != kIdSave) return;
  wxBusyCursor busy;
  // The robot is replaced only by a file that loads completely.
  const char* file = robot.GetSaveFile();
  if (file == nullptr) return;
  std::string path = file;
  Robot saved;
  if (!saved.Load(path.c_str())) return;
  robot = saved;
  UWord slot = static_cast<UWord>(SelectedRobot);
  TheArena.GetPhysicalRobot(slot).SetHardware(robot.GetHardware());
  SetIcon(SelectedRobot, robot.IsIcon(0) ? robot.GetIcon(0) : nullptr);
  TheMainWindow()->RepaintAll();
}

void RenameRobot() {
  if (!RobotSelected()) return;
  if (!AskRobotName(Selected(), RobotName(Selected()))) return;
  TheMainWindow()->RepaintAll();
}

void Exit() {
  if (!MainFrame->Close(false)) return;
  CurrentStation = kNoStation;
  if (CurrentStationClass != nullptr) CurrentStationClass->Deinit();
  CurrentStationClass = nullptr;
  UIArena.Destroy();
  DraftingBoard.Destroy();
  HardwareStore.Destroy();
  IconFactory.Destroy();
  RecordingStudio.Destroy();
  Debugger.Destroy();
}

// ---------------------------------------------------------------------------
// Edit menu

void CountInstructions() {
  if (!DraftingBoard.Exists()) return;
  std::string selection = DraftingBoard.GetSelectedSource();
  wxBusyCursor busy;
  std::unique_ptr<CodeBlock> code = CompileRobot(selection.c_str(), true);
  if (code) Notify("Selected code is %d instructions long", static_cast<int>(code->length));
}

void CompileSelected() {
  if (!DraftingBoard.Exists() || !RobotSelected()) return;
  wxBusyCursor busy;
  Robot& robot = Selected();
  if (DraftingBoard.IsTextModified()) robot.SetSource(DraftingBoard.GetSourceText().c_str());
  if (robot.Compile()) {
    char stamp[32];
    FormatDateStamp(stamp);
    robot.SetCodeDate(stamp);
    DraftingBoard.CompileSucceeded();
    BeepAtUser();
  }
  TheMainWindow()->RepaintAll();
}

// ---------------------------------------------------------------------------
// Arena menu

void StartOrStopBattle(int id) {
  if (BattleInProgress()) {
    StopBattleNow(id == kCmdStartBattle);
    return;
  }
  BattleStopRequested = false;
  UIArena.StartBattle(id == kCmdReplayBattle);
  // A robot error answered Yes during the start has asked for the battle to stop.
  if (BattleStopRequested) {
    StopBattleNow(false);
    return;
  }
  if (!BattleInProgress()) return;
  UIArena.ResetFramerate();
  TheMainWindow()->RedrawArena(true);
  MainMenu->SetLabel(kCmdStartBattle, kStopBattleLabel);
  BattleTimer.Start(0);
}

// A team number: blanks around whole digits, at most 4294967295.
bool ReadTeam(const wxString& text, UWord* team) {
  wxString digits = text;
  digits.Trim(true).Trim(false);
  if (digits.empty() || digits.length() > 10) return false;
  for (wxUniChar c : digits)
    if (c < '0' || c > '9') return false;
  unsigned long long value = 0;
  if (!digits.ToULongLong(&value) || value > 0xFFFFFFFFull) return false;
  *team = static_cast<UWord>(value);
  return true;
}

// The selected robot becomes the debuggee of the next battles, or stops
// being it.
void UseDebugger() {
  const bool chosen = TheArena.GetDebuggee() == static_cast<Word>(SelectedRobot);
  Debugger.UseRobot(chosen ? -1 : SelectedRobot);
}

void SetTeam() {
  if (!RobotSelected()) return;
  CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(SelectedRobot));
  wxString value = wxString::Format("%lu", static_cast<unsigned long>(cpu.GetTeam()));
  UWord team = 0;
  // An answer that is not a team number is refused and asked again; reading
  // it as team 0 would silently take the robot out of its team.
  for (;;) {
    wxString answer;
    if (!CurrentPrompter().Text(MainFrame, "Enter the team number for this robot:", "Robot Team", value,
                                &answer))
      return;
    if (ReadTeam(answer, &team)) break;
    Error("A team number is a whole number from 0 (no team) to 4294967295.");
    value = answer;
  }
  cpu.SetTeam(team);
  TheMainWindow()->RepaintAll();
}

void SetMaxPoints() {
  wxString answer;
  if (!CurrentPrompter().Text(
          MainFrame, "Enter the maximum hardware points", "Hardware Limits",
          wxString::Format("%lu", static_cast<unsigned long>(TournamentManager.GetMaxPts())), &answer))
    return;
  TournamentManager.SetMaxPts(ReadUnsigned(answer));
}

// Zoom In and Out leave Fit from the whole factor it showed.
void LeaveFit() {
  if (!UIArena.fitZoom) return;
  const long level = static_cast<long>(UIArena.Scale());
  UIArena.zoomLevel = static_cast<int32_t>(std::max(prefs::kMinZoom, std::min(prefs::kMaxZoom, level)));
  UIArena.fitZoom = false;
}

void ZoomIn() {
  LeaveFit();
  if (UIArena.zoomLevel >= prefs::kMaxZoom) return;
  ++UIArena.zoomLevel;
  UIArena.Resize();
}

void ZoomOut() {
  LeaveFit();
  if (UIArena.zoomLevel < 2) return;
  --UIArena.zoomLevel;
  UIArena.Resize();
}

void ZoomFit() {
  UIArena.fitZoom = !UIArena.fitZoom;
  UIArena.Resize();
}

void ToggleBattleLog() { UIArena.ShowBattleLog(!UIArena.BattleLogShown()); }

void RunTournament() {
  SelectedRobot = -1;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    Robot& robot = TheArena.GetRobot(i);
    if (robot.IsModified() && AskToSaveRobot(robot, "closing", true) == SaveAnswer::kKept) return;
  }

  TournamentDialog typeDialog(MainFrame);
  if (!typeDialog.IsLoaded() || CurrentPrompter().Modal(typeDialog) != kIdSelectRobots) return;
  int type = typeDialog.type;

  RosterDialog rosterDialog(MainFrame);
  if (!rosterDialog.IsLoaded()) return;
  CurrentPrompter().Modal(rosterDialog);
  std::vector<std::string> robots = rosterDialog.GetRobots();
  robots.resize(static_cast<std::size_t>(rosterDialog.count));

  TournamentParamsDialog params(MainFrame, type);
  if (!params.IsLoaded() || CurrentPrompter().Modal(params) != kIdOK) return;

  wxString report = CurrentPrompter().File(MainFrame, "Save tournament results as:", kTextWildcard,
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (report.empty()) return;

  std::vector<const char*> paths;
  for (const std::string& robot : robots) paths.push_back(robot.c_str());
  BattleStopRequested = false;
  const long speed = SpeedBeforeTournament != 0 ? SpeedBeforeTournament : CombatSpeed;
  if (!TournamentManager.StartTournament(static_cast<UWord>(paths.size()), paths.data(),
                                         ToPath(report).c_str(), type, params.GetSoloPerRound(),
                                         params.GetGroupPerRound(), params.GetGroupPerRobot(),
                                         params.GetWCSoloPerRound(), params.GetWCGroup()))
    return;
  BeginTournamentHistory();
  // Speed choices made during the tournament last until it ends.
  SpeedBeforeTournament = speed;
  // The title says what runs now, not how the last tournament ended.
  SetTitle(wxString::Format("Tournament: bout 1 of %lu",
                            static_cast<unsigned long>(TournamentManager.GetPlannedBouts()))
               .utf8_str());
}

// ---------------------------------------------------------------------------
// Help menu

void ShowHelp() {
  if (HelpController == nullptr || !HelpController->DisplaySection(0))
    Error("The help book could not be opened.");
}

void ShowAbout() {
  ButtonDialog about(MainFrame, "rsrcAbout");
  if (about.IsLoaded()) CurrentPrompter().Modal(about);
}

// ---------------------------------------------------------------------------
// Handlers of the command table that are one line each.

template <void (*F)()>
void Run(int) {
  F();
}

void Undo(int) {
  if (DraftingBoard.Exists() && DraftingBoard.CanUndo()) DraftingBoard.Undo();
}
void Redo(int) {
  if (DraftingBoard.Exists() && DraftingBoard.CanRedo()) DraftingBoard.Redo();
}
void Cut(int) {
  if (DraftingBoardCurrent() && DraftingBoard.CanCut()) DraftingBoard.Cut();
  if (IconFactoryCurrent()) IconFactory.Cut();
}
void Copy(int) {
  if (DraftingBoardCurrent() && DraftingBoard.CanCopy()) DraftingBoard.Copy();
  if (IconFactoryCurrent()) IconFactory.Copy();
}
void Paste(int) {
  if (DraftingBoardCurrent() && DraftingBoard.CanPaste()) DraftingBoard.Paste();
  if (IconFactoryCurrent()) IconFactory.Paste();
}
void Clear(int) {
  if (DraftingBoardCurrent() && DraftingBoard.HasSelection()) DraftingBoard.Clear();
  if (IconFactoryCurrent()) IconFactory.Clear();
}
void SelectAll(int) {
  if (DraftingBoard.Exists()) DraftingBoard.SelectAll();
}
void Find(int id) { DraftingBoard.OpenFind(id == kCmdReplace); }
void FindAgain(int id) { DraftingBoard.FindAgain(id == kCmdFindNext); }
void GoToDefinition(int) {
  if (DraftingBoard.Exists()) DraftingBoard.GoToDefinition(DraftingBoard.sourceText->GetCurrentPos());
}
void SwitchTo(int id) { SwitchStation(id); }
void SetDisplay(int id) { CombatDisplay = id; }
void SetSpeed(int id) { CombatSpeed = SpeedOfCommand(id); }

// ---------------------------------------------------------------------------
// The command table. One row per command of the main window, in menu order:
// the menu bar (BuildMenuBar), the accelerator table (the key after the tab of
// each label, then the row's further keys), the enabling of the items
// (UpdateMenu) and the dispatch (OnMenu) are all made from these rows.
//
// To add a command: give it an id in the Command enum (ui/session.h), write
// its handler (and, when it is not always available, its rule) above, and add
// its row here where its item goes in the menu. A command without a menu item
// (kind kNoItem) is reached only through its keys.
//
// To add a station: write it as a cStation in its own file under
// ui/stations/ (it includes only core/, ui/session.h, ui/widgets/ and
// ui/stations/station.h), give it a View id in ui/session.h, a row in the View
// menu below (handler SwitchTo, rule EditingStationRule), and list it in
// StationOf (ui/shell/main.cpp) and in the start-up list of GantrexApp::OnInit.
//
// Where a key is listed twice the earlier row wins (Alt+S is Save, not Play
// Sounds). A row marked editorKeys keeps its keys out of the accelerator
// table: they act only while the drafting board is current, so Ctrl+H is
// Replace there and replays a battle in the arena.
}  // namespace

const CommandRow kCommandRows[] = {
    // id, menu, label, kind, separator before, enabled at start, rule, handler, further keys
    {kCmdNew, kFileMenu, "&New...\tAlt+N", kPlainItem, false, true, ArenaRoomRule, Run<NewRobot>},
    {kCmdOpen, kFileMenu, "&Open...\tAlt+O", kPlainItem, false, true, ArenaRoomRule, Run<OpenRobot>, nullptr,
     true},
    {kMenuRecent, kFileMenu, "Recent Ro&bots", kSubmenu, false, true, RecentRule, nullptr},
    {kCmdDuplicate, kFileMenu, "&Duplicate\tAlt+D", kPlainItem, false, true, DuplicateRule,
     Run<DuplicateRobot>},
    {kCmdOpenRecording, kFileMenu, "Open Record&ing...", kPlainItem, true, true, OpenRecordingRule,
     Run<OpenRecording>},
    {kCmdSaveRecording, kFileMenu, "Save Recordin&g...", kPlainItem, false, true, SaveRecordingRule,
     Run<SaveRecording>},
    {kCmdExportAnimation, kFileMenu, "&Export Animation...", kPlainItem, false, true, ExportAnimationRule,
     Run<ExportAnimationCommand>},
    {kCmdCloseRecording, kFileMenu, "C&lose Recording", kPlainItem, false, true, CloseRecordingRule,
     Run<CloseRecording>},
    {kCmdSave, kFileMenu, "&Save\tAlt+S", kPlainItem, true, true, SaveRule, Run<SaveRobot>},
    {kCmdSaveAs, kFileMenu, "Save &As...", kPlainItem, false, true, RobotNoBattleRule, Run<SaveRobotAs>},
    {kCmdClose, kFileMenu, "&Close\tAlt+W", kPlainItem, false, true, ArenaRobotNoBattleRule, Run<CloseRobot>},
    {kCmdRevert, kFileMenu, "&Revert", kPlainItem, false, true, RevertRule, Run<RevertRobot>},
    {kCmdRename, kFileMenu, "Rename Robot", kPlainItem, true, true, RobotNoBattleRule, Run<RenameRobot>},
    {kCmdPreferences, kFileMenu, "&Preferences", kPlainItem, true, false, nullptr, nullptr},
    {kCmdSettings, kFileMenu, "Se&ttings...", kPlainItem, false, true, nullptr, Run<ShowSettings>},
    {kCmdExit, kFileMenu, "E&xit\tAlt+Q", kPlainItem, true, true, nullptr, Run<Exit>},

    {kCmdUndo, kEditMenu, "&Undo\tCtrl+Z", kPlainItem, false, true, UndoRule, Undo},
    {kCmdRedo, kEditMenu, "&Redo", kPlainItem, false, true, RedoRule, Redo},
    {kCmdCut, kEditMenu, "Cu&t\tCtrl+X", kPlainItem, true, true, CutRule, Cut},
    {kCmdCopy, kEditMenu, "&Copy\tCtrl+C", kPlainItem, false, true, CopyRule, Copy},
    {kCmdPaste, kEditMenu, "&Paste\tCtrl+V", kPlainItem, false, true, PasteRule, Paste},
    {kCmdClear, kEditMenu, "Clear", kPlainItem, false, true, ClearRule, Clear},
    {kCmdSelectAll, kEditMenu, "Select &All\tCtrl+A", kPlainItem, false, true, DraftingBoardRule, SelectAll},
    {kCmdFind, kEditMenu, "&Find...\tCtrl+F", kPlainItem, true, true, TextRule, Find, nullptr, false, true},
    {kCmdReplace, kEditMenu, "R&eplace...\tCtrl+H", kPlainItem, false, true, TextRule, Find, nullptr, false,
     true},
    {kCmdFindNext, kEditMenu, "Find &Next\tF3", kPlainItem, false, true, TextRule, FindAgain, nullptr, false,
     true},
    {kCmdFindPrevious, kEditMenu, "Find Pre&vious\tShift+F3", kPlainItem, false, true, TextRule, FindAgain,
     nullptr, false, true},
    {kCmdGoToDefinition, kEditMenu, "&Go to Definition\tF12", kPlainItem, false, true, TextRule,
     GoToDefinition, nullptr, false, true},
    {kCmdCountInstructions, kEditMenu, "Count Instructions", kPlainItem, true, true, CountRule,
     Run<CountInstructions>},
    {kCmdCompile, kEditMenu, "Compile\tCtrl+K", kPlainItem, true, true, DraftingBoardRule,
     Run<CompileSelected>},

    {kStationArena, kViewMenu, "&Arena\tAlt+1", kCheckItem, false, true, ArenaStationRule, SwitchTo},
    {kStationDraftingBoard, kViewMenu, "&Drafting Board\tAlt+2", kCheckItem, false, true, EditingStationRule,
     SwitchTo},
    {kStationHardwareStore, kViewMenu, "&Hardware Store\tAlt+3", kCheckItem, false, true, EditingStationRule,
     SwitchTo},
    {kStationIconFactory, kViewMenu, "&Icon Factory\tAlt+4", kCheckItem, false, true, EditingStationRule,
     SwitchTo},
    {kStationRecordingStudio, kViewMenu, "&Recording Studio\tAlt+5", kCheckItem, false, false, nullptr,
     nullptr},

    {kCmdStartBattle, kArenaMenu, kStartBattleLabel, kPlainItem, false, true, BattleRule, StartOrStopBattle,
     "Alt+H"},
    {kCmdReplayBattle, kArenaMenu, "", kNoItem, false, true, BattleRule, StartOrStopBattle, "Ctrl+B,Ctrl+H"},
    {kCmdSetTeam, kArenaMenu, "Set Tea&m...", kPlainItem, true, true, ArenaRobotNoBattleRule, Run<SetTeam>},
    {kCmdUseDebugger, kArenaMenu, "Use &Debugger", kCheckItem, false, false, UseDebuggerRule,
     Run<UseDebugger>},
    {kCmdZoomIn, kArenaMenu, "Zoom &In", kPlainItem, true, true, ArenaRule, Run<ZoomIn>},
    {kCmdZoomOut, kArenaMenu, "Zoom &Out", kPlainItem, false, true, ZoomOutRule, Run<ZoomOut>},
    {kCmdZoomFit, kArenaMenu, "&Fit", kCheckItem, false, true, ZoomFitRule, Run<ZoomFit>},
    {kCmdShowBattleLog, kArenaMenu, "Show Battle &Log", kCheckItem, false, true, BattleLogRule,
     Run<ToggleBattleLog>},
    {kCmdPlaySounds, kArenaMenu, "&Play Sounds\tAlt+S", kCheckItem, false, false, nullptr, nullptr},
    {kMenuDisplay, kArenaMenu, "Display", kSubmenu, false, true, nullptr, nullptr},
    {kCmdDisplayBattle, kMenuDisplay, "Battle && Stats\tAlt+7", kCheckItem, false, true, DisplayRule,
     SetDisplay},
    {kCmdDisplayStats, kMenuDisplay, "Stats\tAlt+8", kCheckItem, false, true, DisplayRule, SetDisplay},
    {kCmdDisplayNothing, kMenuDisplay, "Nothing\tAlt+9", kCheckItem, false, true, DisplayRule, SetDisplay},
    {kMenuSpeed, kArenaMenu, "Speed", kSubmenu, false, true, nullptr, nullptr},
    {kCmdFastest, kMenuSpeed, "Fastest", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdFast, kMenuSpeed, "Fast", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdNormal, kMenuSpeed, "Normal", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdSlow, kMenuSpeed, "Slow", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdSlower, kMenuSpeed, "Slower", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdSlowest, kMenuSpeed, "Slowest", kCheckItem, false, true, CombatSpeedRule, SetSpeed},
    {kCmdShowHistory, kArenaMenu, "Show &History", kPlainItem, true, true, nullptr, Run<ShowHistory>},
    {kCmdSetMaxPoints, kArenaMenu, "Set Max Points...", kPlainItem, false, true, ArenaNoBattleRule,
     Run<SetMaxPoints>},
    {kCmdTournament, kArenaMenu, "&Tournament...", kPlainItem, false, true, ArenaNoBattleRule,
     Run<RunTournament>},

    {kCmdHelp, kHelpMenu, "&Help\tF1", kPlainItem, false, true, nullptr, Run<ShowHelp>},
    {kCmdAbout, kHelpMenu, "&About\tAlt+A", kPlainItem, false, true, NoBattleRule, Run<ShowAbout>},
};

void StopBattleNow(bool repaint) {
  BattleStopRequested = false;
  UIArena.StopBattle();
  BattleTimer.Pause();
  MainMenu->SetLabel(kCmdStartBattle, kStartBattleLabel);
  ResetIcons();
  if (repaint) TheMainWindow()->RepaintAll();
}

const std::size_t kCommandCount = sizeof kCommandRows / sizeof kCommandRows[0];

const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : kCommandRows)
    if (row.id == id) return &row;
  return nullptr;
}

void MainWindow::UpdateMenu(wxUpdateUIEvent& event) {
  const CommandRow* row = FindCommand(event.GetId());
  if (row == nullptr || row->rule == nullptr) return;
  ItemState state = row->rule(row->id);
  if (state.setEnable) event.Enable(state.enable);
  if (state.setCheck) event.Check(state.check);
  if (state.label != nullptr) event.SetText(state.label);
}

void MainWindow::OnMenu(wxCommandEvent& event) {
  const int id = event.GetId();
  const CommandRow* row = FindCommand(id);
  if (row == nullptr || row->kind == kSubmenu) {
    Error("Impossible menu item %d selected", id);
    return;
  }
  // A command whose item is disabled does nothing, however it arrives (an
  // accelerator, or the replay command, which has no item).
  if (row->rule != nullptr && !row->runsWhenDisabled) {
    ItemState state = row->rule(id);
    if (state.setEnable && !state.enable) return;
  }
  if (row->handler != nullptr) row->handler(id);
}
