// The shell's side of the commands: menu positions, speeds and labels. The
// command ids are the session's (ui/session.h); the command table is in
// commandtable.h.
#pragma once

#include <cstddef>

#include "ui/session.h"

// Positions of the menus in the menu bar.
enum MenuPosition { kFileMenu = 0, kEditMenu = 1, kViewMenu = 2, kArenaMenu = 3, kHelpMenu = 4 };

// The speed of a Speed item (240, 120, 60, 30, 12 or 2 chronons per second),
// or 0 for any other id.
long SpeedOfCommand(int id);

constexpr const char* kStartBattleLabel = "&Start Battle\tAlt+B";
constexpr const char* kStopBattleLabel = "&Stop Battle\tAlt+B";

// What an enabling rule says about a menu item: whether to enable or check it
// (an item without a rule for one of these keeps that state) and, for an item
// whose text changes, its text.
struct ItemState {
  bool setEnable = false;
  bool enable = false;
  bool setCheck = false;
  bool check = false;
  const char* label = nullptr;
};

enum ItemKind {
  kPlainItem,
  kCheckItem,
  kSubmenu,  // a menu of the items whose row names it as their menu
  kNoItem,   // reached only through its keys
};

// One command of the main window: a row of the command table (commands.cpp,
// where the comment says how to add a command or a station).
struct CommandRow {
  int id;
  int menu;           // kFileMenu .. kHelpMenu, or kMenuDisplay / kMenuSpeed
  const char* label;  // the menu text; after a tab, the key it shows
  ItemKind kind;
  bool separatorBefore;
  bool enabledAtStart;             // false for the commands not built yet
  ItemState (*rule)(int id);       // null: always available
  void (*handler)(int id);         // null: does nothing
  const char* moreKeys = nullptr;  // further keys, comma separated ("Ctrl+B,Ctrl+H")
  bool runsWhenDisabled = false;   // the handler also runs when its rule disables it
  // The keys belong to the drafting board's text: the main window answers
  // them while the drafting board is current (before the text control sees
  // them), and they are not in the accelerator table.
  bool editorKeys = false;
};

// The table, in menu order.
extern const CommandRow kCommandRows[];
extern const std::size_t kCommandCount;
// The row of a command id, or null.
const CommandRow* FindCommand(int id);
