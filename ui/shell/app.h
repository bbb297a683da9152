// The application object: its start-up builds the main window, reads the
// preferences, shows the splash, registers the dialogs, creates the stations
// and makes the arena station current.
#pragma once

#include <wx/app.h>

class GantrexApp : public wxApp {
 public:
  bool OnInit() override;
};
