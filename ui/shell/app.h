// The application object: its start-up builds the main window, reads the
// preferences, shows the splash, registers the dialogs, creates the stations
// and makes the arena station current.
#pragma once

#include <wx/app.h>

class GantrexApp : public wxApp {
 public:
  // The user's files follow the XDG base directories (the preferences in
  // $XDG_CONFIG_HOME).
  GantrexApp();
  bool OnInit() override;
};
