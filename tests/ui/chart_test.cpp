// The chart widget draws what it is given: a long series keeps its peaks
// when many values share a pixel column, a heat map shades from white to its
// colour, bars rise to their values, and positions map to steps and back.
#include "ui/widgets/chart.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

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
