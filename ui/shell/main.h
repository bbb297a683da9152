// The application shell: the main window, the shell's own globals (the menu
// bar, the help book, the battle and tournament bookkeeping), and the
// switching of its stations. The facts stations share (the current station,
// the selected robot, the speed and display) are the session's
// (ui/session.h); the shell is the only layer that knows every station.
#pragma once

#include <wx/frame.h>

#include "ui/session.h"

class wxFileHistory;
class wxHtmlHelpController;
class wxMenuBar;

class MainWindow;

// The session's MainFrame as the shell's main window.
MainWindow* TheMainWindow();
extern wxMenuBar* MainMenu;
extern wxHtmlHelpController* HelpController;
// The combat speed chosen before the running tournament started, 0 when none
// runs: the player may run a tournament at another speed (Fastest), and the
// arena's speed comes back when it ends.
extern long SpeedBeforeTournament;
// Called once when a tournament has ended (run to its end or stopped): the
// speed chosen before it comes back and its ranked report is shown.
void TournamentEnded();

// The main window's title becomes "Gantrex II: " followed by text.
void SetTitle(const char* text);
// The title starts with "* " while the selected robot has changes not saved
// (in the robot or still in the current station); checked when idle.
void MarkModifiedInTitle();
constexpr const char* kModifiedMark = "* ";

// File > Recent Robots: the last nine robot files opened or saved, newest
// first, kept in the preferences (group "recent").
extern wxFileHistory* RecentRobots;
void RememberRobotFile(const wxString& path);

// Makes station `target` (a View id) current: the current station is
// deinitialised and the target initialised; if the target refuses, the
// previous station is initialised again and stays current. The Arena and Edit
// menus follow the station. Switching to the current station does nothing
// unless `force` is set.
void SwitchStation(int target, bool force = false);
// The station object of a View id, or null.
cStation* StationOf(int id);

// Set when the player asks, from a robot error, to stop the battle; a battle
// being started, or the chronon being simulated, is then stopped as soon as it
// returns (StopBattleNow).
extern bool BattleStopRequested;
// Stops the battle in progress as the Stop Battle command does (scores it,
// pauses the timer, resets the menu label and the pictures); with `repaint`
// the window is repainted.
void StopBattleNow(bool repaint);

// The single top-level window. Everything a station shows is drawn on it or
// on the station's child windows.
class MainWindow : public wxFrame {
 public:
  MainWindow();
  ~MainWindow() override;

  // Commands and their enabling rules (ids 6000 to 6200 and 5013).
  void OnMenu(wxCommandEvent& event);
  void UpdateMenu(wxUpdateUIEvent& event);

  void Resize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void Repaint(wxPaintEvent& event);
  void Click(wxMouseEvent& event);
  void DoubleClick(wxMouseEvent& event);
  void MouseMove(wxMouseEvent& event);
  void UpdateHardware(wxCommandEvent& event);
  void UpdateIcon(wxCommandEvent& event);
  // File > Recent Robots items (wxID_FILE1 .. wxID_FILE9).
  void OnRecent(wxCommandEvent& event);
  void UpdateRecent(wxUpdateUIEvent& event);
  // The drafting board's own keys (EditorKeys, ui/shell/menus.h) before the
  // focused control sees them.
  void OnCharHook(wxKeyEvent& event);
  // The main loop: while a battle is in progress, one chronon per idle event
  // at the two fastest speeds, else one per 1000 / CombatSpeed milliseconds.
  void OnIdle(wxIdleEvent& event);

  // Draws the arena and the status panel now (only while the arena station
  // is current). While battles run at Fastest, at most one frame per
  // cArena::kFramePeriod is drawn; a forced one put off is drawn with the next
  // frame, or at the next idle event without a battle.
  void RedrawArena(bool force);
  // The core's "repaint everything": during battles at Fastest a full frame
  // owed to the next frame, else RepaintAll.
  void OweFrame();
  // Repaints the whole window, erasing the background.
  void RepaintAll();

 private:
  wxDECLARE_EVENT_TABLE();
};

class Robot;

// Hands the current station's pending edits (typed text, painted pixels) to
// the selected robot, so that a question about unsaved changes sees them.
void CommitStationEdits();

// What became of a robot with unsaved changes after the save question.
enum class SaveAnswer {
  kSaved,      // "Save", and the file was written
  kDiscarded,  // "Don't Save"
  kKept,       // "Cancel" (or the close box), or a save that failed
};
// The one save question about a modified robot: "Save changes to the Gantrex
// II document "NAME"\nbefore WHEN?" from "rsrcSaveFile" (or, when the answer
// cannot be Cancel, "rsrcForceSaveFile"); Save writes the robot's file. Every
// place that may lose a robot's changes asks through here.
SaveAnswer AskToSaveRobot(Robot& robot, const char* when, bool canCancel);
