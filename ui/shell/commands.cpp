// The menu commands and their enabling rules.
#include "ui/shell/commands.h"

#include <wx/busyinfo.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>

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
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/openfiles.h"
#include "ui/shell/prefs.h"
#include "ui/shell/prompter.h"
#include "ui/shell/wildcards.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/UIsound.h"
#include "ui/stations/editor.h"

namespace {

std::string ToPath(const wxString& text) { return std::string(text.fn_str()); }

bool RobotSelected() { return SelectedRobot >= 0 && TheArena.IsRobot(static_cast<UWord>(SelectedRobot)); }
Robot& Selected() { return TheArena.GetRobot(static_cast<UWord>(SelectedRobot)); }
bool BattleInProgress() { return TournamentManager.GetBattleState(); }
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
  MainFrame->RepaintAll();
}

// The enabling and check rules of the menu items. An item without a rule for
// enabling or checking keeps that state.
struct ItemState {
  bool setEnable = false;
  bool enable = false;
  bool setCheck = false;
  bool check = false;
};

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

ItemState RuleOf(int id) {
  const bool draftingBoard = CurrentStation == kStationDraftingBoard;
  const bool iconFactory = CurrentStation == kStationIconFactory;
  switch (id) {
    case kCmdNew:
    case kCmdOpen:
      return Enabled(ArenaCurrent() && !BattleInProgress() && Room());
    case kCmdSave:
      return Enabled(RobotSelected() &&
                     (Selected().IsModified() ||
                      (CurrentStationClass != nullptr && CurrentStationClass->HasPendingEdits())));
    case kCmdSaveAs:
    case kCmdRename:
      return Enabled(RobotSelected() && !BattleInProgress());
    case kCmdDuplicate:
      return Enabled(ArenaCurrent() && !BattleInProgress() && RobotSelected() && Room());
    case kCmdRevert: {
      // Only a robot whose file exists can go back to it.
      bool enable = ArenaCurrent() && !BattleInProgress() && RobotSelected() && Selected().IsModified();
      if (enable) {
        const char* file = Selected().GetSaveFile();
        enable = file != nullptr && wxFileName::FileExists(wxString(file, *wxConvFileName));
      }
      return Enabled(enable);
    }
    case kCmdClose:
      return Enabled(ArenaCurrent() && !BattleInProgress() && RobotSelected());
    case kCmdUndo:
      return Enabled(draftingBoard && DraftingBoard.CanUndo());
    case kCmdRedo:
      return Enabled(false);
    case kCmdCut:
      return Enabled((draftingBoard && DraftingBoard.CanCut()) || iconFactory);
    case kCmdCopy:
      return Enabled((draftingBoard && DraftingBoard.CanCopy()) || iconFactory);
    case kCmdPaste:
      return Enabled((draftingBoard && DraftingBoard.CanPaste()) || (iconFactory && cIcon::CanPaste()));
    case kCmdClear:
      if (iconFactory) return Enabled(true);
      if (!DraftingBoard.Exists()) return ItemState();
      return Enabled(draftingBoard && DraftingBoard.HasSelection());
    case kCmdSelectAll:
    case kCmdCompile:
      return Enabled(draftingBoard);
    case kCmdCountInstructions:
      return Enabled(DraftingBoard.Exists() && DraftingBoard.HasSelection());
    case kStationArena:
      return Checked(CurrentStation == kStationArena);
    case kStationDraftingBoard:
    case kStationHardwareStore:
    case kStationIconFactory: {
      ItemState state = Enabled(RobotSelected() && TheArena.GetNumRobots() >= 1 && !BattleInProgress());
      state.setCheck = true;
      state.check = CurrentStation == id;
      return state;
    }
    case kCmdStartBattle:
    case kCmdReplayBattle:
      return Enabled(ArenaCurrent() && TheArena.GetNumRobots() >= 1);
    case kCmdZoomIn:
      return Enabled(ArenaCurrent());
    case kCmdZoomOut:
      return Enabled(ArenaCurrent() && UIArena.zoomLevel > 1);
    case kCmdSetTeam:
      return Enabled(ArenaCurrent() && RobotSelected() && !BattleInProgress());
    case kCmdTournament:
    case kCmdSetMaxPoints:
      return Enabled(ArenaCurrent() && !BattleInProgress());
    case kCmdDisplayBattle:
    case kCmdDisplayStats:
    case kCmdDisplayNothing:
      return Checked(CombatDisplay == id);
    case kCmdFastest:
    case kCmdFast:
    case kCmdNormal:
    case kCmdSlow:
    case kCmdSlower:
    case kCmdSlowest:
      return Checked(CombatSpeed == SpeedOfCommand(id));
    case kCmdAbout:
      return Enabled(!BattleInProgress());
    default:
      return ItemState();
  }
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
  MainFrame->RepaintAll();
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
  MainFrame->RepaintAll();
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
  Selected().Save();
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
  MainFrame->RepaintAll();
}

void RenameRobot() {
  if (!RobotSelected()) return;
  if (!AskRobotName(Selected(), RobotName(Selected()))) return;
  MainFrame->RepaintAll();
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
  MainFrame->RepaintAll();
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
  MainFrame->RedrawArena(true);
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
  MainFrame->RepaintAll();
}

