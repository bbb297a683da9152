// Command ids: the menu items, the accelerators and the stations (the View
// ids are also the values of CurrentStation).
#pragma once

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
  kCmdUndo = 6050,
  kCmdRedo = 6051,
  kCmdCut = 6052,
  kCmdCopy = 6053,
  kCmdPaste = 6054,
  kCmdClear = 6055,
  kCmdSelectAll = 6056,
  kCmdCompile = 6057,
  kCmdCountInstructions = 6058,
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
  kCmdHelp = 6200,
  kCmdLast = 6200,
};

// Positions of the menus in the menu bar.
enum MenuPosition { kFileMenu = 0, kEditMenu = 1, kViewMenu = 2, kArenaMenu = 3, kHelpMenu = 4 };

// The speed of a Speed item (240, 120, 60, 30, 12 or 2 chronons per second),
// or 0 for any other id.
long SpeedOfCommand(int id);

constexpr const char* kStartBattleLabel = "&Start Battle\tAlt+B";
constexpr const char* kStopBattleLabel = "&Stop Battle\tAlt+B";
