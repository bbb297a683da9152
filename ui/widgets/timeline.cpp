/*
 * Draws a chronon track and turns clicks, drags and arrow keys into seek requests. Seek clamps the
 * chronon to length_ and passes it to onSeek_; it never moves the knob itself, so the owner must
 * answer with SetValue. Painting reads length_, value_ and markers_ through ChrononToX, and
 * XToChronon maps clicks back the other way.
 */
#include "ui/widgets/timeline.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMargin = 8;  // the knob's half width: the ends stay in the window
}  // namespace

Timeline::Timeline(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxWANTS_CHARS) {
  // wxAutoBufferedPaintDC in OnPaint needs this paint background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetMinSize(wxSize(80, 22));
  Bind(wxEVT_PAINT, &Timeline::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &Timeline::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &Timeline::OnMouse, this);
  Bind(wxEVT_MOTION, &Timeline::OnMouse, this);
  Bind(wxEVT_KEY_DOWN, &Timeline::OnKey, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &Timeline::OnCaptureLost, this);
}

void Timeline::SetLength(uint32_t length) {
  length_ = length;
  // Shortening the battle pulls the knob back onto the track.
  value_ = std::min(value_, length_);
  Refresh(false);
}

void Timeline::SetValue(uint32_t chronon) {
  chronon = std::min(chronon, length_);
  if (chronon == value_) return;
  value_ = chronon;
  Refresh(false);
}

void Timeline::SetMarkers(std::vector<Marker> markers) {
  markers_ = std::move(markers);
  Refresh(false);
}

int Timeline::ChrononToX(uint32_t chronon, int width) const {
  // With at least 1, a window narrower than both margins still gives a usable track; e.g. width
  // 216 gives track 200, so chronon 25 of 100 lands at x = 8 + 50 = 58.
  const int track = std::max(width - 2 * kMargin, 1);
  // An empty timeline puts every chronon at the left end instead of dividing by zero.
  if (length_ == 0) return kMargin;
  return kMargin +
         static_cast<int>(std::lround(static_cast<double>(std::min(chronon, length_)) / length_ * track));
}

uint32_t Timeline::XToChronon(int x, int width) const {
  const int track = std::max(width - 2 * kMargin, 1);
  // Clicks in the margins clamp to the ends; e.g. x = 3 gives t = 0, so chronon 0.
  const double t = std::min(std::max(static_cast<double>(x - kMargin) / track, 0.0), 1.0);
  return static_cast<uint32_t>(std::lround(t * length_));
}

void Timeline::Seek(uint32_t chronon) {
  chronon = std::min(chronon, length_);
  if (onSeek_) onSeek_(chronon);
}

void Timeline::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  const int mid = size.GetHeight() / 2;
  // The track, the part already shown darker.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
  dc.DrawRectangle(kMargin, mid - 2, std::max(size.GetWidth() - 2 * kMargin, 1), 4);
  const int knob = ChrononToX(value_, size.GetWidth());
  dc.SetBrush(wxBrush(wxColour(110, 110, 110)));
  // The darker part runs from the track's start to the knob's centre.
  dc.DrawRectangle(kMargin, mid - 2, std::max(knob - kMargin, 0), 4);
  // The deaths: a mark across the track in the robot's colour.
  for (const Marker& m : markers_) {
    const int x = ChrononToX(m.chronon, size.GetWidth());
    dc.SetPen(wxPen(m.colour, 3));
    dc.DrawLine(x, 1, x, size.GetHeight() - 1);
  }
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(HasFocus() ? *wxBLACK_BRUSH : wxBrush(wxColour(60, 60, 60)));
  dc.DrawRectangle(knob - 3, mid - 7, 7, 14);
}

void Timeline::OnMouse(wxMouseEvent& event) {
  const int width = GetClientSize().GetWidth();
  if (event.LeftDown()) {
    SetFocus();
    // Capturing keeps a drag going once the pointer leaves the window.
    if (!HasCapture()) CaptureMouse();
    Seek(XToChronon(event.GetX(), width));
  } else if (event.Dragging() && HasCapture()) {
    Seek(XToChronon(event.GetX(), width));
  } else if (event.LeftUp() && HasCapture()) {
    ReleaseMouse();
  }
}

void Timeline::OnKey(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_LEFT:
      // The check keeps the unsigned value from wrapping below 0.
      if (value_ > 0) Seek(value_ - 1);
      break;
    case WXK_RIGHT:
      // Seek clamps a step past the end back to length_.
      Seek(value_ + 1);
      break;
    case WXK_HOME:
      Seek(0);
      break;
    case WXK_END:
      Seek(length_);
      break;
    default:
      // Other keys go on to the parent, so Tab still moves the focus.
      event.Skip();
  }
}

// The window has to handle this event because it captures the mouse; there is nothing to undo,
// since a drag only sends seek requests.
void Timeline::OnCaptureLost(wxMouseCaptureLostEvent&) {}
