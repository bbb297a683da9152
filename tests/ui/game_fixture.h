// Starts the real game (GantrexApp::OnInit) for each test, answers its
// questions through a scripted prompter, and shuts it down again through the
// Exit command. Every message box, file, text and dialog question the game
// asks must have been scripted: an unexpected one fails the test.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/prompter.h"

class wxWindow;

struct AskedMessage {
  wxString text;
  wxString caption;
  long style;
};

struct AskedFile {
  wxString message;
  wxString wildcard;
  long style;
  wxString initial;
};

struct AskedText {
  wxString prompt;
  wxString caption;
  wxString value;
};

using DialogAnswer = std::function<int(wxDialog&)>;

class ScriptedPrompter : public Prompter {
 public:
  int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
  wxString File(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                const wxString& initial = wxString()) override;
  bool Text(wxWindow* parent, const wxString& prompt, const wxString& caption, const wxString& value,
            wxString* answer) override;
  int Modal(wxDialog& dialog) override;

  // Answers, used in order. A message box without a scripted answer gets OK
  // (or No for a Yes/No question) when `defaultMessages` is set.
  std::deque<int> messageAnswers;
  bool defaultMessages = true;
  std::deque<wxString> fileAnswers;  // empty text: Cancel
  std::deque<std::pair<bool, wxString>> textAnswers;
  std::deque<DialogAnswer> dialogAnswers;
  // Answers every save question (after the scripted dialog answers run out).
  int saveQuestionDefault = 0;  // 0: none

  // What was asked.
  std::vector<AskedMessage> messages;
  std::vector<AskedFile> files;
  std::vector<AskedText> texts;
  std::vector<wxString> dialogs;      // resource names of the dialogs shown
  std::vector<wxString> dialogTexts;  // "SaveQuery" or "RevertQuery" texts

  std::vector<wxString> Captions(const wxString& caption) const;
  std::vector<wxString> ErrorTexts() const { return Captions("Error"); }
};

// Dialog answers.
// Presses the button with this id (as the player's click would) and returns
// the dialog's end code.
int Press(wxDialog& dialog, int id);
DialogAnswer PressButton(int id);
// Chooses a type in the tournament dialog as a click on the radio box would,
// and goes on to the roster.
DialogAnswer ChooseTournamentType(int type);
// Sends the dialog's close box.
DialogAnswer CloseBox();
// A key as the toolkit hands it to a dialog before its controls see it;
// returns the dialog's end code.
int PressKey(wxDialog& dialog, int key);

// Sends one command as the menu would.
void Command(int id);
// Lets the game handle its pending events and idle time once.
void Pump();
// Recomputes the menu states and reads one.
bool MenuEnabled(int id);
bool MenuChecked(int id);
wxString MenuLabel(int id);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game; false when its start-up fails.
  bool Start();
  // Closes the game through the Exit command, answering Don't Save.
  void Stop();
  // A scratch folder of this test and a path in it.
  std::string Scratch(const std::string& name) const;
  // Writes a compiled robot with default hardware to a file in the scratch
  // folder and returns its path. The source is a file of tests/ui/data or
  // tests/data/battle.
  std::string MakeRobotFile(const std::string& name, const std::string& sourceFile);
  // Removes every robot from the arena.
  static void EmptyArena();
  // Runs idle events until no battle is in progress (at most `limit`).
  int RunBattleToEnd(int limit);

  ScriptedPrompter prompter;
  std::string scratch;
  bool started = false;
};

// Saves what the screen shows of a window as a PNG file (a test artefact for
// people to look at); false when it cannot be written.
bool CaptureWindow(wxWindow* window, const std::string& path);

// The build's data folder (dialog resources, pictures, help book).
std::string GameDataFolder();
// Where tests leave artefacts (the screenshot).
std::string ArtefactFolder();
