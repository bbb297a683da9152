// File > Settings...: one dialog for the settings the game keeps (the
// battle's speed and display, the zoom, the drafting board's font size and
// its check while typing). The File menu's Preferences item stays as it
// always was (never enabled); this is a command of its own.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

class SettingsDialog : public wxDialog {
 public:
  explicit SettingsDialog(wxWindow* parent);
  // Puts the dialog's values into the game (and the open drafting board).
  void Apply() const;

  wxChoice* speed = nullptr;
  wxChoice* display = nullptr;
  wxSpinCtrl* zoom = nullptr;
  wxCheckBox* fit = nullptr;
  wxSpinCtrl* fontSize = nullptr;
  wxCheckBox* autoCheck = nullptr;
};

// Shows the dialog and applies it when the player presses OK.
void ShowSettings();