void SetMaxPoints() {
  wxString answer;
  if (!CurrentPrompter().Text(
          MainFrame, "Enter the maximum hardware points", "Hardware Limits",
          wxString::Format("%lu", static_cast<unsigned long>(TournamentManager.GetMaxPts())), &answer))
    return;
  TournamentManager.SetMaxPts(ReadUnsigned(answer));
}

void ZoomIn() {
  if (UIArena.zoomLevel >= prefs::kMaxZoom) return;
  ++UIArena.zoomLevel;
  UIArena.Resize();
}

void ZoomOut() {
  if (UIArena.zoomLevel < 2) return;
  --UIArena.zoomLevel;
  UIArena.Resize();
}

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

}  // namespace

void StopBattleNow(bool repaint) {
  BattleStopRequested = false;
  UIArena.StopBattle();
  BattleTimer.Pause();
  MainMenu->SetLabel(kCmdStartBattle, kStartBattleLabel);
  ResetIcons();
  if (repaint) MainFrame->RepaintAll();
}

void MainWindow::UpdateMenu(wxUpdateUIEvent& event) {
  ItemState state = RuleOf(event.GetId());
  if (state.setEnable) event.Enable(state.enable);
  if (state.setCheck) event.Check(state.check);
  if (event.GetId() == kCmdStartBattle)
    event.SetText(BattleInProgress() ? kStopBattleLabel : kStartBattleLabel);
}

void MainWindow::OnMenu(wxCommandEvent& event) {
  const int id = event.GetId();
  // A command whose item is disabled does nothing, however it arrives (an
  // accelerator, or the replay command, which has no item).
  ItemState state = RuleOf(id);
  if (state.setEnable && !state.enable && id != kCmdOpen) return;
  switch (id) {
    case kCmdNew:
      NewRobot();
      break;
    case kCmdOpen:
      OpenRobot();
      break;
    case kCmdDuplicate:
      DuplicateRobot();
      break;
    case kCmdSave:
      SaveRobot();
      break;
    case kCmdSaveAs:
      SaveRobotAs();
      break;
    case kCmdClose:
      CloseRobot();
      break;
    case kCmdRevert:
      RevertRobot();
      break;
    case kCmdRename:
      RenameRobot();
      break;
    case kCmdPreferences:
      break;
    case kCmdExit:
      Exit();
      break;

    case kCmdUndo:
      if (DraftingBoard.Exists() && DraftingBoard.CanUndo()) DraftingBoard.Undo();
      break;
    case kCmdRedo:
      if (DraftingBoard.Exists() && DraftingBoard.CanRedo()) DraftingBoard.Redo();
      break;
    case kCmdCut:
      if (CurrentStation == kStationDraftingBoard && DraftingBoard.CanCut()) DraftingBoard.Cut();
      if (CurrentStation == kStationIconFactory) IconFactory.Cut();
      break;
    case kCmdCopy:
      if (CurrentStation == kStationDraftingBoard && DraftingBoard.CanCopy()) DraftingBoard.Copy();
      if (CurrentStation == kStationIconFactory) IconFactory.Copy();
      break;
    case kCmdPaste:
      if (CurrentStation == kStationDraftingBoard && DraftingBoard.CanPaste()) DraftingBoard.Paste();
      if (CurrentStation == kStationIconFactory) IconFactory.Paste();
      break;
    case kCmdClear:
      if (CurrentStation == kStationDraftingBoard && DraftingBoard.HasSelection()) DraftingBoard.Clear();
      if (CurrentStation == kStationIconFactory) IconFactory.Clear();
      break;
    case kCmdSelectAll:
      if (DraftingBoard.Exists()) DraftingBoard.SelectAll();
      break;
    case kCmdCountInstructions:
      CountInstructions();
      break;
    case kCmdCompile:
      CompileSelected();
      break;

    case kStationArena:
    case kStationDraftingBoard:
    case kStationHardwareStore:
    case kStationIconFactory:
      SwitchStation(id);
      break;
    case kStationRecordingStudio:
      break;

    case kCmdStartBattle:
    case kCmdReplayBattle:
      StartOrStopBattle(id);
      break;
    case kCmdSetTeam:
      SetTeam();
      break;
    case kCmdZoomIn:
      ZoomIn();
      break;
    case kCmdZoomOut:
      ZoomOut();
      break;
    case kCmdDisplayBattle:
    case kCmdDisplayStats:
    case kCmdDisplayNothing:
      CombatDisplay = id;
      break;
    case kCmdFastest:
    case kCmdFast:
    case kCmdNormal:
    case kCmdSlow:
    case kCmdSlower:
    case kCmdSlowest:
      CombatSpeed = SpeedOfCommand(id);
      break;
    case kCmdSetMaxPoints:
      SetMaxPoints();
      break;
    case kCmdTournament:
      RunTournament();
      break;
    case kCmdUseDebugger:
    case kCmdPlaySounds:
    case kCmdShowHistory:
      break;

    case kCmdHelp:
      ShowHelp();
      break;
    case kCmdAbout:
      ShowAbout();
      break;
    default:
      Error("Impossible menu item %d selected", id);
      break;
  }
}
