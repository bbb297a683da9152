/*
 * Keeps the player's settings in a wxConfig store: window place and size, combat speed and
 * display, zoom, font size, automatic checking, and the recent robot list. ReadPrefs loads the
 * values through CheckPreferences, so a missing, out-of-range or off-screen value falls back to
 * the Preferences defaults before it reaches the globals. WritePrefs gathers the globals and
 * stores them back. Both first call PreferencesFile, which creates the store's directory and
 * copies a former home-directory file when the new one is missing. The window place is applied
 * twice, before and after the window is shown, through storedPlace.
 */
#include "ui/shell/prefs.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/stdpaths.h>

#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

namespace {

long Read(wxConfigBase& config, const PrefKey& key) {
  long value = key.fallback;
  // A key that is missing or unreadable gives the key's fallback.
  if (!config.Read(key.path, &value)) return key.fallback;
  return value;
}

void Write(wxConfigBase& config, const PrefKey& key, long value) { config.Write(key.path, value); }

// The title bar must lie on some screen, or the player cannot move the window.
bool OnSomeScreen(long x, long y, long width) {
  // -1, -1 is the place left to the system, and is always accepted.
  if (x == -1 && y == -1) return true;
  // The title strip is at most 100 by 30 pixels, and a -1 coordinate counts as 0. For example, x =
  // -500, y = 20 covers x from -500 to -401; on a single screen starting at 0 it meets nothing,
  // and the place is reset.
  wxRect title(x == -1 ? 0 : static_cast<int>(x), y == -1 ? 0 : static_cast<int>(y),
               static_cast<int>(width < 100 ? width : 100), 30);
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
    if (wxDisplay(i).GetGeometry().Intersects(title)) return true;
  return false;
}

}  // namespace

bool IsSpeedChoice(long speed) {
  return speed == 240 || speed == 120 || speed == 60 || speed == 30 || speed == 12 || speed == 2;
}

Preferences CheckPreferences(Preferences values) {
  const Preferences defaults;
  if (!IsSpeedChoice(values.speed)) values.speed = defaults.speed;
  // A display value outside 6161 to 6163 falls back to the default.
  if (values.display < 6161 || values.display > 6163) values.display = defaults.display;
  if (values.zoom < prefs::kMinZoom || values.zoom > prefs::kMaxZoom) values.zoom = defaults.zoom;
  if (values.fit != 0 && values.fit != 1) values.fit = defaults.fit;
  if (values.fontSize < prefs::kMinFontSize || values.fontSize > prefs::kMaxFontSize)
    values.fontSize = defaults.fontSize;
  if (values.autoCheck != 0 && values.autoCheck != 1) values.autoCheck = defaults.autoCheck;
  // Width and height are reset together, so a valid width never pairs with a default height.
  if (values.width < prefs::kMinWidth || values.height < prefs::kMinHeight || values.width > 100000 ||
      values.height > 100000) {
    values.width = defaults.width;
    values.height = defaults.height;
  }
  // The width used here has already passed its own check.
  if (!OnSomeScreen(values.windowX, values.windowY, values.width)) {
    values.windowX = defaults.windowX;
    values.windowY = defaults.windowY;
  }
  return values;
}

Preferences LoadPreferences(wxConfigBase& config) {
  Preferences values;
  values.windowX = Read(config, prefs::kWindowX);
  values.windowY = Read(config, prefs::kWindowY);
  values.width = Read(config, prefs::kWidth);
  values.height = Read(config, prefs::kHeight);
  values.speed = Read(config, prefs::kSpeed);
  values.display = Read(config, prefs::kDisplay);
  values.zoom = Read(config, prefs::kZoom);
  values.fit = Read(config, prefs::kFit);
  values.fontSize = Read(config, prefs::kFontSize);
  values.autoCheck = Read(config, prefs::kAutoCheck);
  return CheckPreferences(values);
}

void StorePreferences(wxConfigBase& config, const Preferences& values) {
  Write(config, prefs::kWindowX, values.windowX);
  Write(config, prefs::kWindowY, values.windowY);
  Write(config, prefs::kWidth, values.width);
  Write(config, prefs::kHeight, values.height);
  Write(config, prefs::kSpeed, values.speed);
  Write(config, prefs::kDisplay, values.display);
  Write(config, prefs::kZoom, values.zoom);
  Write(config, prefs::kFit, values.fit);
  Write(config, prefs::kFontSize, values.fontSize);
  Write(config, prefs::kAutoCheck, values.autoCheck);
  config.Flush();
}

