/*
 * Draws one chart of three kinds, point series as lines, a heat map, or bars with optional
 * whiskers, into any device context, and exports a vertical stack of charts as PNG or SVG. Each
 * setter stores its data, recomputes the value range for lines and bars, and asks for a repaint.
 * Draw lays out the title and legend, the plot area for the kind, and a grey frame. Steps map to
 * pixels through the longest series. SetHeatMap clears the heat scale and texts and SetBars clears
 * the intervals, so SetHeatScale, SetHeatTexts and SetBarIntervals must follow them.
 */
#include "ui/widgets/chart.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/documents/safefile.h"

namespace {

constexpr int kPad = 4;
constexpr int kAxisWidth = 44;               // room for the value labels left of the plot
constexpr unsigned char kNoValueGrey = 225;  // a heat-map cell without a value

wxFont ChartFont() { return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL); }

// Whole numbers and magnitudes of 10000 or more get no decimals (12345.6 gives "12346"); other
// values get two significant digits (0.456 gives "0.46").
wxString Number(double v) {
  if (std::fabs(v) >= 10000 || v == std::floor(v)) return wxString::Format("%.0f", v);
  return wxString::Format("%.2g", v);
}

// The value axis around [low, high]: zero included, never empty.
void ValueRange(double low, double high, double& outLow, double& outHigh) {
  // The negated test also catches the case of no values (low still +infinity) and NaN. For
  // example, values 3 to 7 give [0,7], -2 to -1 give [-2,0], and all zeros give [0,1].
  if (!(low <= high)) low = high = 0;
  outLow = std::min(low, 0.0);
  outHigh = std::max(high, 0.0);
  if (outHigh - outLow < 1e-9) outHigh = outLow + 1;
}

}  // namespace

Chart::Chart(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE) {
  // With the paint background style and the buffered paint DC in OnPaint, Draw covers every pixel
  // itself, so nothing is erased first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &Chart::OnPaint, this);
  Bind(wxEVT_SIZE, &Chart::OnSize, this);
}

void Chart::SetTitle(const wxString& title) {
  title_ = title;
  Refresh(false);
}

// Value i of each series belongs to step first + i; the value range spans all values of all
// series.
void Chart::SetLines(std::vector<Series> series, double first) {
  kind_ = Kind::kLines;
  lines_ = std::move(series);
  first_ = first;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const Series& s : lines_)
    for (double v : s.values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  ValueRange(low, high, low_, high_);
  Refresh(false);
}

// An unchanged cursor does not cause a repaint.
void Chart::SetCursorStep(double x) {
  if (x == cursor_) return;
  cursor_ = x;
  Refresh(false);
}

void Chart::SetHeatMap(std::vector<std::vector<double>> cells, std::vector<wxString> rowLabels,
                       std::vector<wxString> columnLabels, const wxColour& colour) {
  kind_ = Kind::kHeatMap;
  cells_ = std::move(cells);
  rowLabels_ = std::move(rowLabels);
  columnLabels_ = std::move(columnLabels);
  heatColour_ = colour;
  heatScaled_ = false;
  heatTexts_.clear();
  Refresh(false);
}

// Cells outside this range are clamped to its ends in DrawHeatMap.
void Chart::SetHeatScale(double low, double high) {
  heatScaled_ = true;
  heatLow_ = low;
  heatHigh_ = high;
  Refresh(false);
}

void Chart::SetHeatTexts(std::vector<std::vector<wxString>> texts) {
  heatTexts_ = std::move(texts);
  Refresh(false);
}

void Chart::SetBars(std::vector<wxString> labels, std::vector<double> values, std::vector<wxColour> colours) {
  kind_ = Kind::kBars;
  barLabels_ = std::move(labels);
  barValues_ = std::move(values);
  barColours_ = std::move(colours);
  barLows_.clear();
  barHighs_.clear();
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (double v : barValues_) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  ValueRange(low, high, low_, high_);
  Refresh(false);
}

