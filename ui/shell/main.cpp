/*
 * Holds the shell's globals and the helpers every station and command reaches through them. When a
 * tournament ends, the speed chosen before it is restored and its report is shown. The title mark
 * follows the selected robot's unsaved state, and opened robot files go into the recent list.
 * Station switches tear down the current station before the target is initialised, and roll back
 * when the target refuses. Every save question about a modified robot goes through AskToSaveRobot,
 * which maps the dialog's answer to a SaveAnswer.
 */
#include "ui/shell/main.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "core/documents/robot.h"
#include "core/tournament/tournament.h"
#include "ui/prompter.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/editor.h"

wxMenuBar* MainMenu = nullptr;
wxHtmlHelpController* HelpController = nullptr;

MainWindow* TheMainWindow() { return static_cast<MainWindow*>(MainFrame); }
bool BattleStopRequested = false;
long SpeedBeforeTournament = 0;

void TournamentEnded() {
  // 0 means no speed was kept. Resetting it afterwards means a second call leaves CombatSpeed
  // alone.
  if (SpeedBeforeTournament != 0) CombatSpeed = SpeedBeforeTournament;
  SpeedBeforeTournament = 0;
  const std::string& report = TournamentManager.GetReport();
  // The speed is restored even when there is no report or no window to show it in.
  if (report.empty() || MainFrame == nullptr) return;
  ReportDialog dialog(MainFrame, wxString::FromUTF8(report.c_str()));
  CurrentPrompter().Modal(dialog);
}

void SetTitle(const char* text) {
  if (MainFrame != nullptr) MainFrame->SetTitle(wxString("Gantrex II: ") + wxString(text));
  MarkModifiedInTitle();
}

void MarkModifiedInTitle() {
  if (MainFrame == nullptr) return;
  Robot* robot = SelectedBot();
  // With no robot selected the title is never marked. Edits still held by the current station
  // count as changes before they are committed.
  const bool modified =
      robot != nullptr &&
      (robot->IsModified() || (CurrentStationClass != nullptr && CurrentStationClass->HasPendingEdits()));
  const wxString title = MainFrame->GetTitle();
  // Checking the mark first means it is added or removed only once: "Gantrex II: Foo" becomes "*
  // Gantrex II: Foo", and Mid drops exactly the mark's two characters again.
  const bool marked = title.StartsWith(kModifiedMark);
  if (modified && !marked) MainFrame->SetTitle(kModifiedMark + title);
  if (!modified && marked) MainFrame->SetTitle(title.Mid(wxString(kModifiedMark).length()));
}

wxFileHistory* RecentRobots = nullptr;

void RememberRobotFile(const wxString& path) {
  if (RecentRobots == nullptr || path.empty()) return;
  wxFileName file(path);
  // An absolute path keeps the entry usable whatever the working directory is later.
  file.MakeAbsolute();
  RecentRobots->AddFileToHistory(file.GetFullPath());
}

cStation* StationOf(int id) {
  switch (id) {
    case kStationArena:
      return &UIArena;
    case kStationDraftingBoard:
      return &DraftingBoard;
    case kStationHardwareStore:
      return &HardwareStore;
    case kStationIconFactory:
      return &IconFactory;
    default:
      return nullptr;
  }
}

void SwitchStation(int target, bool force) {
  if (!force && CurrentStation == target) return;
  cStation* station = StationOf(target);
  if (station == nullptr) return;
  int previous = CurrentStation;
  // While the switch runs, Resize and Repaint in the main window see kNoStation and skip drawing,
  // so no half-torn-down station is drawn.
  CurrentStation = kNoStation;
  if (CurrentStationClass != nullptr) CurrentStationClass->Deinit();
  // If the target refuses, the old station, already deinitialised, is initialised again and its id
  // restored; menus and CurrentStationClass stay unchanged.
  if (!station->Init()) {
    if (CurrentStationClass != nullptr) CurrentStationClass->Init();
    CurrentStation = previous;
    return;
  }
  CurrentStationClass = station;
  CurrentStation = target;
  if (MainMenu != nullptr) {
    MainMenu->EnableTop(kArenaMenu, target == kStationArena);
    MainMenu->EnableTop(kEditMenu, target == kStationDraftingBoard || target == kStationIconFactory);
  }
  if (MainFrame != nullptr) MainFrame->Refresh(true);
}

void CommitStationEdits() {
  if (CurrentStationClass != nullptr && CurrentStationClass->HasPendingEdits()) CurrentStationClass->Update();
}

namespace {

// Returns 5103 Save, 5101 Cancel or 5104 Don't Save.
int AskSaveChanges(const wxString& text, bool canCancel) {
  ButtonDialog dialog(MainFrame, canCancel ? "rsrcSaveFile" : "rsrcForceSaveFile");
  if (dialog.IsLoaded()) {
    dialog.SetControlText("SaveQuery", text);
    return CurrentPrompter().Modal(dialog);
  }
  // Without the dialog resource the question is still asked, so that no
  // changes are lost unasked.
  long style = (canCancel ? wxYES_NO | wxCANCEL : wxYES_NO) | wxICON_QUESTION;
  int answer = CurrentPrompter().Message(MainFrame, text, "Save File?", style);
  if (answer == wxID_YES) return kIdSave;
  if (answer == wxID_NO) return kIdDontSave;
  // Closing the message box without an answer counts as Cancel only when Cancel is allowed;
  // otherwise it counts as Don't Save.
  return canCancel ? kIdCancel : kIdDontSave;
}

}  // namespace

SaveAnswer AskToSaveRobot(Robot& robot, const char* when, bool canCancel) {
  const char* name = robot.GetRobotName();
  wxString text = wxString::Format("Save changes to the Gantrex II document \"%s\"\nbefore %s?",
                                   wxString(name != nullptr ? name : ""), when);
  switch (AskSaveChanges(text, canCancel)) {
    case kIdSave: {
      wxBusyCursor busy;
      // A failed save returns kKept, so callers treat the changes as still open, as after Cancel.
      return robot.Save() ? SaveAnswer::kSaved : SaveAnswer::kKept;
    }
    case kIdDontSave:
      return SaveAnswer::kDiscarded;
    default:
      return SaveAnswer::kKept;
  }
}
