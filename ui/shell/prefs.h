// The game's preferences: the main window's place and size and three arena
// settings, kept in the user's configuration store "Gantrex2", read once at
// start-up and written once when the main window closes. The seven keys and
// their defaults live here and nowhere else.
#pragma once

#include <string>

class wxConfigBase;

struct PrefKey {
  const char* path;
  long fallback;
};

namespace prefs {
constexpr const char* kStore = "Gantrex2";
constexpr PrefKey kWindowX{"globals/windowx", -1};
constexpr PrefKey kWindowY{"globals/windowy", -1};
constexpr PrefKey kWidth{"globals/width", 551};
constexpr PrefKey kHeight{"globals/height", 390};
constexpr PrefKey kSpeed{"arena/speed", 120};
constexpr PrefKey kDisplay{"arena/display", 6161};
constexpr PrefKey kZoom{"arena/zoomlevel", 1};
constexpr PrefKey kFit{"arena/fit", 0};  // 1: the arena fits the window
// The drafting board: the text's font size, the check while typing (1 on).
constexpr PrefKey kFontSize{"editor/fontsize", 8};
constexpr PrefKey kAutoCheck{"editor/autocompile", 1};
constexpr long kMinFontSize = 6;
constexpr long kMaxFontSize = 32;
// The group of File > Recent Robots (file1 .. file9).
constexpr const char* kRecentGroup = "/recent";
// The zoom levels the game offers.
constexpr long kMinZoom = 1;
constexpr long kMaxZoom = 8;
// A window smaller than the arena (300 x 300) beside the status panel (200
// wide) cannot show them.
constexpr long kMinWidth = 500;
constexpr long kMinHeight = 300;
}  // namespace prefs

struct Preferences {
  long windowX = prefs::kWindowX.fallback;
  long windowY = prefs::kWindowY.fallback;
  long width = prefs::kWidth.fallback;
  long height = prefs::kHeight.fallback;
  long speed = prefs::kSpeed.fallback;
  long display = prefs::kDisplay.fallback;
  long zoom = prefs::kZoom.fallback;
  long fit = prefs::kFit.fallback;
  long fontSize = prefs::kFontSize.fallback;
  long autoCheck = prefs::kAutoCheck.fallback;
};

// Reads the seven keys (a missing key gives its default). Values outside the
// menu's choices fall back to the defaults: a speed or display that is not one
// of the Arena menu's items, a zoom outside 1 to 8, and a window place or size
// that would put the window off every screen or make it too small for the
// arena and the panel.
Preferences LoadPreferences(wxConfigBase& config);
void StorePreferences(wxConfigBase& config, const Preferences& values);
// The checks of LoadPreferences on values already read.
Preferences CheckPreferences(Preferences values);
bool IsSpeedChoice(long speed);

// Puts the store in the XDG configuration folder: $XDG_CONFIG_HOME/Gantrex2.conf
// (~/.config/Gantrex2.conf) instead of ~/.Gantrex2, for every store the
// process opens from then on. Called once, as the application starts.
void UseXdgPreferences();
// The store's file. Preferences kept by an older version in ~/.Gantrex2 are
// copied there while it does not exist yet; its folder is made when missing.
std::string PreferencesFile();

// Opens the store "Gantrex2", moves and sizes MainFrame, sets CombatSpeed,
// CombatDisplay and the arena view's zoomLevel.
void ReadPrefs();
// Moves the shown main window to the place read by ReadPrefs, when the
// window manager put it elsewhere.
void PlaceMainFrame();
// Opens the store and writes the main window's place and size and the three
// arena values.
void WritePrefs();
