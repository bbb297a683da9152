#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/dcclient.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <chrono>

#include "core/arena/globals.h"
#include "core/messages.h"
#include "core/tournament/tournament.h"
#include "gantrex.xpm"  // drawn by the picture generator
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/menus.h"
#include "ui/shell/openfiles.h"
#include "ui/shell/prefs.h"
#include "ui/shell/recordings.h"
#include "ui/shell/toolbar.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/debugger.h"

namespace {

constexpr int kMinClientWidth = 540;
constexpr int kMinClientHeight = 345;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
  EVT_SIZE(MainWindow::Resize)
  EVT_CLOSE(MainWindow::OnClose)
  EVT_PAINT(MainWindow::Repaint)
  EVT_LEFT_DOWN(MainWindow::Click)
  EVT_LEFT_DCLICK(MainWindow::DoubleClick)
  EVT_MOTION(MainWindow::MouseMove)
  EVT_MENU_RANGE(kCmdFirst, kCmdLast, MainWindow::OnMenu)
  EVT_MENU(kCmdAbout, MainWindow::OnMenu)
  EVT_UPDATE_UI_RANGE(kCmdFirst, kCmdLast, MainWindow::UpdateMenu)
  EVT_UPDATE_UI(kCmdAbout, MainWindow::UpdateMenu)
  EVT_COMMAND_RANGE(kEnergyBoxId, kTurretBoxId, wxEVT_RADIOBOX, MainWindow::UpdateHardware)
  EVT_COMMAND_RANGE(kNoNegEnergyId, kFirstWeaponId + 9, wxEVT_CHECKBOX, MainWindow::UpdateHardware)
  EVT_COMBOBOX(kAttributeChoiceId, MainWindow::UpdateIcon)
  EVT_IDLE(MainWindow::OnIdle)
  EVT_CHAR_HOOK(MainWindow::OnCharHook)
  EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MainWindow::OnRecent)
  EVT_UPDATE_UI_RANGE(wxID_FILE1, wxID_FILE9, MainWindow::UpdateRecent)
wxEND_EVENT_TABLE();
// clang-format on

MainWindow::MainWindow()
    : wxFrame(nullptr, wxID_ANY, "Gantrex Generation II", wxDefaultPosition, wxSize(551, 390),
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN) {
  SetIcon(wxIcon(ICON_APP_MAIN_xpm));
  // The smallest client area in which every station fits: the six status rows
  // and the three summary lines of the arena, the palette and the icon strip
  // of the icon factory, the work area beside the 200-pixel column.
  SetMinClientSize(wxSize(kMinClientWidth, kMinClientHeight));
  MainMenu = BuildMenuBar();
  SetMenuBar(MainMenu);
  wxAcceleratorTable accelerators = BuildAcceleratorTable();
  SetAcceleratorTable(accelerators);
  delete RecentRobots;
  RecentRobots = new wxFileHistory(9, wxID_FILE1);
  if (wxMenuItem* recent = MainMenu->FindItem(kMenuRecent)) RecentRobots->UseMenu(recent->GetSubMenu());
  BuildToolBar(this);
  // The arena station is current at start, and the Edit menu belongs to the
  // editing stations.
  MainMenu->EnableTop(kEditMenu, false);
}

MainWindow::~MainWindow() {
  if (MainFrame == this) {
    delete RecentRobots;
    RecentRobots = nullptr;
    MainFrame = nullptr;
    MainMenu = nullptr;
  }
}

void MainWindow::Resize(wxSizeEvent&) {
  if (CurrentStation != kNoStation && CurrentStationClass != nullptr) CurrentStationClass->Resize();
}

void MainWindow::Repaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (CurrentStation != kNoStation && CurrentStationClass != nullptr) CurrentStationClass->Redraw(dc);
}

namespace {

// A full frame (every status row, the arena in any display mode) that Fastest
// put off: battles there may start and end hundreds of times a second, and a
// full frame costs more than a whole sample battle.
bool FrameOwed = false;

// Fastest draws at most one frame per frame period while battles run, forced
// or not.
bool FramesPaced() {
  return CombatSpeed == 240 && CurrentStation == kStationArena && TournamentManager.GetBattleState() &&
         !Debugger.HoldsBattle();
}

}  // namespace

void MainWindow::RedrawArena(bool force) {
  if (FramesPaced()) {
    FrameOwed = FrameOwed || force;
    if (std::chrono::steady_clock::now() - UIArena.lastFrame < cArena::kFramePeriod) return;
    force = FrameOwed;
  } else {
    force = force || FrameOwed;
  }
  FrameOwed = false;
  wxClientDC dc(this);
  UIArena.Redraw(dc, force);
}

void MainWindow::OweFrame() {
  if (FramesPaced())
    FrameOwed = true;
  else
    RepaintAll();
}

void MainWindow::RepaintAll() { Refresh(true); }

void MainWindow::Click(wxMouseEvent& event) {
  event.Skip();
  if (CurrentStation == kStationArena) {
    // The status panel is the band at the right edge; each robot has a row.
    int width = GetClientSize().GetWidth();
    if (width < kColumnWidth || event.GetX() <= width - kColumnWidth || event.GetY() < 0) return;
    long row = event.GetY() / kStatusRowHeight;
    SelectedRobot = TheArena.IsRobot(static_cast<UWord>(row)) ? row : -1;
    RedrawArena(true);
  } else if (CurrentStation == kStationIconFactory) {
    IconFactory.Click(event);
  }
}

void MainWindow::DoubleClick(wxMouseEvent& event) {
  event.Skip();
  if (CurrentStation == kStationIconFactory && event.LeftDClick()) IconFactory.Doubleclick(event);
}

