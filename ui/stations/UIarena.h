// The arena station: the battle drawn in a scrolled child window
// (`cScrolledArena`) and, in the 200-pixel column at the right edge of the
// main window, the battle status panel. Robots show their icons with a turret
// mark, munitions are drawn by type, and a robot that dies breaks into eight
// flying shards for 20 chronons.
//
// Everything is drawn into off-screen buffers first and reaches the screen in
// one block copy, so a battle redrawn after every chronon does not flicker.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/view.h"
#include "ui/stations/battlelog.h"
#include "ui/stations/station.h"
#include "ui/stations/statuspanel.h"

class ArenaCanvas;
class Munition;
class ReplayPane;
class ReplayPlayer;
class wxMouseEvent;
struct Recording;

// The window in which the arena square is drawn. Lives from cArena::Init to
// cArena::Deinit. Its back buffer is exactly as large as the arena and is
// copied to the window scaled by the zoom level.
class cScrolledArena : public wxScrolledWindow {
 public:
  cScrolledArena(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~cScrolledArena() override;

  // Draws the whole arena into the back buffer and copies it onto dc.
  void OnDraw(wxDC& dc) override;
  // Draws the arena into the back buffer only: munitions first, then each
  // robot slot in turn (a live robot's icon and turret mark, or a dead
  // robot's flying shards).
  static void Render();
  // The back buffer's pixels as last rendered.
  static const ArenaCanvas& Frame();
  // Selects the robot under the click while no battle runs.
  void OnClick(wxMouseEvent& event);
  // Draws at once on a client context of this window.
  void Redraw();
  void Resize() {}

  // The rendered frame as a bitmap, remade from the back buffer per frame.
  wxBitmap* backBitmap = nullptr;

 private:
  wxDECLARE_EVENT_TABLE();
};

class cArena : public cStation {
 public:
  cArena();
  ~cArena() override;

  // cStation
  bool Create() override;
  void Destroy() override;
  bool Init() override;
  bool Deinit() override;
  // The full redraw of a paint event: status panel and arena, whatever the
  // display mode.
  void Redraw(wxDC& dc) override;
  void Resize() override;
  void Update() override {}

  // The per-chronon redraw of the idle loop and the menu commands; draws only
  // while the arena station is current. The status panel follows the display
  // mode ("Nothing" draws it only when forced); the arena window is drawn with
  // "Battle & Stats", or when forced.
  void Redraw(wxDC& dc, bool force);

  void StartBattle(bool sameSeed);
  void StopBattle();

  // Status panel.
  void ResetFramerate();
  void RedrawStatus(wxDC& dc, bool force);
  // Draws the row of a robot slot with its top-left corner at (x, y); the
  // caller paints the row background (black for the selected row).
  void DrawRobotStats(wxDC& dc, long x, long y, long robot, bool selected);
  // The texts of a robot's row, and the two summary lines under the rows.
  std::vector<StatusText> RowTexts(long robot) const;
  std::vector<StatusText> SummaryTexts(bool battle) const;

  // Clicks on the arena reach cScrolledArena::OnClick and clicks on the status
  // panel are handled by the main window, so this does nothing.
  void Click(wxMouseEvent& event);

  int32_t zoomLevel = 1;  // at least 1; preference "arena/zoomlevel"
  // Fit: the arena fills the room left of the status panel, scaled by any
  // factor (pixels repeated, never blurred); preference "arena/fit".
  bool fitZoom = false;
  // Screen pixels per arena unit: zoomLevel, or the fitting factor (at
  // least 1).
  double Scale() const;
  int32_t statusX = 0;  // left edge of the status panel in client coordinates
  int32_t statusHeight = 0;

  wxFont* smallFont = nullptr;
  wxFont* nameFont = nullptr;
  wxMemoryDC* statusDC = nullptr;
  wxBitmap* statusBitmap = nullptr;

  // Chronons per second: a moving average over the last five one-second
  // samples, taken when the panel is redrawn.
  int32_t rateHistory[5] = {-1, -1, -1, -1, -1};
  int32_t lastChronons = -1;
  std::time_t lastSampleTime = 0;
  float chrononRate = 0.0f;

