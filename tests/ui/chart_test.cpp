// The chart widget draws what it is given: a long series keeps its peaks
// when many values share a pixel column, a heat map shades from white to its
// colour, bars rise to their values, and positions map to steps and back.
#include "ui/widgets/chart.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// The chart drawn into a picture of this size.
wxImage Draw(const Chart& chart, const wxSize& size) {
  wxBitmap bitmap(size);
  {
    wxMemoryDC dc(bitmap);
    chart.Draw(dc, wxRect(size));
  }
  return bitmap.ConvertToImage();
}

bool Has(const wxImage& image, int x0, int x1, int y0, int y1, const wxColour& colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
          image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
          image.GetBlue(x, y) == colour.Blue())
        return true;
  return false;
}

struct ChartWindow {
  ChartWindow() : frame(new wxFrame(nullptr, wxID_ANY, "chart")), chart(new Chart(frame)) {}
  ~ChartWindow() { frame->Destroy(); }
  wxFrame* frame;
  Chart* chart;
};

}  // namespace

TEST(Chart, ALongSeriesKeepsItsPeaks) {
  ChartWindow w;
  const wxColour red(214, 38, 38), blue(38, 92, 226);
  std::vector<double> flat(10000, 10.0), spiky(10000, 0.0);
  spiky[7777] = 100;  // one chronon's peak among 10,000 drawn in 300 columns
  w.chart->SetLines({{"flat", blue, flat}, {"spiky", red, spiky}}, 1);
  const wxSize size(300, 120);
  const wxImage image = Draw(*w.chart, size);
  const wxRect area(size);
  const int x = w.chart->StepToX(7778, area);
  const int top = w.chart->ValueToY(100, area);
  EXPECT_TRUE(Has(image, x - 1, x + 1, top - 1, top + 1, red)) << "the peak at x " << x << " y " << top;
  EXPECT_FALSE(Has(image, x - 40, x - 5, top - 1, top + 1, red)) << "nothing else that high";
  // Steps and positions map both ways.
  for (double step : {1.0, 2500.0, 10000.0})
    EXPECT_NEAR(w.chart->XToStep(w.chart->StepToX(step, area), area), step, 40);
}

TEST(Chart, AHeatMapShadesFromWhiteToItsColour) {
  ChartWindow w;
  const wxColour green(30, 160, 58);
  w.chart->SetHeatMap({{0, 5}, {10, 0}}, {"a", "b"}, {"x", "y"}, green);
  const wxImage image = Draw(*w.chart, wxSize(200, 140));
  EXPECT_TRUE(Has(image, 0, 199, 0, 139, green)) << "the largest cell in the full colour";
  const wxColour half(142, 207, 156);  // 5 of 10: half way from white
  EXPECT_TRUE(Has(image, 0, 199, 0, 139, half));
}

TEST(Chart, BarsRiseToTheirValues) {
  ChartWindow w;
  const wxColour amber(236, 160, 16), violet(146, 58, 196);
  w.chart->SetBars({"one", "two"}, {10, 5}, {amber, violet});
  const wxSize size(200, 120);
  const wxImage image = Draw(*w.chart, size);
  const int top = w.chart->ValueToY(10, wxRect(size)), middle = w.chart->ValueToY(5, wxRect(size));
  // (The plot's frame is drawn over its top row.)
  EXPECT_TRUE(Has(image, 0, 199, top + 1, top + 1, amber));
  EXPECT_FALSE(Has(image, 0, 199, top + 1, middle - 1, violet));
  EXPECT_TRUE(Has(image, 0, 199, middle + 1, middle + 1, violet));
}

// A fixed scale shades a cell by where its value lies on it, not by the
// other cells; a cell without a value (NaN) is grey whatever the scale.
TEST(Chart, AHeatMapOnAFixedScaleAndCellsWithoutValue) {
  ChartWindow w;
  const wxColour green(30, 160, 58);
  const double none = std::numeric_limits<double>::quiet_NaN();
  w.chart->SetHeatMap({{none, 0.5}, {0.5, none}}, {"a", "b"}, {"a", "b"}, green);
  w.chart->SetHeatScale(0, 1);
  const wxImage image = Draw(*w.chart, wxSize(200, 140));
  const wxColour half(142, 207, 156), grey(225, 225, 225);
  EXPECT_TRUE(Has(image, 0, 199, 0, 139, half)) << "0.5 of 0..1: half way";
  EXPECT_FALSE(Has(image, 0, 199, 0, 139, green)) << "no cell reaches the top of the scale";
  EXPECT_TRUE(Has(image, 0, 199, 0, 139, grey));
  // Without the fixed scale the largest cell takes the full colour.
  w.chart->SetHeatMap({{none, 0.5}, {0.25, none}}, {"a", "b"}, {"a", "b"}, green);
  EXPECT_TRUE(Has(Draw(*w.chart, wxSize(200, 140)), 0, 199, 0, 139, green));
}

// An interval is a black whisker through the bar's middle from its low to
// its high end; the value axis grows to hold it.
TEST(Chart, BarsCarryTheirIntervals) {
  ChartWindow w;
  const wxColour amber(236, 160, 16);
  w.chart->SetBars({"one"}, {0.5}, {amber});
  w.chart->SetBarIntervals({0.25}, {1.0});
  const wxSize size(200, 120);
  const wxRect area(size);
  const wxImage image = Draw(*w.chart, size);
  const int low = w.chart->ValueToY(0.25, area), high = w.chart->ValueToY(1.0, area),
            bar = w.chart->ValueToY(0.5, area);
  EXPECT_GT(low, bar);
  EXPECT_LT(high, bar);
  // Black on both sides of the bar's top: the whisker runs above and below it.
  EXPECT_TRUE(Has(image, 0, 199, high + 2, high + 2, *wxBLACK));
  EXPECT_TRUE(Has(image, 0, 199, low, low, *wxBLACK));
  EXPECT_TRUE(Has(image, 0, 199, (bar + low) / 2, (bar + low) / 2, *wxBLACK));
  // Above the interval's top there is no whisker (the frame's top row aside).
  EXPECT_FALSE(Has(image, 50, 199, w.chart->ValueToY(1.0, area) - 4, high - 2, *wxBLACK));
}
