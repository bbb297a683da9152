/*
 * Shows a tournament's statistics in a floating window, both while it runs and after it ends: a
 * summary line, three charts (points after each bout, a win matrix, and win rates with their
 * intervals), a standings list and a virtual list of bouts. The constructor builds the controls,
 * fills them once through ShowLatest and starts a timer. Each tick calls ShowLatest again, but
 * only when the statistics' version or the tournament's running state has changed. Redraws are
 * spaced in proportion to how long the last one took. Activating a bout passes its index to the
 * replay callback given to the constructor.
 */
#include "ui/stations/statistics.h"

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/tournament/tournament.h"
#include "ui/resources/pictures/slotcolours.h"
#include "ui/widgets/chart.h"

namespace {

// Entrant names are held as UTF-8, so they are converted here rather than through the locale's
// encoding.
wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

// Rates are fractions: 0.125 becomes "12.5%".
wxString Percent(double rate) { return wxString::Format("%.1f%%", rate * 100); }

}  // namespace

// The first six entrants get the slot colours from the same table the replay uses. From the
// seventh on, the hue is the fractional part of 0.08 + 0.37 × index. For example, index 6 gives
// 2.30, so hue 0.30, and index 7 gives 2.67, so hue 0.67, with saturation 0.75 and value 0.65.
wxColour EntrantColour(std::size_t index) {
  if (index < 6)
    return wxColour(kSlotColourRgb[index][0], kSlotColourRgb[index][1], kSlotColourRgb[index][2]);
  // Further robots: hues between the slot colours', darker so they read on white.
  wxImage::HSVValue hsv(std::fmod(0.08 + 0.37 * static_cast<double>(index), 1.0), 0.75, 0.65);
  const wxImage::RGBValue rgb = wxImage::HSVtoRGB(hsv);
  return wxColour(rgb.red, rgb.green, rgb.blue);
}

// The bouts as a virtual list: a row is made when it is shown, so a
// tournament of thousands of bouts adds nothing but a count per bout.
class BoutList : public wxListCtrl {
 public:
  // The five columns appended here must match cases 0 to 4 of OnGetItemText, which fills cells by
  // column index.
  BoutList(wxWindow* parent, const TournamentStatistics& stats)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
        stats_(stats) {
    AppendColumn("Bout", wxLIST_FORMAT_RIGHT, 50);
    AppendColumn("Seed", wxLIST_FORMAT_RIGHT, 90);
    AppendColumn("Robots", wxLIST_FORMAT_LEFT, 220);
    AppendColumn("Winner", wxLIST_FORMAT_LEFT, 110);
    AppendColumn("Chronons", wxLIST_FORMAT_RIGHT, 70);
  }

  // The control calls this for each visible cell. An item outside the bouts gives an empty text,
  // because the item count set by ShowLatest can lag behind the statistics. The robots column
  // looks up each entrant index in GetEntrants and joins the names with ", ".
  wxString OnGetItemText(long item, long column) const override {
    const auto& bouts = stats_.GetBouts();
    if (item < 0 || static_cast<std::size_t>(item) >= bouts.size()) return wxString();
    const TournamentStatistics::Bout& bout = bouts[static_cast<std::size_t>(item)];
    switch (column) {
      case 0:
        return wxString::Format("%lu", static_cast<unsigned long>(bout.number));
      case 1:
        return wxString::Format("%ld", static_cast<long>(bout.seed));
      case 2: {
        wxString robots;
        for (int e : bout.robots) {
          if (!robots.empty()) robots += ", ";
          robots += Text(stats_.GetEntrants()[static_cast<std::size_t>(e)].name);
        }
        return robots;
      }
      case 3:
        return Text(stats_.WinnerText(bout));
      case 4:
        return wxString::Format("%lu", static_cast<unsigned long>(bout.chronons));
      default:
        return wxString();
    }
  }

 private:
  const TournamentStatistics& stats_;
};