  // Per-chronon redraws at the two fastest speeds draw at most one frame per
  // period.
  static constexpr std::chrono::milliseconds kFramePeriod{40};
  std::chrono::steady_clock::time_point lastFrame{};
  // What the status panel showed when last copied, and a counter per slot of
  // picture changes.
  std::string lastPanel;
  uint32_t iconVersion[6] = {};
  // The deaths of the battle, for the selected robot's cause of death under
  // the summary lines.
  DeathRecorder deaths;
  std::vector<StatusText> DeathTexts() const;
  std::string PanelContent(bool battle) const;

  // The battle log (battlelog.h) between the arena and the status panel:
  // Arena > Show Battle Log, hidden at start. Its events are kept only while
  // it is shown; a new battle clears them.
  static constexpr int kBattleLogWidth = 330;
  void ShowBattleLog(bool show);
  bool BattleLogShown() const { return showBattleLog; }
  // The width the log takes from the arena's room: kBattleLogWidth, at most
  // half the room (0 while hidden).
  int BattleLogWidth() const;
  BattleLogEvents logEvents;
  BattleLog* battleLog = nullptr;  // a child of the main window while shown and the station is current
  bool showBattleLog = false;

  // Takes a rate sample when the wall clock (whole seconds) has moved on
  // since the last one.
  void SampleRate();
  void SampleRate(std::time_t now);

  // --- Replay mode (replay.cpp): a recorded battle shown at any chronon ---
  // Shows the recording in the arena, at its start, with the replay pane
  // under it; the arena's robots are put aside until StopReplay. False with
  // the reason (the arena's robots stay) when its robots do not load.
  bool StartReplay(const Recording& recording, std::string& why);
  // Leaves the replay: the robots put aside come back.
  void StopReplay();
  bool IsReplaying() const { return replay != nullptr; }
  ReplayPlayer* GetReplay() { return replay.get(); }
  ReplayPane* GetReplayPane() { return replayPane; }
  // Shows the replay at chronon c (at most its length); one chronon on or
  // back (false at the end or the start).
  void ShowChronon(UWord chronon);
  bool StepReplay(bool forward);

  std::unique_ptr<ReplayPlayer> replay;
  ReplayPane* replayPane = nullptr;  // a child of the main window while the station is current

 private:
  struct KeptRobot;
  void BringRobotsBack();
  void CloseReplayPane();
  void ShowReplay();
  std::vector<std::unique_ptr<KeptRobot>> keptRobots;
  long keptSelected = -1;
};

extern cArena UIArena;
extern cScrolledArena* ArenaWindow;

// The shown picture of a robot slot. With pixels (3072 bytes, 32 rows of 32
// red-green-blue pixels) the slot shows them; the bytes are copied, so the
// robot may change or free its icons afterwards. With null it shows the slot's
// default picture, the shielded one when the robot's shield is up.
void SetIcon(long robot, const unsigned char* data);
// Rebuilds the slot's bitmap from its pixels (white is transparent).
void DataToBitmap(long robot);
// Every robot in the arena shows its "Shields Down" picture again, and no
// explosion is pending. Called when the user stops a battle.
void ResetIcons();
// The explosions of the robots that died fewer than 20 chronons before the
// chronon now in the arena, as they would show had the battle been watched
// up to it (after a replay jumped there); no other explosion.
void RestoreExplosions();
// Starts the explosion of a robot that just died (only while the arena station
// is current); data is its death picture or null.
void ExplodeRobot(long robot, const unsigned char* data);
// Draws one munition into the arena's back buffer.
void DrawMunition(Munition& munition);
// Asks for a repaint of the whole main window.
void RedrawArena();

// The picture a slot shows, as a bitmap made when first asked for (null
// before the station is created); whether it is made already.
const wxBitmap* SlotBitmap(long robot);
bool SlotBitmapReady(long robot);
// The display direction of an aim: a = 270 - aim, the point `length` along
// the unit vector (Sine(a), Cosine(a)).
void TurretPoint(Word aim, float length, float& dx, float& dy);
// A drawing coordinate: truncated toward zero, held within +-2e9.
int Trunc(double v);
