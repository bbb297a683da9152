// The game's one small chart: line series over a shared axis of whole steps
// (a robot's energy over the chronons), a heat map (rows by columns of
// values, each cell shaded from white to one colour) or bars (one labelled
// value each). The replay's plots and the statistics use it.
//
// A chart draws itself into any rectangle of any drawing context, so the
// window's paint, a PNG and an SVG all come from the same Draw. Long series
// are drawn as the least and greatest value of each pixel column, so a
// 10,000-step series costs a few hundred lines and hides no peak.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <vector>

class wxDC;

class Chart : public wxWindow {
 public:
  struct Series {
    wxString name;
    wxColour colour;
    std::vector<double> values;  // values[i] is the value at step first + i
  };
  enum class Kind { kLines, kHeatMap, kBars };

  Chart(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

  void SetTitle(const wxString& title);
  const wxString& GetTitle() const { return title_; }
  Kind GetKind() const { return kind_; }

  // Line series; the first value of each is at step `first`.
  void SetLines(std::vector<Series> series, double first = 1);
  const std::vector<Series>& GetLines() const { return lines_; }
  // A vertical line across the plot at step x (the chronon shown); hidden
  // when x is below the first step.
  void SetCursorStep(double x);
  double GetCursorStep() const { return cursor_; }

  // A heat map: cells[row][column], shaded from white (the smallest value)
  // to `colour` (the largest). A cell that is not a number (NaN) has no
  // value: it is drawn light grey.
  void SetHeatMap(std::vector<std::vector<double>> cells, std::vector<wxString> rowLabels,
                  std::vector<wxString> columnLabels, const wxColour& colour);
  // Shades the heat map from `low` (white) to `high` (its colour) whatever
  // its values (a win rate from 0 to 1); called after SetHeatMap.
  void SetHeatScale(double low, double high);
  // Texts written in the middle of the heat map's cells where they fit.
  void SetHeatTexts(std::vector<std::vector<wxString>> texts);
  // Bars, one per label, from zero.
  void SetBars(std::vector<wxString> labels, std::vector<double> values, std::vector<wxColour> colours);
  // An interval drawn across each bar as a whisker from low[i] to high[i]
  // (an estimate's margin); called after SetBars.
  void SetBarIntervals(std::vector<double> low, std::vector<double> high);

  // Draws the whole chart (title, legend, axes, data) into `area` of dc.
  void Draw(wxDC& dc, const wxRect& area) const;

  // The screen position of step x inside `area` as Draw lays it out, the
  // step under a screen position (for clicks on the plot), and the screen
  // row of value v.
  int StepToX(double x, const wxRect& area) const;
  double XToStep(int x, const wxRect& area) const;
  int ValueToY(double v, const wxRect& area) const { return ValueY(v, PlotArea(area)); }

 private:
  wxRect PlotArea(const wxRect& area) const;
  int PlotX(double x, const wxRect& plot) const;
  // The screen row of value v on the value axis, and the axis' end labels.
  int ValueY(double v, const wxRect& plot) const;
  void DrawValueLabels(wxDC& dc, const wxRect& plot) const;
  void DrawLines(wxDC& dc, const wxRect& plot) const;
  void DrawHeatMap(wxDC& dc, const wxRect& plot) const;
  void DrawBars(wxDC& dc, const wxRect& plot) const;
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  Kind kind_ = Kind::kLines;
  wxString title_;
  std::vector<Series> lines_;
  double first_ = 1;
  double cursor_ = -1;
  double low_ = 0, high_ = 1;  // the value axis
  std::vector<std::vector<double>> cells_;
  std::vector<wxString> rowLabels_, columnLabels_;
  wxColour heatColour_;
  bool heatScaled_ = false;
  double heatLow_ = 0, heatHigh_ = 1;
  std::vector<std::vector<wxString>> heatTexts_;
  std::vector<wxString> barLabels_;
  std::vector<double> barValues_;
  std::vector<wxColour> barColours_;
  std::vector<double> barLows_, barHighs_;
};

// Charts drawn one below the other, each `each` pixels large, on white.
// Written whole or not at all (through a temporary file beside path); false
// with the reason.
bool SaveChartsAsPng(const std::vector<const Chart*>& charts, const wxSize& each, const std::string& path,
                     std::string& why);
bool SaveChartsAsSvg(const std::vector<const Chart*>& charts, const wxSize& each, const std::string& path,
                     std::string& why);