// This widens the range set by SetBars so the whiskers fit. It must come after SetBars, which
// clears the intervals and recomputes the range.
void Chart::SetBarIntervals(std::vector<double> low, std::vector<double> high) {
  barLows_ = std::move(low);
  barHighs_ = std::move(high);
  double lo = low_, hi = high_;
  for (double v : barLows_) lo = std::min(lo, v);
  for (double v : barHighs_) hi = std::max(hi, v);
  ValueRange(lo, hi, low_, high_);
  Refresh(false);
}

// Leaves a 12-pixel line for the title above, one for step or column labels below, and 60 pixels
// on the left for a heat map's row labels (kAxisWidth otherwise). The plot is never smaller than 1
// by 1.
wxRect Chart::PlotArea(const wxRect& area) const {
  const int line = 12;
  const int left = kind_ == Kind::kHeatMap ? 60 : kAxisWidth;
  wxRect plot(area.x + left, area.y + line + kPad, area.width - left - kPad,
              area.height - 2 * line - 2 * kPad);
  if (plot.width < 1) plot.width = 1;
  if (plot.height < 1) plot.height = 1;
  return plot;
}

namespace {
// The step of the last value of the longest series (one past the first when
// there is at most one value).
double LastStep(const std::vector<Chart::Series>& lines, double first) {
  // With one value or none the span is still 1, so PlotX never divides by zero. For example, five
  // values starting at 1 give 5.
  std::size_t n = 0;
  for (const Chart::Series& s : lines) n = std::max(n, s.values.size());
  return first + (n > 1 ? static_cast<double>(n - 1) : 1.0);
}
}  // namespace

// The first step maps to the left pixel and the last step to the rightmost. With first 0, last 10
// and width 101, step 5 lands at plot.x + 50.
int Chart::PlotX(double x, const wxRect& plot) const {
  const double last = LastStep(lines_, first_);
  return plot.x + static_cast<int>(std::lround((x - first_) / (last - first_) * (plot.width - 1)));
}

int Chart::StepToX(double x, const wxRect& area) const { return PlotX(x, PlotArea(area)); }

// The inverse of PlotX, clamped into [first, last]; a plot 1 pixel wide gives first.
double Chart::XToStep(int x, const wxRect& area) const {
  const wxRect plot = PlotArea(area);
  const double last = LastStep(lines_, first_);
  const double t = plot.width > 1 ? static_cast<double>(x - plot.x) / (plot.width - 1) : 0.0;
  return first_ + std::min(std::max(t, 0.0), 1.0) * (last - first_);
}

