// The arena station's replay mode: a recorded battle shown at any chronon.
// Below the arena, a bar with the controls (to the start, one chronon back,
// play or pause, one chronon on, to the end), the timeline with a mark where
// each robot died, the chronon shown and the speed (the six combat speeds),
// and buttons that save the frame shown (PNG) and the plots (PNG or SVG);
// under it the plots of every robot's energy, damage and shield over the
// chronons, in its slot's colour, with a cursor at the chronon shown. The
// status panel shows the robots as they are at that chronon.
//
// The station (cArena, UIarena.h) owns the replay: StartReplay puts the
// arena's robots aside and shows the recording; StopReplay brings them back.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>

class Chart;
class Timeline;
class wxButton;
class wxChoice;
class wxStaticText;

class ReplayPane : public wxPanel {
 public:
  static constexpr int kCharts = 3;  // energy, damage, shield

  explicit ReplayPane(wxWindow* parent);
  ~ReplayPane() override;

  // The timeline, the plots and the controls follow the chronon shown.
  void ShowPosition();
  // Fills the plots and the timeline's marks from the replay's timeline.
  void ShowTimeline();

  void Play(bool play);
  bool IsPlaying() const { return timer_.IsRunning(); }

  Timeline* GetTimeline() { return timeline_; }
  Chart* GetChart(int k) { return charts_[k]; }
  const Chart* GetChart(int k) const { return charts_[k]; }

  // The height the pane wants in a work area of this height.
  static int PreferredHeight(int workHeight);

 private:
  void OnTimer(wxTimerEvent& event);
  void SaveFrame();
  void SavePlot();
  void RestartTimer();

  Timeline* timeline_ = nullptr;
  Chart* charts_[kCharts] = {};
  wxButton* playButton_ = nullptr;
  wxStaticText* chrononText_ = nullptr;
  wxChoice* speedChoice_ = nullptr;
  wxTimer timer_;
  long timerSpeed_ = 0;
};
