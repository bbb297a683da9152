// The stations' tests run the real main window and stations under an X
// display (Xvfb in CI). StartGame brings the toolkit up once for the whole
// test program, builds the main window and creates the stations as start-up
// does, with the default robot pictures of the build; every question box goes
// to a recording prompter that answers as told.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "core/documents/robot.h"
#include "ui/prompter.h"

namespace stations_test {

// A box the game asked about, with its caption.
struct AskedBox {
  std::string text, caption;
};

class TestPrompter : public Prompter {
 public:
  int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
  int Modal(wxDialog& dialog) override;
  std::vector<AskedBox> boxes;
  int yesNoAnswer = 5104;  // wxID_NO
  // Called with each modal dialog; returns its end code.
  int (*modalAnswer)(wxDialog& dialog) = nullptr;
};

// Starts the toolkit (unless the test program has) and the game's window;
// while the window stands, later calls only return.
void StartGame();
// Closes the window and destroys the stations again, as Exit does, so that
// the next test (of any fixture) starts the game afresh.
void StopGame();
TestPrompter& Prompts();
// No robots, no battle, nothing selected, the arena station current, a
// client area of 800 by 600.
void ResetGame();
// Lets the toolkit handle what is waiting (paints, sizes).
void Pump();
// Makes station id current (6100 .. 6103).
void Switch(int id);
// A robot with a name, default hardware and (when given) compiled source,
// added to the arena; returns its slot.
long AddRobot(const char* name, const char* source = nullptr);
// A sample robot from robots/src, compiled, with the hardware its header
// comment names.
long AddSampleRobot(const std::string& file);

}  // namespace stations_test
