/*
 * Finds the part of a screen that windows may use, and places a new top-level window beside its
 * owner within that part. PlaceWindowBeside climbs from the owner to its top-level frame, takes
 * that frame's screen rectangle and the area of the display showing it, and passes both to
 * PlaceBeside, which does all the arithmetic.
 */
#include "ui/widgets/placement.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

wxRect ScreenAreaOf(const wxWindow* window) {
  const int index = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  // With no window, or a window on no display, the first display (index 0) is used.
  return wxDisplay(index != wxNOT_FOUND ? static_cast<unsigned>(index) : 0u).GetClientArea();
}

wxRect PlaceBeside(const wxRect& owner, const wxRect& area, wxSize wanted, int minWidth) {
  wxSize size(std::min(wanted.GetWidth(), area.GetWidth()), std::min(wanted.GetHeight(), area.GetHeight()));
  const int areaRight = area.GetX() + area.GetWidth();
  const int ownerRight = owner.GetX() + owner.GetWidth();
  const int rightRoom = areaRight - ownerRight;
  const int leftRoom = owner.GetX() - area.GetX();
  int x;
  if (rightRoom >= size.GetWidth()) {
    x = ownerRight;
  } else if (leftRoom >= size.GetWidth()) {
    x = owner.GetX() - size.GetWidth();
  } else if (std::max(rightRoom, leftRoom) >= minWidth) {
    size.SetWidth(std::max(rightRoom, leftRoom));
    x = rightRoom >= leftRoom ? ownerRight : area.GetX();
  } else {
    x = areaRight - size.GetWidth();
  }
  // Example: area top 0 and height 800, window height 300, owner top 700: min(700, 500) = 500, so
  // the window ends at 800.
  const int y =
      std::max(area.GetY(), std::min(owner.GetY(), area.GetY() + area.GetHeight() - size.GetHeight()));
  return wxRect(wxPoint(x, y), size);
}

void PlaceWindowBeside(wxTopLevelWindow* window, const wxWindow* owner, wxSize wanted, int minWidth) {
  const wxWindow* top = owner != nullptr ? wxGetTopLevelParent(const_cast<wxWindow*>(owner)) : nullptr;
  const wxRect area = ScreenAreaOf(top);
  // Without an owner the frame is an empty rectangle at the area's top-left, so the window opens
  // at the area's left edge.
  const wxRect frame = top != nullptr ? top->GetScreenRect() : wxRect(area.GetPosition(), wxSize(0, 0));
  window->SetSize(PlaceBeside(frame, area, wanted, minWidth));
}
