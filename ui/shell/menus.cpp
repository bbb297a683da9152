#include "ui/shell/menus.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <vector>

#include "ui/shell/commands.h"

const AcceleratorKey kAccelerators[] = {
    {wxACCEL_ALT, 'N', kCmdNew},
    {wxACCEL_ALT, 'O', kCmdOpen},
    {wxACCEL_ALT, 'D', kCmdDuplicate},
    {wxACCEL_ALT, 'S', kCmdSave},
    {wxACCEL_ALT, 'W', kCmdClose},
    {wxACCEL_ALT, 'Q', kCmdExit},
    {wxACCEL_CTRL, 'Z', kCmdUndo},
    {wxACCEL_CTRL, 'X', kCmdCut},
    {wxACCEL_CTRL, 'C', kCmdCopy},
    {wxACCEL_CTRL, 'V', kCmdPaste},
    {wxACCEL_CTRL, 'A', kCmdSelectAll},
    {wxACCEL_CTRL, 'K', kCmdCompile},
    {wxACCEL_ALT, '1', kStationArena},
    {wxACCEL_ALT, '2', kStationDraftingBoard},
    {wxACCEL_ALT, '3', kStationHardwareStore},
    {wxACCEL_ALT, '4', kStationIconFactory},
    {wxACCEL_ALT, '5', kStationRecordingStudio},
    {wxACCEL_ALT, '7', kCmdDisplayBattle},
    {wxACCEL_ALT, '8', kCmdDisplayStats},
    {wxACCEL_ALT, '9', kCmdDisplayNothing},
    {wxACCEL_ALT, 'B', kCmdStartBattle},
    {wxACCEL_ALT, 'S', kCmdPlaySounds},  // shadowed by Save above
    {wxACCEL_NORMAL, WXK_F1, kCmdHelp},
    {wxACCEL_ALT, 'A', kCmdAbout},
    {wxACCEL_ALT, 'H', kCmdStartBattle},
    {wxACCEL_CTRL, 'B', kCmdReplayBattle},
    {wxACCEL_CTRL, 'H', kCmdReplayBattle},
};
const std::size_t kAcceleratorCount = sizeof kAccelerators / sizeof kAccelerators[0];

long SpeedOfCommand(int id) {
  switch (id) {
    case kCmdFastest:
      return 240;
    case kCmdFast:
      return 120;
    case kCmdNormal:
      return 60;
    case kCmdSlow:
      return 30;
    case kCmdSlower:
      return 12;
    case kCmdSlowest:
      return 2;
    default:
      return 0;
  }
}

wxAcceleratorTable BuildAcceleratorTable() {
  std::vector<wxAcceleratorEntry> entries;
  for (std::size_t i = 0; i < kAcceleratorCount; ++i)
    entries.emplace_back(kAccelerators[i].modifier, kAccelerators[i].key, kAccelerators[i].command);
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

wxMenuBar* BuildMenuBar() {
  wxMenu* file = new wxMenu;
  file->Append(kCmdNew, "&New...\tAlt+N");
  file->Append(kCmdOpen, "&Open...\tAlt+O");
  file->Append(kCmdDuplicate, "&Duplicate\tAlt+D");
  file->AppendSeparator();
  file->Append(kCmdSave, "&Save\tAlt+S");
  file->Append(kCmdSaveAs, "Save &As...");
  file->Append(kCmdClose, "&Close\tAlt+W");
  file->Append(kCmdRevert, "&Revert");
  file->AppendSeparator();
  file->Append(kCmdRename, "Rename Robot");
  file->AppendSeparator();
  file->Append(kCmdPreferences, "&Preferences");
  file->AppendSeparator();
  file->Append(kCmdExit, "E&xit\tAlt+Q");
  file->Enable(kCmdPreferences, false);

  wxMenu* edit = new wxMenu;
  edit->Append(kCmdUndo, "&Undo\tCtrl+Z");
  edit->Append(kCmdRedo, "&Redo");
  edit->AppendSeparator();
  edit->Append(kCmdCut, "Cu&t\tCtrl+X");
  edit->Append(kCmdCopy, "&Copy\tCtrl+C");
  edit->Append(kCmdPaste, "&Paste\tCtrl+V");
  edit->Append(kCmdClear, "Clear");
  edit->Append(kCmdSelectAll, "Select &All\tCtrl+A");
  edit->AppendSeparator();
  edit->Append(kCmdCountInstructions, "Count Instructions");
  edit->AppendSeparator();
  edit->Append(kCmdCompile, "Compile\tCtrl+K");

  wxMenu* view = new wxMenu;
  view->AppendCheckItem(kStationArena, "&Arena\tAlt+1");
  view->AppendCheckItem(kStationDraftingBoard, "&Drafting Board\tAlt+2");
  view->AppendCheckItem(kStationHardwareStore, "&Hardware Store\tAlt+3");
  view->AppendCheckItem(kStationIconFactory, "&Icon Factory\tAlt+4");
  view->AppendCheckItem(kStationRecordingStudio, "&Recording Studio\tAlt+5");
  view->Check(kStationArena, true);
  view->Enable(kStationRecordingStudio, false);

  wxMenu* display = new wxMenu;
  display->AppendCheckItem(kCmdDisplayBattle, "Battle && Stats\tAlt+7");
  display->AppendCheckItem(kCmdDisplayStats, "Stats\tAlt+8");
  display->AppendCheckItem(kCmdDisplayNothing, "Nothing\tAlt+9");

  wxMenu* speed = new wxMenu;
  speed->AppendCheckItem(kCmdFastest, "Fastest");
  speed->AppendCheckItem(kCmdFast, "Fast");
  speed->AppendCheckItem(kCmdNormal, "Normal");
  speed->AppendCheckItem(kCmdSlow, "Slow");
  speed->AppendCheckItem(kCmdSlower, "Slower");
  speed->AppendCheckItem(kCmdSlowest, "Slowest");

  wxMenu* arena = new wxMenu;
  arena->Append(kCmdStartBattle, kStartBattleLabel);
  arena->AppendSeparator();
  arena->Append(kCmdSetTeam, "Set Tea&m...");
  arena->AppendCheckItem(kCmdUseDebugger, "Use &Debugger");
  arena->AppendSeparator();
  arena->Append(kCmdZoomIn, "Zoom &In");
  arena->Append(kCmdZoomOut, "Zoom &Out");
  arena->AppendCheckItem(kCmdPlaySounds, "&Play Sounds\tAlt+S");
  arena->Append(kMenuDisplay, "Display", display);
  arena->Append(kMenuSpeed, "Speed", speed);
  arena->AppendSeparator();
  arena->Append(kCmdShowHistory, "Show History");
  arena->Append(kCmdSetMaxPoints, "Set Max Points...");
  arena->Append(kCmdTournament, "&Tournament...");
  arena->Enable(kCmdUseDebugger, false);
  arena->Enable(kCmdPlaySounds, false);
  arena->Enable(kCmdShowHistory, false);

  wxMenu* help = new wxMenu;
  help->Append(kCmdHelp, "&Help\tF1");
  help->Append(kCmdAbout, "&About\tAlt+A");

  wxMenuBar* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  bar->Append(view, "&View");
  bar->Append(arena, "&Arena");
  bar->Append(help, "&Help");
  return bar;
}