// The replay callback may be empty; ActivateBout checks for that before calling it.
StatisticsWindow::StatisticsWindow(wxWindow* parent, const TournamentStatistics& statistics,
                                   std::function<void(std::size_t)> replayBout)
    : wxFrame(parent, wxID_ANY, "Statistics", wxDefaultPosition, wxSize(1000, 720),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      stats(statistics),
      replay(std::move(replayBout)),
      timer(this) {
  auto* panel = new wxPanel(this);
  auto* top = new wxBoxSizer(wxVERTICAL);
  summary = new wxStaticText(panel, wxID_ANY, "");
  top->Add(summary, 0, wxALL | wxEXPAND, 6);

  auto* charts = new wxBoxSizer(wxHORIZONTAL);
  points = new Chart(panel, wxID_ANY, wxDefaultPosition, wxSize(320, 260));
  points->SetTitle("Points after each bout");
  matrix = new Chart(panel, wxID_ANY, wxDefaultPosition, wxSize(320, 260));
  matrix->SetTitle("Row's wins against column");
  standingsChart = new Chart(panel, wxID_ANY, wxDefaultPosition, wxSize(320, 260));
  standingsChart->SetTitle("Win rate, 95% interval");
  charts->Add(points, 1, wxEXPAND | wxRIGHT, 4);
  charts->Add(matrix, 1, wxEXPAND | wxRIGHT, 4);
  charts->Add(standingsChart, 1, wxEXPAND);
  top->Add(charts, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(panel, wxID_ANY, "Standings"), 0, wxBOTTOM, 2);
  standings =
      new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
  standings->AppendColumn("Rank", wxLIST_FORMAT_RIGHT, 40);
  standings->AppendColumn("Robot", wxLIST_FORMAT_LEFT, 100);
  standings->AppendColumn("Points", wxLIST_FORMAT_RIGHT, 55);
  standings->AppendColumn("Bouts", wxLIST_FORMAT_RIGHT, 50);
  standings->AppendColumn("Wins", wxLIST_FORMAT_RIGHT, 45);
  standings->AppendColumn("Draws", wxLIST_FORMAT_RIGHT, 48);
  standings->AppendColumn("Losses", wxLIST_FORMAT_RIGHT, 50);
  standings->AppendColumn("Win rate", wxLIST_FORMAT_RIGHT, 62);
  standings->AppendColumn("95% interval", wxLIST_FORMAT_LEFT, 112);
  left->Add(standings, 1, wxEXPAND);
  lists->Add(left, 1, wxEXPAND | wxRIGHT, 6);
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxStaticText(panel, wxID_ANY, "Bouts (double-click one to replay it)"), 0, wxBOTTOM, 2);
  bouts = new BoutList(panel, stats);
  right->Add(bouts, 1, wxEXPAND);
  lists->Add(right, 1, wxEXPAND);
  top->Add(lists, 1, wxEXPAND | wxALL, 6);
  panel->SetSizer(top);

  // Activation (double-click or Enter) gives the row index, which is also the bout's index in
  // GetBouts.
  bouts->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { ActivateBout(event.GetIndex()); });
  Bind(wxEVT_TIMER, &StatisticsWindow::OnTimer, this);
  // The first fill happens before the timer starts, so the window opens with current figures.
  ShowLatest();
  timer.Start(kRefreshMilliseconds);
}

StatisticsWindow::~StatisticsWindow() { timer.Stop(); }

wxListCtrl* StatisticsWindow::GetBoutList() const { return bouts; }

wxString StatisticsWindow::GetSummary() const { return summary->GetLabel(); }

// The index is checked against the current bouts, and the callback against being empty, before
// anything is replayed.
void StatisticsWindow::ActivateBout(long item) {
  if (item >= 0 && static_cast<std::size_t>(item) < stats.GetBouts().size() && replay)
    replay(static_cast<std::size_t>(item));
}

// A tick does nothing while the window is hidden, when neither the version nor the running state
// has changed, or before nextRedraw. A change skipped during the hold is still picked up later,
// because shownVersion keeps differing until ShowLatest runs.
void StatisticsWindow::OnTimer(wxTimerEvent&) {
  if (!IsShown()) return;
  if (stats.GetVersion() == shownVersion && TournamentManager.IsTournamentRunning() == shownRunning) return;
  const auto start = std::chrono::steady_clock::now();
  if (start < nextRedraw) return;
  ShowLatest();
  // Painted now, so that the time taken is the whole redraw's.
  Update();
  // The wait scales with the redraw's own cost. A redraw taking 50 ms holds off the next one until
  // 50 ms × kRedrawSpacing after this one started.
  nextRedraw = start + (std::chrono::steady_clock::now() - start) * kRedrawSpacing;
}

