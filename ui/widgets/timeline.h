// A timeline of chronons: a track from the start (0) to the end of a battle,
// a knob at the chronon shown, and a mark in a robot's colour where it died.
// Clicking or dragging along the track asks to show that chronon; the arrow
// keys ask for one chronon back or on, Home and End for the ends.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <vector>

class wxDC;

class Timeline : public wxWindow {
 public:
  struct Marker {
    uint32_t chronon;
    wxColour colour;
  };

  Timeline(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);

  void SetLength(uint32_t length);
  uint32_t GetLength() const { return length_; }
  void SetValue(uint32_t chronon);
  uint32_t GetValue() const { return value_; }
  void SetMarkers(std::vector<Marker> markers);
  const std::vector<Marker>& GetMarkers() const { return markers_; }
  // Called with the chronon the player asks for (not for SetValue).
  void SetOnSeek(std::function<void(uint32_t)> onSeek) { onSeek_ = std::move(onSeek); }

  // The horizontal position of a chronon in a window of this width, and the
  // chronon nearest to a position.
  int ChrononToX(uint32_t chronon, int width) const;
  uint32_t XToChronon(int x, int width) const;

 private:
  void Seek(uint32_t chronon);
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  uint32_t length_ = 0;
  uint32_t value_ = 0;
  std::vector<Marker> markers_;
  std::function<void(uint32_t)> onSeek_;
};
