/*
 * Implements a fixture that starts the real game, a prompter that answers the game's questions
 * from queues while recording each one, and helpers that send menu commands, press dialog buttons
 * and keys, and capture the screen. GameTest::SetUp installs the prompter, points the game at the
 * build's data folder, makes an empty scratch folder per test, and clears the stored preferences
 * and the arena. Start runs the app's OnInit. TearDown closes the game through Stop and then
 * empties the arena again. Each prompter method records the question first and then takes the
 * front answer of its own queue, so answers must be scripted in the order the game asks.
 */
#include "game_fixture.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/tournament/tournament.h"
#include "support/paths.h"
#include "ui/datapath.h"
#include "ui/shell/app.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/prefs.h"

std::string GameDataFolder() { return GX_UI_DATA_DIR; }
std::string ArtefactFolder() { return GX_UI_ARTEFACT_DIR; }

// ---------------------------------------------------------------------------

int ScriptedPrompter::Message(wxWindow*, const wxString& text, const wxString& caption, long style) {
  messages.push_back({text, caption, style});
  if (!messageAnswers.empty()) {
    int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  // Without a scripted answer, a Yes/No box gets No and any other box gets OK. Only when
  // defaultMessages is off does an unscripted box also fail the test.
  if (!defaultMessages) ADD_FAILURE() << "unexpected message box " << caption << ": " << text;
  return (style & wxYES_NO) ? wxID_NO : wxID_OK;
}

wxString ScriptedPrompter::File(wxWindow*, const wxString& message, const wxString& wildcard, long style,
                                const wxString& initial) {
  files.push_back({message, wildcard, style, initial});
  if (fileAnswers.empty()) {
    // An unscripted file dialog fails the test and returns an empty string, the same reply as a
    // scripted Cancel.
    ADD_FAILURE() << "unexpected file dialog: " << message;
    return wxString();
  }
  wxString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool ScriptedPrompter::Text(wxWindow*, const wxString& prompt, const wxString& caption, const wxString& value,
                            wxString* answer) {
  texts.push_back({prompt, caption, value});
  if (textAnswers.empty()) {
    ADD_FAILURE() << "unexpected text question: " << prompt;
    return false;
  }
  std::pair<bool, wxString> scripted = textAnswers.front();
  textAnswers.pop_front();
  // The answer text is written only for an OK reply. After a cancelled reply, the caller's string
  // is left unchanged and false is returned.
  if (scripted.first) *answer = scripted.second;
  return scripted.first;
}

int ScriptedPrompter::Modal(wxDialog& dialog) {
  dialogs.push_back(dialog.GetName());
  // The text is read from whichever of the two named static texts the dialog holds, so dialogTexts
  // gains an entry only for dialogs that contain one of them.
  for (const char* name : {"SaveQuery", "RevertQuery"})
    if (wxStaticText* text = wxDynamicCast(dialog.FindWindow(XRCID(name)), wxStaticText))
      dialogTexts.push_back(text->GetLabel());
  if (!dialogAnswers.empty()) {
    DialogAnswer answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer(dialog);
  }
  // Once the scripted answers run out, only the two save-question dialogs fall back to
  // saveQuestionDefault. Stop relies on this to answer Don't Save at exit.
  if (saveQuestionDefault != 0 &&
      (dialog.GetName() == "rsrcSaveFile" || dialog.GetName() == "rsrcForceSaveFile"))
    return Press(dialog, saveQuestionDefault);
  ADD_FAILURE() << "unexpected dialog " << dialog.GetName();
  return kIdCancel;
}

std::vector<wxString> ScriptedPrompter::Captions(const wxString& caption) const {
  std::vector<wxString> out;
  for (const AskedMessage& m : messages)
    if (m.caption == caption) out.push_back(m.text);
  return out;
}

int Press(wxDialog& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  if (button == nullptr) {
    ADD_FAILURE() << "no button " << id << " in " << dialog.GetName();
    return -1;
  }
  // The click goes to the button's own handler with the button as its object, so the dialog's
  // button handling sets the end code that is returned.
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  return dialog.GetReturnCode();
}

DialogAnswer PressButton(int id) {
  return [id](wxDialog& dialog) { return Press(dialog, id); };
}

int PressKey(wxDialog& dialog, int key) {
  wxKeyEvent press(wxEVT_CHAR_HOOK);
  // wxEVT_CHAR_HOOK reaches the dialog before its controls, so the dialog's own key handling
  // decides which button the key stands for.
  press.m_keyCode = key;
  press.SetEventObject(&dialog);
  dialog.GetEventHandler()->ProcessEvent(press);
  return dialog.GetReturnCode();
}

DialogAnswer ChooseTournamentType(int type) {
  return [type](wxDialog& dialog) {
    // SetSelection sends no event, so the radio-box event is built and processed by hand before
    // the select-robots button is pressed.
    wxRadioBox* box = XRCCTRL(dialog, "radiobox2", wxRadioBox);
    box->SetSelection(type);
    wxCommandEvent choice(wxEVT_RADIOBOX, kIdTournamentType);
    choice.SetInt(type);
    choice.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(choice);
    return Press(dialog, kIdSelectRobots);
  };
}

DialogAnswer CloseBox() {
  return [](wxDialog& dialog) {
    // The return code is preset to -1, so a close that is vetoed or that ends without setting a
    // code answers -1.
    dialog.SetReturnCode(-1);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog.GetId());
    close.SetEventObject(&dialog);
    close.SetCanVeto(true);
    dialog.GetEventHandler()->ProcessEvent(close);
    return dialog.GetReturnCode();
  };
}

void Command(int id) {
  // ASSERT_NE in a void function returns only from this helper. A missing frame records a failure
  // and sends no command.
  ASSERT_NE(MainFrame, nullptr);
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(MainFrame);
  MainFrame->GetEventHandler()->ProcessEvent(event);
}

void Pump() {
  // Queued events are handled before the idle pass, so work posted by the last command is done
  // within one call.
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

bool MenuEnabled(int id) {
  // Menu states are recomputed before each read. Otherwise a state from before the last command
  // would be returned.
  MainMenu->UpdateMenus();
  return MainMenu->IsEnabled(id);
}

bool MenuChecked(int id) {
  MainMenu->UpdateMenus();
  return MainMenu->IsChecked(id);
}

wxString MenuLabel(int id) {
  MainMenu->UpdateMenus();
  return MainMenu->GetLabel(id);
}

// ---------------------------------------------------------------------------

void GameTest::SetUp() {
  SetPrompter(&prompter);
  SetDataFolderOverride(GameDataFolder());
  SetDataFolderOnly(false);
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  scratch = ArtefactFolder() + "/scratch/" + info->test_suite_name() + "." + info->name();
  // The folder is removed and recreated, so files from an earlier run of the same test can never
  // satisfy its file checks.
  wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(scratch, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  // Every test starts from a fresh configuration store.
  wxConfig(prefs::kStore).DeleteAll();
  // The arena and the tournament are global and outlive each test, so they are reset here as well
  // as in TearDown.
  EmptyArena();
  TournamentManager.SetMaxPts(10000);
  SelectedRobot = -1;
}

void GameTest::TearDown() {
  Stop();
  EmptyArena();
  SetPrompter(nullptr);
  SetDataFolderOnly(false);
}

bool GameTest::Start() {
  // started records whether OnInit succeeded. Stop uses it to choose between the Exit command and
  // destroying the frame directly.
  started = wxTheApp->OnInit();
  Pump();
  return started;
}

void GameTest::Stop() {
  if (MainFrame != nullptr) {
    // Exit may ask about unsaved robots. Don't Save lets it finish without writing anything.
    prompter.saveQuestionDefault = kIdDontSave;
    if (started) {
      Command(kCmdExit);
    } else {
      MainFrame->Destroy();
    }
    Pump();
  }
  started = false;
  // Whatever is left (a splash) goes too.
  for (wxWindow* window : wxTopLevelWindows) window->Destroy();
  Pump();
}

std::string GameTest::Scratch(const std::string& name) const { return scratch + "/" + name; }

std::string GameTest::MakeRobotFile(const std::string& name, const std::string& sourceFile) {
  std::string own = SourceDir() + "/tests/ui/data/" + sourceFile;
  // A source in tests/ui/data takes precedence over the shared battle source of the same name.
  std::ifstream in(wxFileName::FileExists(own) ? own : TestData("battle/" + sourceFile));
  std::stringstream source;
  source << in.rdbuf();
  Robot robot;
  robot.SetRobotName(name.c_str());
  robot.SetSource(source.str().c_str());
  EXPECT_TRUE(robot.Compile()) << sourceFile;
  HARDWARE hardware;
  DefaultHardware(hardware);
  robot.SetHardware(hardware);
  std::string path = Scratch(name + ".bot");
  robot.SetSaveFile(path.c_str());
  EXPECT_TRUE(robot.Save()) << path;
  return path;
}

void GameTest::EmptyArena() {
  if (TournamentManager.GetBattleState()) TournamentManager.StopBattle();
  while (TheArena.GetNumRobots() > 0) TournamentManager.RemoveRobot(0);
}

int GameTest::RunBattleToEnd(int limit) {
  int idles = 0;
  // Each idle event sent to the frame advances the battle. The limit bounds the loop, so a battle
  // that never ends returns the limit instead of hanging.
  while (TournamentManager.GetBattleState() && idles < limit) {
    wxIdleEvent idle;
    MainFrame->GetEventHandler()->ProcessEvent(idle);
    ++idles;
  }
  return idles;
}

// Saves what the screen shows of a window.
bool CaptureWindow(wxWindow* window, const std::string& path) {
  window->Raise();
  window->Refresh();
  window->Update();
  // The window must be mapped and painted before the screen shows it.
  for (int i = 0; i < 10; ++i) {
    Pump();
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
  wxRect area = window->GetScreenRect();
  wxBitmap shot(area.GetWidth(), area.GetHeight());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
  }
  // Saving a PNG needs a registered handler, and it is added only on first use.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  return shot.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}