// The same drawing serves the window and the exports, since the caller picks the rectangle. Legend
// names follow the title in their series' colours without wrapping.
void Chart::Draw(wxDC& dc, const wxRect& area) const {
  dc.SetFont(ChartFont());
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(area);
  const wxRect plot = PlotArea(area);

  // The title, then each series' name in its colour.
  dc.SetTextForeground(*wxBLACK);
  int x = area.x + kPad;
  dc.DrawText(title_, x, area.y + 1);
  x += dc.GetTextExtent(title_).GetWidth() + 3 * kPad;
  if (kind_ == Kind::kLines)
    for (const Series& s : lines_) {
      dc.SetTextForeground(s.colour);
      dc.DrawText(s.name, x, area.y + 1);
      x += dc.GetTextExtent(s.name).GetWidth() + 2 * kPad;
    }
  dc.SetTextForeground(*wxBLACK);

  switch (kind_) {
    case Kind::kLines:
      DrawLines(dc, plot);
      break;
    case Kind::kHeatMap:
      DrawHeatMap(dc, plot);
      break;
    case Kind::kBars:
      DrawBars(dc, plot);
      break;
  }
  dc.SetPen(*wxGREY_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(plot);
}

// low_ maps to the bottom pixel and high_ to the top; ValueRange keeps high_ above low_, so the
// division is safe.
int Chart::ValueY(double v, const wxRect& plot) const {
  return plot.y + plot.height - 1 -
         static_cast<int>(std::lround((v - low_) / (high_ - low_) * (plot.height - 1)));
}

// Each end label is centred on its value's height but clamped to stay beside the plot.
void Chart::DrawValueLabels(wxDC& dc, const wxRect& plot) const {
  for (double v : {low_, high_}) {
    const wxString label = Number(v);
    const wxSize size = dc.GetTextExtent(label);
    dc.DrawText(label, plot.x - size.GetWidth() - 3,
                std::min(std::max(ValueY(v, plot) - size.GetHeight() / 2, plot.y - 2),
                         plot.y + plot.height - size.GetHeight() + 2));
  }
}

void Chart::DrawLines(wxDC& dc, const wxRect& plot) const {
  const auto yOf = [&](double v) { return ValueY(v, plot); };
  // The value axis: its ends and zero.
  dc.SetPen(wxPen(wxColour(220, 220, 220)));
  dc.DrawLine(plot.x, yOf(0), plot.x + plot.width, yOf(0));
  DrawValueLabels(dc, plot);
  const double last = LastStep(lines_, first_);
  const wxString firstLabel = Number(first_), lastLabel = Number(last);
  dc.DrawText(firstLabel, plot.x, plot.y + plot.height + 1);
  dc.DrawText(lastLabel, plot.x + plot.width - dc.GetTextExtent(lastLabel).GetWidth(),
              plot.y + plot.height + 1);

  for (const Series& s : lines_) {
    const std::size_t n = s.values.size();
    if (n == 0) continue;
    std::vector<wxPoint> points;
    // Up to two values per pixel column, every value is plotted. Beyond that, each column keeps
    // four points, so its spikes stay visible: 1000 values over 100 columns give 10 values a
    // column and 400 points.
    if (n <= static_cast<std::size_t>(2 * plot.width)) {
      points.reserve(n);
      for (std::size_t i = 0; i < n; ++i)
        points.emplace_back(PlotX(first_ + static_cast<double>(i), plot), yOf(s.values[i]));
    } else {
      // Each pixel column: its first value, its least and greatest, its last.
      points.reserve(4 * static_cast<std::size_t>(plot.width));
      std::size_t i = 0;
      for (int column = 0; column < plot.width && i < n; ++column) {
        const std::size_t end =
            column + 1 == plot.width
                ? n
                : static_cast<std::size_t>((column + 1) * static_cast<double>(n) / plot.width);
        if (end <= i) continue;
        double lo = s.values[i], hi = s.values[i];
        for (std::size_t k = i; k < end; ++k) {
          lo = std::min(lo, s.values[k]);
          hi = std::max(hi, s.values[k]);
        }
        const int px = plot.x + column;
        points.emplace_back(px, yOf(s.values[i]));
        points.emplace_back(px, yOf(lo));
        points.emplace_back(px, yOf(hi));
        points.emplace_back(px, yOf(s.values[end - 1]));
        i = end;
      }
    }
    dc.SetPen(wxPen(s.colour, 1));
    // A single value is drawn as a dot, since a polyline needs two points.
    if (points.size() == 1)
      dc.DrawPoint(points[0]);
    else
      dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
  // A cursor before the first step is not drawn.
  if (cursor_ >= first_) {
    const int cx = PlotX(cursor_, plot);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
    dc.DrawLine(cx, plot.y, cx, plot.y + plot.height);
  }
}

// The colour scale comes from the cells that are not NaN, unless SetHeatScale fixed it; NaN cells
// are grey. Rows may differ in length, and the longest row sets the column count. The shade runs
// from white at t = 0 to the full colour at t = 1; a channel of 0 at t = 0.5 gives 127.
void Chart::DrawHeatMap(wxDC& dc, const wxRect& plot) const {
  const std::size_t rows = cells_.size();
  std::size_t columns = 0;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const auto& row : cells_) {
    columns = std::max(columns, row.size());
    for (double v : row) {
      if (std::isnan(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  if (rows == 0 || columns == 0) return;
  if (heatScaled_) {
    low = heatLow_;
    high = heatHigh_;
  }
  // Equal values, or a fixed scale with high not above low, get a span of 1, so equal cells come
  // out white.
  if (!(high > low)) high = low + 1;
  for (std::size_t r = 0; r < rows; ++r) {
    const int y0 = plot.y + static_cast<int>(r * plot.height / rows);
    const int y1 = plot.y + static_cast<int>((r + 1) * plot.height / rows);
    if (r < rowLabels_.size()) {
      const wxSize size = dc.GetTextExtent(rowLabels_[r]);
      dc.DrawText(rowLabels_[r], plot.x - size.GetWidth() - 3, (y0 + y1 - size.GetHeight()) / 2);
    }
    for (std::size_t c = 0; c < cells_[r].size(); ++c) {
      const int x0 = plot.x + static_cast<int>(c * plot.width / columns);
      const int x1 = plot.x + static_cast<int>((c + 1) * plot.width / columns);
      const double v = cells_[r][c];
      const double t = std::min(std::max((v - low) / (high - low), 0.0), 1.0);
      const auto mix = [t](unsigned char to) { return static_cast<unsigned char>(255 - t * (255 - to)); };
      const wxColour shade =
          std::isnan(v) ? wxColour(kNoValueGrey, kNoValueGrey, kNoValueGrey)
                        : wxColour(mix(heatColour_.Red()), mix(heatColour_.Green()), mix(heatColour_.Blue()));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(shade));
      dc.DrawRectangle(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1));
      // A cell's text is drawn only when it fits inside the cell.
      if (r < heatTexts_.size() && c < heatTexts_[r].size() && !heatTexts_[r][c].empty()) {
        const wxSize size = dc.GetTextExtent(heatTexts_[r][c]);
        if (size.GetWidth() <= x1 - x0 && size.GetHeight() <= y1 - y0) {
          // Dark text on light cells, white on dark ones.
          dc.SetTextForeground(t > 0.6 && !std::isnan(v) ? *wxWHITE : *wxBLACK);
          dc.DrawText(heatTexts_[r][c], (x0 + x1 - size.GetWidth()) / 2, (y0 + y1 - size.GetHeight()) / 2);
          dc.SetTextForeground(*wxBLACK);
        }
      }
    }
  }
  // Column labels start at each column's left edge, below the plot.
  for (std::size_t c = 0; c < columns && c < columnLabels_.size(); ++c) {
    const int x0 = plot.x + static_cast<int>(c * plot.width / columns);
    dc.DrawText(columnLabels_[c], x0 + 1, plot.y + plot.height + 1);
  }
}

// Each bar gets an equal slot with a 2-pixel gap on each side and runs from zero to its value, so
// negative bars hang down. A bar with no colour given is light grey. A whisker is drawn only when
// both ends are given, with caps half as wide as a quarter of the bar, clamped to 2 to 6 pixels.
void Chart::DrawBars(wxDC& dc, const wxRect& plot) const {
  const std::size_t n = barValues_.size();
  if (n == 0) return;
  const auto yOf = [&](double v) { return ValueY(v, plot); };
  DrawValueLabels(dc, plot);
  for (std::size_t i = 0; i < n; ++i) {
    const int x0 = plot.x + static_cast<int>(i * plot.width / n) + 2;
    const int x1 = plot.x + static_cast<int>((i + 1) * plot.width / n) - 2;
    const int top = std::min(yOf(barValues_[i]), yOf(0)), bottom = std::max(yOf(barValues_[i]), yOf(0));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(i < barColours_.size() ? barColours_[i] : *wxLIGHT_GREY));
    dc.DrawRectangle(x0, top, std::max(x1 - x0, 1), std::max(bottom - top, 1));
    if (i < barLabels_.size()) dc.DrawText(barLabels_[i], x0, plot.y + plot.height + 1);
    if (i < barLows_.size() && i < barHighs_.size()) {
      // The whisker: a line from low to high with a cap at each end.
      const int cx = (x0 + x1) / 2, cap = std::max(2, std::min(6, (x1 - x0) / 4));
      const int yLow = yOf(barLows_[i]), yHigh = yOf(barHighs_[i]);
      dc.SetPen(wxPen(*wxBLACK, 1));
      dc.DrawLine(cx, yLow, cx, yHigh);
      dc.DrawLine(cx - cap, yLow, cx + cap + 1, yLow);
      dc.DrawLine(cx - cap, yHigh, cx + cap + 1, yHigh);
    }
  }
}

void Chart::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, wxRect(GetClientSize()));
}

