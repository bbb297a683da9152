// The main window's menu bar and keyboard accelerator table.
#pragma once

#include <cstddef>
#include <vector>

class wxMenuBar;
class wxAcceleratorTable;

// File, Edit, View, Arena, Help with every item in its initial state.
wxMenuBar* BuildMenuBar();

struct AcceleratorKey {
  int modifier;  // wxACCEL_ALT, wxACCEL_CTRL, wxACCEL_SHIFT or wxACCEL_NORMAL
  int key;       // a letter or digit, or a WXK_ code
  int command;
};
// The keys of the command table's rows, in row order (each row's shown key,
// then its further keys); where a key is listed twice the earlier entry wins.
extern const std::vector<AcceleratorKey> kAccelerators;
extern const std::size_t kAcceleratorCount;
wxAcceleratorTable BuildAcceleratorTable();
// The keys of the rows marked editorKeys (modifier: wxACCEL_* flags, which
// are the key event's modifier flags), answered by the main window while the
// drafting board is current.
const std::vector<AcceleratorKey>& EditorKeys();
