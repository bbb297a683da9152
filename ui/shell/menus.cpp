/*
 * Derives the menu bar, the accelerator table and the drafting board's own keys from one command
 * table, kCommandRows. A row's shown key is the text after the tab in its label, and moreKeys
 * holds further keys separated by commas. Rows marked editorKeys stay out of the accelerator
 * table. They are parsed by wxWidgets instead and answered by the main window only on the drafting
 * board. Submenus are menus keyed by their row's id, so any row can name one as its menu.
 */
#include "ui/shell/menus.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <map>
#include <string>

#include "ui/shell/commands.h"

namespace {

// A key as a menu text writes it: "Alt+N", "Ctrl+K", "F1".
bool ParseKey(const std::string& text, int command, AcceleratorKey* key) {
  std::string rest = text;
  int modifier = wxACCEL_NORMAL;
  // Only one prefix is recognised: "Ctrl+K" gives wxACCEL_CTRL and 'K', but in "Ctrl+Alt+X" the
  // rest "Alt+X" is five characters long and the key is rejected.
  if (rest.rfind("Alt+", 0) == 0) {
    modifier = wxACCEL_ALT;
    rest = rest.substr(4);
  } else if (rest.rfind("Ctrl+", 0) == 0) {
    modifier = wxACCEL_CTRL;
    rest = rest.substr(5);
  }
  if (rest == "F1") {
    *key = {modifier, WXK_F1, command};
    return true;
  }
  // On rejection *key keeps its previous value; callers push it only when true is returned.
  if (rest.size() != 1) return false;
  *key = {modifier, static_cast<unsigned char>(rest[0]), command};
  return true;
}

std::vector<AcceleratorKey> KeysOfTheTable() {
  std::vector<AcceleratorKey> keys;
  AcceleratorKey key{};
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = kCommandRows[i];
    if (row.editorKeys) continue;
    const std::string label = row.label;
    const std::size_t tab = label.find('\t');
    // For a label such as "Open\tCtrl+O", the text after the tab, "Ctrl+O", is parsed.
    if (tab != std::string::npos && ParseKey(label.substr(tab + 1), row.id, &key)) keys.push_back(key);
    std::string more = row.moreKeys != nullptr ? row.moreKeys : "";
    // "Alt+N,F1" yields "Alt+N" then "F1". Once no comma is left, substr takes the whole rest and
    // the loop ends. Pieces are not trimmed, so " F1" is rejected.
    while (!more.empty()) {
      const std::size_t comma = more.find(',');
      if (ParseKey(more.substr(0, comma), row.id, &key)) keys.push_back(key);
      more = comma == std::string::npos ? std::string() : more.substr(comma + 1);
    }
  }
  return keys;
}

}  // namespace

const std::vector<AcceleratorKey> kAccelerators = KeysOfTheTable();
const std::size_t kAcceleratorCount = kAccelerators.size();

long SpeedOfCommand(int id) {
  switch (id) {
    case kCmdFastest:
      return 240;
    case kCmdFast:
      return 120;
    case kCmdNormal:
      return 60;
    case kCmdSlow:
      return 30;
    case kCmdSlower:
      return 12;
    case kCmdSlowest:
      return 2;
    default:
      // Any id that is not a speed command gives 0.
      return 0;
  }
}

wxAcceleratorTable BuildAcceleratorTable() {
  std::vector<wxAcceleratorEntry> entries;
  for (const AcceleratorKey& key : kAccelerators) entries.emplace_back(key.modifier, key.key, key.command);
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

const std::vector<AcceleratorKey>& EditorKeys() {
  // Built once on the first call and shared by every later call.
  static const std::vector<AcceleratorKey> keys = [] {
    std::vector<AcceleratorKey> found;
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      const CommandRow& row = kCommandRows[i];
      const std::string label = row.label;
      const std::size_t tab = label.find('\t');
      if (!row.editorKeys || tab == std::string::npos) continue;
      wxAcceleratorEntry entry;
      // Keys that wxAcceleratorEntry cannot parse are left out without a message.
      if (entry.FromString(wxString::FromUTF8(label.c_str() + tab + 1)))
        found.push_back({entry.GetFlags(), entry.GetKeyCode(), row.id});
    }
    return found;
  }();
  return keys;
}

wxMenuBar* BuildMenuBar() {
  static const char* const kTitles[] = {"&File", "&Edit", "&View", "&Arena", "&Help"};
  wxMenu* tops[5];
  std::map<int, wxMenu*> menus;
  // tops and kTitles are indexed by the positions themselves, so kFileMenu to kHelpMenu must run
  // from 0 to 4.
  for (int position = kFileMenu; position <= kHelpMenu; ++position)
    menus[position] = tops[position] = new wxMenu;
  for (std::size_t i = 0; i < kCommandCount; ++i)
    if (kCommandRows[i].kind == kSubmenu) menus[kCommandRows[i].id] = new wxMenu;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = kCommandRows[i];
    if (row.kind == kNoItem) continue;
    wxMenu* menu = menus.at(row.menu);
    if (row.separatorBefore) menu->AppendSeparator();
    switch (row.kind) {
      case kCheckItem:
        menu->AppendCheckItem(row.id, row.label);
        break;
      case kSubmenu:
        menu->Append(row.id, row.label, menus.at(row.id));
        break;
      default:
        menu->Append(row.id, row.label);
        break;
    }
    if (!row.enabledAtStart) menu->Enable(row.id, false);
  }
  // The arena station is current at start.
  tops[kViewMenu]->Check(kStationArena, true);

  wxMenuBar* bar = new wxMenuBar;
  for (int position = kFileMenu; position <= kHelpMenu; ++position)
    bar->Append(tops[position], kTitles[position]);
  return bar;
}