void Chart::OnSize(wxSizeEvent& event) {
  Refresh(false);
  // Skip lets the toolkit's own size handling run as well.
  event.Skip();
}

// --- Export ---------------------------------------------------------------

namespace {

// Chart i goes into the band starting i times each height down.
void DrawStack(wxDC& dc, const std::vector<const Chart*>& charts, const wxSize& each) {
  for (std::size_t i = 0; i < charts.size(); ++i)
    charts[i]->Draw(dc, wxRect(0, static_cast<int>(i) * each.GetHeight(), each.GetWidth(), each.GetHeight()));
}

// Never 0 in either direction, so the bitmap or drawing always has a size; an empty list gives
// each width by 1.
wxSize StackSize(const std::vector<const Chart*>& charts, const wxSize& each) {
  return wxSize(std::max(each.GetWidth(), 1),
                std::max(each.GetHeight() * static_cast<int>(charts.size()), 1));
}

}  // namespace

// The memory DC is closed at the end of its scope, before the bitmap is converted. The PNG handler
// is added only if missing, the image is encoded in memory, and ReplaceFileWith writes the file,
// with `why` set on each failure.
bool SaveChartsAsPng(const std::vector<const Chart*>& charts, const wxSize& each, const std::string& path,
                     std::string& why) {
  const wxSize size = StackSize(charts, each);
  wxBitmap bitmap(size);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawStack(dc, charts, each);
  }
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryOutputStream out;
  if (!bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG)) {
    why = "the picture could not be made";
    return false;
  }
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(&bytes[0], bytes.size());
  return ReplaceFileWith(path, bytes, why);
}

