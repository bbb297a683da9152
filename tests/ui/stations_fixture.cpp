/*
 * Runs the game's real main window and stations inside the test program and keeps them in a known
 * state between tests. ResetGame calls StartGame, which builds the toolkit, window and stations
 * only when they are missing. It then stops any battle, removes every robot and clears the
 * prompter. StopGame tears all of it down again, and Pump drains pending events so that each
 * step's effects are visible. Every message box and modal dialog goes to one recording prompter.
 */
#include "tests/ui/stations_fixture.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/tournament/tournament.h"
#include "tests/support/paths.h"
#include "ui/shell/arenaview.h"
#include "ui/shell/commands.h"
#include "ui/datapath.h"
#include "ui/shell/gantrex.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/UIsound.h"
#include "ui/stations/debugger.h"
#include "ui/stations/editor.h"

#ifndef GX_UI_DATA_DIR
#error "the stations' tests need the build's data folder (GX_UI_DATA_DIR)"
#endif

namespace stations_test {

namespace {
// The only prompter; its boxes pile up until ResetGame clears them.
TestPrompter gPrompter;
// Image handlers are installed once per process, even across windows.
bool gStarted = false;
}  // namespace

int TestPrompter::Message(wxWindow*, const wxString& text, const wxString& caption, long style) {
  boxes.push_back({text.utf8_string(), caption.utf8_string()});
  // Yes/no questions get the answer the test set; every other box answers OK.
  if (style & wxYES_NO) return yesNoAnswer;
  return wxID_OK;
}

int TestPrompter::Modal(wxDialog& dialog) {
  // With no answer function set, every modal dialog is cancelled.
  return modalAnswer != nullptr ? modalAnswer(dialog) : wxID_CANCEL;
}

TestPrompter& Prompts() { return gPrompter; }

void StartGame() {
  if (wxTheApp == nullptr) {
    // Alone (outside the GUI test program's own entry): start the toolkit.
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp());
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
  }
  if (!gStarted) {
    wxInitAllImageHandlers();
    gStarted = true;
  }
  SetDataFolderOverride(std::string(GX_UI_DATA_DIR) + "/pictures");
  InstallGuiMessageSink();
  InstallArenaView();
  SetPrompter(&gPrompter);
  // A window with a current station means everything is already up.
  if (MainFrame != nullptr && CurrentStationClass != nullptr) return;
  if (MainFrame == nullptr) {
    MainFrame = new MainWindow;
    MainFrame->SetClientSize(800, 600);
    MainFrame->Show();
  }
  cStation* const stations[] = {&UIArena,     &DraftingBoard,   &HardwareStore,
                                &IconFactory, &RecordingStudio, &Debugger};
  for (cStation* station : stations) station->Create();
  InitMath();
  UIArena.Init();
  CurrentStationClass = &UIArena;
  CurrentStation = kStationArena;
  Pump();
}

void StopGame() {
  if (MainFrame == nullptr) return;
  ResetGame();
  CurrentStation = kNoStation;
  if (CurrentStationClass != nullptr) CurrentStationClass->Deinit();
  CurrentStationClass = nullptr;
  // The current station is deinitialised first, and only then are the stations destroyed.
  cStation* const stations[] = {&UIArena, &DraftingBoard, &HardwareStore, &IconFactory, &RecordingStudio};
  for (cStation* station : stations) station->Destroy();
  MainFrame->Destroy();
  MainFrame = nullptr;
  // Destroy only schedules the window's deletion; Pump lets it happen.
  Pump();
  SetPrompter(nullptr);
}

void Pump() {
  // Three rounds, so that events raised while handling others are handled too; without an active
  // loop it falls back to wxYield.
  for (int k = 0; k < 3; ++k) {
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop != nullptr)
      loop->YieldFor(wxEVT_CATEGORY_ALL);
    else
      wxYield();
  }
}

void Switch(int id) {
  SwitchStation(id);
  Pump();
}

void ResetGame() {
  StartGame();
  // Any battle is stopped before switching stations and removing robots.
  if (TournamentManager.GetBattleState()) UIArena.StopBattle();
  Switch(kStationArena);
  ResetIcons();
  while (TheArena.GetNumRobots() > 0) TournamentManager.RemoveRobot(0);
  SelectedRobot = -1;
  CombatDisplay = kCmdDisplayBattle;
  UIArena.zoomLevel = 1;
  MainFrame->SetClientSize(800, 600);
  UIArena.Resize();
  gPrompter.boxes.clear();
  // Yes/no questions default to No, so tests must ask for Yes explicitly.
  gPrompter.yesNoAnswer = wxID_NO;
  gPrompter.modalAnswer = nullptr;
  Pump();
}

long AddRobot(const char* name, const char* source) {
  Robot robot;
  robot.SetRobotName(name);
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  if (source != nullptr) {
    robot.SetSource(source);
    // The compile result is not checked here.
    robot.Compile();
  }
  TournamentManager.AddRobot(robot);
  return static_cast<long>(TheArena.GetNumRobots()) - 1;
}

long AddSampleRobot(const std::string& file) {
  std::ifstream in(SourceDir() + "/robots/src/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  Robot robot;
  std::string name = file.substr(0, file.find('.'));
  robot.SetRobotName(name.c_str());
  HARDWARE hw;
  DefaultHardware(hw);
  // "# Hardware:" is 11 characters long. The rest of that line is wrapped as a hardware block in a
  // temporary file, and the default hardware is kept if ReadHardware rejects it.
  std::size_t at = source.find("# Hardware:");
  if (at != std::string::npos) {
    std::size_t end = source.find('\n', at);
    std::string words = source.substr(at + 11, end - at - 11);
    std::FILE* block = std::tmpfile();
    std::fprintf(block, "1000 %s END_HARDWARE\n", words.c_str());
    std::rewind(block);
    HARDWARE read;
    if (ReadHardware(block, read)) hw = read;
    std::fclose(block);
  }
  robot.SetHardware(hw);
  robot.SetSource(source.c_str());
  robot.Compile();
  TournamentManager.AddRobot(robot);
  return static_cast<long>(TheArena.GetNumRobots()) - 1;
}

}  // namespace stations_test
