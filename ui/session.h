// The session: the few process-wide facts of the game's one window that the
// stations may read and set (the main window, the current station, the
// selected robot, the combat speed and display, the battle timer), and the
// ids and sizes every layer of the UI shares. The shell (ui/shell/) owns the
// window and drives the session; a station (ui/stations/) includes this, the
// core, ui/widgets/ and its station interface, never the shell.
#pragma once

#include <wx/stopwatch.h>

class Robot;
class cStation;
class wxFrame;

// Command ids: the menu items, the accelerators and the stations (the View ids
// are also the values of CurrentStation, the Display ids those of
// CombatDisplay). The menu texts and keys are in the shell's command table.
enum Command {
  kCmdAbout = 5013,
  kCmdFirst = 6000,
  kCmdNew = 6001,
  kCmdOpen = 6002,
  kCmdSave = 6003,
  kCmdSaveAs = 6004,
  kCmdDuplicate = 6005,
  kCmdRevert = 6006,
  kCmdClose = 6007,
  kCmdRename = 6008,
  kCmdPreferences = 6009,
  kCmdExit = 6010,
  kMenuRecent = 6011,
  kCmdSettings = 6012,  // File > Settings (the Recent Robots items are wxID_FILE1 .. wxID_FILE9)
  kCmdOpenRecording = 6013,
  kCmdSaveRecording = 6014,
  kCmdExportAnimation = 6015,
  kCmdCloseRecording = 6016,
  kCmdUndo = 6050,
  kCmdRedo = 6051,
  kCmdCut = 6052,
  kCmdCopy = 6053,
  kCmdPaste = 6054,
  kCmdClear = 6055,
  kCmdSelectAll = 6056,
  kCmdCompile = 6057,
  kCmdCountInstructions = 6058,
  kCmdFind = 6060,
  kCmdReplace = 6061,
  kCmdFindNext = 6062,
  kCmdFindPrevious = 6063,
  kCmdGoToDefinition = 6064,
  kNoStation = 6099,
  kStationArena = 6100,
  kStationDraftingBoard = 6101,
  kStationHardwareStore = 6102,
  kStationIconFactory = 6103,
  kStationRecordingStudio = 6104,
  kCmdStartBattle = 6150,
  kCmdReplayBattle = 6151,  // no menu item: Ctrl+B and Ctrl+H
  kCmdZoomIn = 6152,
  kCmdZoomOut = 6153,
  kCmdPlaySounds = 6154,
  kCmdUseDebugger = 6155,
  kCmdSetTeam = 6156,
  kCmdTournament = 6157,
  kCmdSetMaxPoints = 6158,
  kCmdShowHistory = 6159,
  kMenuDisplay = 6160,
  kCmdDisplayBattle = 6161,
  kCmdDisplayStats = 6162,
  kCmdDisplayNothing = 6163,
  kMenuSpeed = 6164,
  kCmdFastest = 6165,
  kCmdFast = 6166,
  kCmdNormal = 6167,
  kCmdSlow = 6168,
  kCmdSlower = 6169,
  kCmdSlowest = 6170,
  kCmdZoomFit = 6180,
  kCmdShowBattleLog = 6181,
  kCmdHelp = 6200,
  kCmdLast = 6200,
};

// Every station divides the client area into a work area on the left and a
// column this wide at the right edge (the arena's status panel, the drafting
// board's information, the store's price, the icon factory's palette).
constexpr int kColumnWidth = 200;
// One robot's row in the status panel (and at the foot of the columns).
constexpr int kStatusRowHeight = 50;

// The single top-level window, parent of every station window and dialog;
// null before start-up and after Exit.
extern wxFrame* MainFrame;
// The id of the current station (kStationArena .. kStationIconFactory),
// kNoStation while none is (during a switch and after Exit).
extern int CurrentStation;
extern cStation* CurrentStationClass;  // null after Exit
// The arena slot the file and robot commands act on, or -1.
extern long SelectedRobot;
// Chronons per second: 240, 120, 60, 30, 12 or 2 (the two fastest run as
// fast as the machine allows).
extern long CombatSpeed;
// kCmdDisplayBattle battle and status panel, kCmdDisplayStats status panel
// only, kCmdDisplayNothing nothing.
extern long CombatDisplay;
// Paces the chronons at the slower speeds: restarted when a battle starts,
// paused when it is stopped.
extern wxStopWatch BattleTimer;

// Whether SelectedRobot names a robot in the arena, and that robot (null when
// it does not).
bool HasSelectedRobot();
Robot* SelectedBot();