bool SaveChartsAsSvg(const std::vector<const Chart*>& charts, const wxSize& each, const std::string& path,
                     std::string& why) {
  // The drawing context writes a file of its own: a private temporary one,
  // read back and then put in place whole.
  const wxString scratch = wxFileName::CreateTempFileName("gantrex-chart");
  if (scratch.empty()) {
    why = "no temporary file could be made";
    return false;
  }
  const wxSize size = StackSize(charts, each);
  {
    // Keeps the toolkit's log messages quiet while the SVG context is created; failure is reported
    // through `why` instead.
    wxLogNull quiet;
    wxSVGFileDC dc(scratch, size.GetWidth(), size.GetHeight(), 72, "Gantrex plot");
    if (!dc.IsOk()) {
      wxRemoveFile(scratch);
      why = "the drawing could not be made";
      return false;
    }
    DrawStack(dc, charts, each);
  }
  // The context's scope has ended, so its file is read back here. The scratch file is removed on
  // every path after it was made.
  std::string bytes;
  {
    wxFFile in(scratch, "rb");
    wxString text;
    if (!in.IsOpened() || !in.ReadAll(&text, wxConvUTF8)) {
      wxRemoveFile(scratch);
      why = "the drawing could not be read back";
      return false;
    }
    bytes = std::string(text.utf8_str());
  }
  wxRemoveFile(scratch);
  return ReplaceFileWith(path, bytes, why);
}