// ---------------------------------------------------------------------------
// The store and the game's globals.

void UseXdgPreferences() { wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG); }

std::string PreferencesFile() {
  const wxFileName file(wxFileConfig::GetLocalFileName(prefs::kStore));
  // wxPATH_MKDIR_FULL also creates missing parent directories.
  if (!file.DirExists()) wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  if (!file.FileExists()) {
    const wxFileName former(wxFileName::GetHomeDir(), wxString(".") + prefs::kStore);
    // The former file is copied only when the new one is missing, and the copy never overwrites.
    if (former.FileExists() && former != file) wxCopyFile(former.GetFullPath(), file.GetFullPath(), false);
  }
  return std::string(file.GetFullPath().fn_str());
}

namespace {
// The place read from the store, asked for again once the window is shown.
wxPoint storedPlace(-1, -1);
}  // namespace

void PlaceMainFrame() {
  if (MainFrame == nullptr || storedPlace.x == -1 || storedPlace.y == -1) return;
  // A window manager places a new window itself and may ignore the place a
  // program gives before the window is shown; a move once it is shown is
  // honoured like the user's own.
  MainFrame->Move(storedPlace);
  // The second move runs after the window is shown, and only if the window manager moved it
  // elsewhere.
  wxTheApp->CallAfter([] {
    if (MainFrame != nullptr && MainFrame->GetPosition() != storedPlace) MainFrame->Move(storedPlace);
  });
}

void ReadPrefs() {
  // Called only for its effects, the directory and the copy of a former file; the path is not
  // used.
  PreferencesFile();
  wxConfig config(prefs::kStore);
  Preferences values = LoadPreferences(config);
  // A coordinate of -1 keeps the place the system chose.
  storedPlace = wxPoint(static_cast<int>(values.windowX), static_cast<int>(values.windowY));
  if (MainFrame != nullptr)
    MainFrame->SetSize(static_cast<int>(values.windowX), static_cast<int>(values.windowY),
                       static_cast<int>(values.width), static_cast<int>(values.height));
  CombatSpeed = values.speed;
  CombatDisplay = values.display;
  // The values were range-checked by LoadPreferences, so the casts cannot overflow.
  UIArena.zoomLevel = static_cast<int32_t>(values.zoom);
  UIArena.fitZoom = values.fit == 1;
  DraftingBoard.SetFontSize(static_cast<int>(values.fontSize));
  DraftingBoard.autoCheck = values.autoCheck == 1;
  if (RecentRobots != nullptr) {
    // The recent list lives in its own group; the path returns to the root afterwards so later
    // reads are not affected.
    config.SetPath(prefs::kRecentGroup);
    RecentRobots->Load(config);
    config.SetPath("/");
  }
}

void WritePrefs() {
  PreferencesFile();
  wxConfig config(prefs::kStore);
  // Without a window the default place and size are stored.
  Preferences values;
  if (MainFrame != nullptr) {
    wxPoint place = MainFrame->GetPosition();
    wxSize size = MainFrame->GetSize();
    values.windowX = place.x;
    values.windowY = place.y;
    values.width = size.GetWidth();
    values.height = size.GetHeight();
  }
  values.speed = CombatSpeed;
  values.display = CombatDisplay;
  values.zoom = UIArena.zoomLevel;
  values.fit = UIArena.fitZoom ? 1 : 0;
  values.fontSize = DraftingBoard.fontSize;
  values.autoCheck = DraftingBoard.autoCheck ? 1 : 0;
  StorePreferences(config, values);
  if (RecentRobots != nullptr) {
    // Deleting the group first clears entries beyond the current list, e.g. when nine files shrank
    // to three.
    config.DeleteGroup(prefs::kRecentGroup);
    config.SetPath(prefs::kRecentGroup);
    RecentRobots->Save(config);
    config.SetPath("/");
    // StorePreferences already flushed before the list was written, so a second flush is needed.
    config.Flush();
  }
}