void MainWindow::MouseMove(wxMouseEvent& event) {
  event.Skip();
  if (CurrentStation == kStationIconFactory && event.Dragging() &&
      (event.LeftIsDown() || event.MiddleIsDown() || event.RightIsDown()))
    IconFactory.Click(event);
}

void MainWindow::UpdateHardware(wxCommandEvent&) { HardwareStore.Update(); }

void MainWindow::UpdateIcon(wxCommandEvent&) { IconFactory.SetModified(); }

void MainWindow::OnRecent(wxCommandEvent& event) {
  if (RecentRobots == nullptr) return;
  const std::size_t i = static_cast<std::size_t>(event.GetId() - wxID_FILE1);
  if (i >= RecentRobots->GetCount()) return;
  const CommandRow* row = FindCommand(kMenuRecent);
  if (row != nullptr && row->rule != nullptr && !row->rule(kMenuRecent).enable) return;
  const wxString path = RecentRobots->GetHistoryFile(i);
  if (!wxFileName::FileExists(path)) {
    // A file that is gone leaves the list.
    RecentRobots->RemoveFileFromHistory(i);
    Error("%s no longer exists.", static_cast<const char*>(path.utf8_str()));
    return;
  }
  OpenRobotFile(path);
}

void MainWindow::UpdateRecent(wxUpdateUIEvent& event) {
  const CommandRow* row = FindCommand(kMenuRecent);
  if (row != nullptr && row->rule != nullptr) event.Enable(row->rule(kMenuRecent).enable);
}

void MainWindow::OnCharHook(wxKeyEvent& event) {
  if (CurrentStation == kStationDraftingBoard) {
    for (const AcceleratorKey& key : EditorKeys()) {
      if (key.key != event.GetKeyCode() || key.modifier != event.GetModifiers()) continue;
      wxCommandEvent command(wxEVT_MENU, key.command);
      command.SetEventObject(this);
      OnMenu(command);
      return;
    }
  }
  event.Skip();
}

// How long Fastest simulates between two looks at the window.
constexpr long kFastestSliceMs = 40;

void MainWindow::OnIdle(wxIdleEvent& event) {
  // A modal box shown during a chronon (a robot's print, a robot error) runs
  // its own event loop, and the toolkit's yield below handles idle time too:
  // both send idle events here, and no chronon may start inside another one.
  static bool busy = false;
  if (busy) {
    event.Skip();
    return;
  }
  busy = true;
  // The end of a tournament is seen here, whatever ended it.
  static bool tournamentRunning = false;
  if (TournamentManager.IsTournamentRunning()) {
    tournamentRunning = true;
  } else if (tournamentRunning) {
    tournamentRunning = false;
    TournamentEnded();
  }
  // Every battle's start is kept for File > Save Recording.
  CaptureNewBattle();
  if (Debugger.HoldsBattle()) {
    // The debugger moves the battle by its commands only; a robot error
    // answered by stopping the battle stops it here.
    if (BattleStopRequested) StopBattleNow(true);
  } else if (TournamentManager.GetBattleState()) {
    event.RequestMore();
    if (CombatSpeed == 240) {
      // Fastest runs as many chronons as fit in a slice of time, then draws
      // once: one chronon per idle event would leave the simulation waiting
      // on the toolkit's event loop, and no screen shows more frames than
      // that. The last chronon of a battle is always drawn.
      wxStopWatch slice;
      bool going = true;
      do {
        going = TournamentManager.SimulateChronon();
        CaptureNewBattle();
      } while (going && !BattleStopRequested && TournamentManager.GetBattleState() &&
               slice.Time() < kFastestSliceMs);
      // The last frame of a battle waits for the next idle event: a battle
      // started before it (a tournament's next bout, the player's next
      // battle) takes its place.
      if (going)
        RedrawArena(false);
      else
        FrameOwed = true;
    } else if (CombatSpeed == 120) {
      RedrawArena(!TournamentManager.SimulateChronon());
      CaptureNewBattle();
    } else if (CombatSpeed > 0 && static_cast<double>(BattleTimer.Time()) > 1000.0 / CombatSpeed) {
      RedrawArena(!TournamentManager.SimulateChronon());
      CaptureNewBattle();
      BattleTimer.Start(0);
    }
    // A robot error answered Yes during the chronon stops the battle now
    // that the chronon is over.
    if (BattleStopRequested) StopBattleNow(true);
  } else {
    // A robot error answered outside a battle has nothing to stop.
    BattleStopRequested = false;
    if (FrameOwed) RedrawArena(true);
  }
  SyncToolBar();
  MarkModifiedInTitle();
  // Let the window messages that wait be handled.
  wxTheApp->Yield(true);
  busy = false;
  event.Skip();
}

void MainWindow::OnClose(wxCloseEvent& event) {
  // A tournament's own speed is not the player's choice for later.
  if (SpeedBeforeTournament != 0 && TournamentManager.IsTournamentRunning()) {
    const long tournamentSpeed = CombatSpeed;
    CombatSpeed = SpeedBeforeTournament;
    WritePrefs();
    CombatSpeed = tournamentSpeed;
  } else {
    WritePrefs();
  }
  // The robots put aside for a replay come back to be asked about.
  UIArena.StopReplay();
  // Text typed on the drafting board or pixels painted in the icon factory
  // belong to the robot before it is asked about.
  CommitStationEdits();
  bool refused = false;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    Robot& robot = TheArena.GetRobot(i);
    if (!robot.IsModified()) continue;
    if (AskToSaveRobot(robot, "quitting", event.CanVeto()) == SaveAnswer::kKept && event.CanVeto())
      refused = true;
  }
  if (refused) {
    event.Veto();
    return;
  }
  Destroy();
}
