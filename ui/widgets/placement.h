// Where a window of its own (the debugger, a statistics window) opens: beside
// the window it belongs to, on the same screen and within it, so that the
// arena stays in view and nothing runs off a small screen.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// The part of the screen that shows `window` (or the first screen) that
// windows may use: without panels and docks.
wxRect ScreenAreaOf(const wxWindow* window);

// The place and size for a window of the wanted size beside `owner`, whose
// frame (decorations included) is `owner`, on the screen area `area`: to the
// owner's right if it fits there, else to its left, else narrowed (down to
// `minWidth`) into the wider of the two sides, else at the screen's right
// edge over the owner. The size never exceeds the area; the top is the
// owner's, moved up as far as the window needs to end within the area.
wxRect PlaceBeside(const wxRect& owner, const wxRect& area, wxSize wanted, int minWidth);

// Gives `window` the place PlaceBeside chooses beside `owner` (any window:
// its top-level parent's frame counts).
void PlaceWindowBeside(wxTopLevelWindow* window, const wxWindow* owner, wxSize wanted, int minWidth);
