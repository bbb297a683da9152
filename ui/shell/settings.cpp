/*
 * Builds and applies the File > Settings dialog for battle speed, display, zoom, fit, and the
 * drafting board's font size and check while typing. The constructor fills each control from the
 * game's current values. Apply writes them back only after the player presses OK in ShowSettings.
 * The speed and display choices map to menu command ids through tables kept in the same order as
 * their item names.
 */
#include "ui/shell/settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "ui/prompter.h"
#include "ui/session.h"
#include "ui/shell/commands.h"
#include "ui/shell/prefs.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

namespace {

// Index i matches the i-th name appended to the speed choice.
constexpr int kSpeeds[] = {kCmdFastest, kCmdFast, kCmdNormal, kCmdSlow, kCmdSlower, kCmdSlowest};
// Index i matches the i-th name appended to the display choice.
constexpr int kDisplays[] = {kCmdDisplayBattle, kCmdDisplayStats, kCmdDisplayNothing};

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Settings") {
  wxFlexGridSizer* grid = new wxFlexGridSizer(2, wxSize(12, 8));
  auto row = [&](const char* label, wxWindow* control) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 0, wxEXPAND);
  };
  speed = new wxChoice(this, wxID_ANY);
  for (const char* name : {"Fastest", "Fast", "Normal", "Slow", "Slower", "Slowest"}) speed->Append(name);
  // A CombatSpeed that matches none of the items leaves the choice unselected.
  for (int i = 0; i < 6; ++i)
    if (SpeedOfCommand(kSpeeds[i]) == CombatSpeed) speed->SetSelection(i);
  row("Battle speed:", speed);
  display = new wxChoice(this, wxID_ANY);
  for (const char* name : {"Battle & Stats", "Stats", "Nothing"}) display->Append(name);
  for (int i = 0; i < 3; ++i)
    if (kDisplays[i] == CombatDisplay) display->SetSelection(i);
  row("Display:", display);
  zoom =
      new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                     static_cast<int>(prefs::kMinZoom), static_cast<int>(prefs::kMaxZoom), UIArena.zoomLevel);
  row("Zoom:", zoom);
  fit = new wxCheckBox(this, wxID_ANY, "Fit the arena to the window");
  fit->SetValue(UIArena.fitZoom);
  row("", fit);
  fontSize = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            static_cast<int>(prefs::kMinFontSize), static_cast<int>(prefs::kMaxFontSize),
                            DraftingBoard.fontSize);
  row("Drafting board font size:", fontSize);
  autoCheck = new wxCheckBox(this, wxID_ANY, "Check the program while typing");
  autoCheck->SetValue(DraftingBoard.autoCheck);
  row("", autoCheck);
  wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 12);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
}

void SettingsDialog::Apply() const {
  // An unselected choice has index -1, so the current CombatSpeed and CombatDisplay are left as
  // they are.
  if (speed->GetSelection() >= 0) CombatSpeed = SpeedOfCommand(kSpeeds[speed->GetSelection()]);
  if (display->GetSelection() >= 0) CombatDisplay = kDisplays[display->GetSelection()];
  UIArena.zoomLevel = zoom->GetValue();
  UIArena.fitZoom = fit->GetValue();
  // The arena is resized only while its station is shown.
  if (CurrentStation == kStationArena) UIArena.Resize();
  // Uses SetFontSize rather than writing the field, so an open drafting board can follow the
  // change.
  DraftingBoard.SetFontSize(fontSize->GetValue());
  DraftingBoard.autoCheck = autoCheck->GetValue();
}

void ShowSettings() {
  SettingsDialog dialog(MainFrame);
  if (CurrentPrompter().Modal(dialog) == wxID_OK) dialog.Apply();
}
