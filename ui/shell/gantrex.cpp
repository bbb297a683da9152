#include "ui/shell/gantrex.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "core/arena/globals.h"
#include "core/language/compiler.h"
#include "core/tournament/tournament.h"
#include "ui/prompter.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/editor.h"

namespace {

GuiMessageSink gSink;

// Message texts carry robot names and sources as stored: UTF-8, or Latin-1
// from an older file.
wxString FromBytes(const std::string& text) {
  wxString utf8 = wxString::FromUTF8(text.c_str());
  if (utf8.empty() && !text.empty()) return wxString(text.c_str(), wxConvISO8859_1);
  return utf8;
}

int Box(const std::string& text, const char* caption, long style) {
  return CurrentPrompter().Message(MainFrame, FromBytes(text), caption, style);
}

// The drafting board shows the compiler's boxes through the same prompter.
void EditorBox(const wxString& text, const wxString& caption) {
  CurrentPrompter().Message(MainFrame, text, caption, wxOK | wxICON_EXCLAMATION);
}

}  // namespace

void GuiMessageSink::Notify(const std::string& text) { Box(text, "Note", wxOK | wxICON_INFORMATION); }

void GuiMessageSink::Error(const std::string& text) { Box(text, "Error", wxOK | wxICON_ERROR); }

void GuiMessageSink::RobotPrint(const std::string& text) {
  Box(text, "Robot Message", wxOK | wxICON_INFORMATION);
}

void GuiMessageSink::RobotError(const std::string& text, int robot, Word instruction) {
  // With several robots in the arena the player must see whose error it is.
  std::string named = text;
  if (robot >= 0 && TheArena.IsRobot(static_cast<UWord>(robot))) {
    const char* name = TheArena.GetRobot(static_cast<UWord>(robot)).GetRobotName();
    if (name != nullptr && *name != '\0') named = std::string("Robot ") + name + ": " + text;
  }
  // Where the failing word was written, as the command-line tool says it:
  // "at line L column C: TOKEN", on a line of its own before the question.
  const SourceLocation* at = robot >= 0 && TheArena.IsRobot(static_cast<UWord>(robot))
                                 ? TheArena.GetRobot(static_cast<UWord>(robot)).LocateWord(instruction)
                                 : nullptr;
  static const std::string question = "  Go to error?";
  if (at != nullptr && named.size() >= question.size() &&
      named.compare(named.size() - question.size(), question.size(), question) == 0)
    named.replace(named.size() - question.size(), question.size(),
                  "\nat " + PlaceText(*at) + "\n\nGo to error?");
  int answer = Box(named, "Error", wxYES_NO | wxNO_DEFAULT | wxICON_ERROR);
  if (answer == wxID_YES) GoToRobotError(robot, instruction);
}

void GuiMessageSink::CompileError(const std::string& text, long position, long length) {
  DraftingBoard.CompileError(text, position, length);
}

void GuiMessageSink::CompileWarning(const std::string& text) { DraftingBoard.CompileWarning(text); }

void GuiMessageSink::SelectCode(long position, long length) { DraftingBoard.SelectCode(position, length); }

void GuiMessageSink::Beep() { wxBell(); }

MessageSink* InstallGuiMessageSink() {
  cEditor::showMessage = EditorBox;
  return SetMessageSink(&gSink);
}

void GoToRobotError(int robot, Word instruction) {
  bool known = robot >= 0 && TheArena.IsRobot(static_cast<UWord>(robot));
  if (known) SelectedRobot = robot;
  // The arena stops at once (no other robot takes its turn); the battle is
  // stopped and scored, as a stop by hand, once the chronon has returned and
  // the failing robot has died of its error. Scoring it here, inside the
  // chronon, would score the bout twice.
  BattleStopRequested = true;
  TheArena.StopBattle();
  SwitchStation(kStationDraftingBoard, true);
  // A robot that was never compiled has no source to show.
  if (!known) return;
  const char* source = TheArena.GetRobot(static_cast<UWord>(robot)).GetSource();
  if (source != nullptr && instruction >= 0) SelectToken(source, static_cast<unsigned long>(instruction));
}
