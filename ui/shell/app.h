// The application object: its start-up builds the main window, reads the
// preferences, shows the splash, registers the dialogs, creates the stations
// and makes the arena station current.
//
// `gantrex --version` prints "gantrex VERSION" and ends with status 0
// without a window: main() answers it before the toolkit starts (so it needs
// no display), and OnInit answers it before anything else for an
// application started another way.
#pragma once

#include <wx/app.h>

class GantrexApp : public wxApp {
 public:
  // The user's files follow the XDG base directories (the preferences in
  // $XDG_CONFIG_HOME).
  GantrexApp();
  bool OnInit() override;
  // After a command-line task that shows no window (--version,
  // --export-gif), its exit status; otherwise the event loop.
  int OnRun() override;

 private:
  bool windowless_ = false;  // the command line asked for a task without a window
  int windowlessStatus_ = 0;
};

// Whether the command line (the program's arguments after its name) asks for
// the version: its first argument is --version.
bool AsksForVersion(int argc, const char* first);

// Writes "gantrex VERSION" on standard output; the exit status: 0, or 1 with
// a message on standard error when it could not be written.
int PrintGantrexVersion();