void StatisticsWindow::ShowLatest() {
  // The version and running state are recorded first, so that OnTimer compares against what this
  // call draws.
  shownVersion = stats.GetVersion();
  shownRunning = TournamentManager.IsTournamentRunning();
  ++redraws;
  const std::vector<TournamentStatistics::Entrant>& entrants = stats.GetEntrants();
  const std::size_t n = entrants.size();
  const std::size_t fought = stats.GetBouts().size();
  const WinTable& table = stats.GetTable();

  if (stats.IsEmpty()) {
    summary->SetLabel("No tournament has run yet. Arena > Tournament starts one.");
  } else {
    const Word type = TournamentManager.GetType();
    // A type outside the known range gives an empty name instead of reading past TypeStrings.
    const wxString typeName = type >= 0 && type < kTournamentTypes ? wxString(TypeStrings[type]) : wxString();
    if (shownRunning)
      summary->SetLabel(wxString::Format("%s tournament, running: %zu of %lu bouts fought", typeName, fought,
                                         static_cast<unsigned long>(TournamentManager.GetPlannedBouts())));
    else
      summary->SetLabel(wxString::Format("%s tournament, ended: %zu bouts", typeName, fought));
  }

  // Points over the bouts, one line per robot.
  std::vector<Chart::Series> lines;
  // The points lines stay in entrant order, with each entrant's points series from GetPoints.
  for (std::size_t e = 0; e < n; ++e)
    lines.push_back({Text(entrants[e].name), EntrantColour(e), stats.GetPoints()[e]});
  points->SetLines(std::move(lines), 1);

  // The matrix and the bars in the ranking's order.
  const std::vector<std::size_t> ranked = stats.Ranked();
  // Rows and columns are both in ranked order: r and c are ranking positions, while a and
  // ranked[c] are entrant indices. A cell with no pair rate keeps NaN and an empty text.
  std::vector<std::vector<double>> cells(n, std::vector<double>(n, std::numeric_limits<double>::quiet_NaN()));
  std::vector<std::vector<wxString>> texts(n, std::vector<wxString>(n));
  std::vector<wxString> names;
  std::vector<double> rates, lows, highs;
  std::vector<wxColour> colours;
  for (std::size_t r = 0; r < n; ++r) {
    const std::size_t a = ranked[r];
    names.push_back(Text(entrants[a].name));
    for (std::size_t c = 0; c < n; ++c) {
      double rate = 0;
      if (table.PairRate(a, ranked[c], rate)) {
        cells[r][c] = rate;
        texts[r][c] = wxString::Format("%.0f%%", rate * 100);
      }
    }
    rates.push_back(table.WinRate(a));
    const WinInterval interval = table.Interval(a);
    lows.push_back(interval.low);
    highs.push_back(interval.high);
    // The colour is chosen by entrant index, not by rank, so a robot keeps the same colour in
    // every chart.
    colours.push_back(EntrantColour(a));
  }
  // The scale is fixed at 0 to 1 because the pair rates are fractions.
  matrix->SetHeatMap(std::move(cells), names, names, wxColour(38, 92, 226));
  matrix->SetHeatScale(0, 1);
  matrix->SetHeatTexts(std::move(texts));
  standingsChart->SetBars(names, rates, colours);
  standingsChart->SetBarIntervals(lows, highs);

  // The standings: one row per robot, ranked.
  standings->Freeze();
  // Rows are rebuilt only when the entrant count changes; otherwise they are rewritten in place.
  // Freeze and Thaw hold repaints until all cells are set.
  if (static_cast<std::size_t>(standings->GetItemCount()) != n) {
    standings->DeleteAllItems();
    for (std::size_t r = 0; r < n; ++r) standings->InsertItem(static_cast<long>(r), "");
  }
  for (std::size_t r = 0; r < n; ++r) {
    const std::size_t e = ranked[r];
    const WinTable::Standing& st = table.GetStanding(e);
    const long row = static_cast<long>(r);
    // The rank shown starts at 1: ranking position 0 shows as "1".
    standings->SetItem(row, 0, wxString::Format("%zu", r + 1));
    standings->SetItem(row, 1, names[r]);
    standings->SetItem(row, 2, wxString::Format("%.0f", stats.GetTotal(e)));
    standings->SetItem(row, 3, wxString::Format("%lld", st.battles));
    standings->SetItem(row, 4, wxString::Format("%lld", st.wins));
    standings->SetItem(row, 5, wxString::Format("%lld", st.draws));
    standings->SetItem(row, 6, wxString::Format("%lld", st.losses));
    standings->SetItem(row, 7, Percent(rates[r]));
    standings->SetItem(row, 8, Percent(lows[r]) + " - " + Percent(highs[r]));
  }
  standings->Thaw();

  // The virtual list is only told the new count. Refresh makes it ask again for the texts of the
  // visible rows.
  bouts->SetItemCount(static_cast<long>(fought));
  bouts->Refresh();
}
