// The battle status panel: the column at the right edge of the arena station,
// one row per robot slot and the summary lines under them; its rows are also
// drawn at the foot of the drafting board's and the store's columns.
#include "ui/stations/statuspanel.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "core/language/keywords.h"
#include "core/language/sourcemap.h"
#include "core/record/player.h"
#include "core/tournament/tournament.h"
#include "ui/session.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/textconv.h"

namespace {

// The number of entries in cArena::iconVersion; PanelContent reads entry 0 for any slot at or past
// this count, so a higher slot never indexes past the array.
constexpr int kSlotCount = static_cast<int>(sizeof cArena::iconVersion / sizeof cArena::iconVersion[0]);

// The main frame's client size, or 0 by 0 while there is no main frame, in which case RedrawStatus
// blits a zero-height strip.
wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

}  // namespace

// A positive code is one more than the killer's slot: code 3 names the robot now in slot 2 when
// that slot still holds one. Zero and -1 to -3 index KILLERS by their negation, so -2 gives entry
// 2. A code below -3 and a slot that has been emptied both give entry 3.
const char* KillerText(long killerCode) {
  if (killerCode >= 1) {
    if (TheArena.IsRobot(static_cast<UWord>(killerCode - 1))) {
      const char* name = TheArena.GetRobot(static_cast<UWord>(killerCode - 1)).GetRobotName();
      return name != nullptr ? name : "";
    }
    // The killer has left the arena since.
    return KILLERS[3];
  }
  if (killerCode < -3) return KILLERS[3];
  return KILLERS[-killerCode];
}

// Every event is forwarded before any filtering, so the battle log also gets non-death events and
// events for slots outside 0 to 5.
void DeathRecorder::OnBattleEvent(const BattleEvent& event) {
  if (forward != nullptr) forward->OnBattleEvent(event);
  // An event with an earlier chronon than the last one seen means a new battle has started, so
  // earlier deaths are forgotten before this event is kept.
  if (event.chronon < lastChronon) Clear();
  lastChronon = event.chronon;
  // Only death events for slots 0 to 5 are kept; a later death in the same slot overwrites the
  // earlier one.
  if (event.kind != BattleEventKind::kDeath || event.robot < 0 || event.robot >= kSlots) return;
  deaths[event.robot] = event;
  known[event.robot] = true;
}

// For example, a rewind to chronon 100 forgets deaths at 100 and 150 but keeps one at 99. Setting
// lastChronon to the target keeps the next event, at 100 or later, from clearing everything.
void DeathRecorder::OnBattleRewound(UWord chronon) {
  if (forward != nullptr) forward->OnBattleRewound(chronon);
  for (int slot = 0; slot < kSlots; ++slot)
    if (known[slot] && deaths[slot].chronon >= chronon) known[slot] = false;
  lastChronon = chronon;
}

// Only the flags are reset; the stored events stay in the array but are never read while their
// flag is false.
void DeathRecorder::Clear() {
  for (bool& k : known) k = false;
  lastChronon = 0;
}

// A kept death is returned only while its slot holds a placed robot whose processor is dead with
// the same kill time. A death whose chronon no longer matches the processor is ignored. The
// pointer refers to this recorder's own array, and the next death in that slot overwrites it.
const BattleEvent* DeathRecorder::DeathOf(long robot) const {
  if (robot < 0 || robot >= kSlots || !known[robot] || !TheArena.IsRobot(static_cast<UWord>(robot)) ||
      !TheArena.IsPlaced(static_cast<UWord>(robot)))
    return nullptr;
  CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(robot));
  if (cpu.IsAlive() || cpu.GetKilltime() != deaths[robot].chronon) return nullptr;
  return &deaths[robot];
}

// The killer is named by its 1-based slot (by 2 gives "the robot of slot 3") unless that slot
// still holds a robot with a non-empty name. A program error is placed in the source where
// possible, else at the 1-based instruction (address 0 gives "at instruction 1"). Causes not
// listed give no lines.
std::vector<std::string> DeathCauseLines(const DeathRecorder& recorder, long robot) {
  const BattleEvent* death = recorder.DeathOf(robot);
  if (death == nullptr) return {};
  switch (death->cause) {
    case DeathCause::kKilled: {
      std::string killer = "the robot of slot " + std::to_string(death->by + 1);
      if (death->by >= 0 && TheArena.IsRobot(static_cast<UWord>(death->by))) {
        const char* name = TheArena.GetRobot(static_cast<UWord>(death->by)).GetRobotName();
        if (name != nullptr && *name != '\0') killer = name;
      }
      if (death->munition == kCollisionWeapon) return {"Killed by " + killer, "in a collision"};
      return {"Killed by " + killer, "with its " + EventMunitionName(death->munition)};
    }
    case DeathCause::kWall:
      return {"Killed by a wall"};
    case DeathCause::kError: {
      const SourceLocation* at = TheArena.GetRobot(static_cast<UWord>(robot)).LocateWord(death->address);
      return {"Died of a program error", at != nullptr
                                             ? "at " + PlaceText(*at)
                                             : "at instruction " + std::to_string(death->address + 1)};
    }
    case DeathCause::kOutOfEnergy:
      return {"Ran out of energy"};
    default:
      return {};
  }
}

// The selected robot's death lines start 45 pixels below the rows, under the summary lines at +10,
// +20 and +30, and are 10 pixels apart. With no selection (-1), DeathOf returns null, so there are
// none.
std::vector<StatusText> cArena::DeathTexts() const {
  std::vector<StatusText> texts;
  int y = statusHeight + 45;
  for (std::string& line : DeathCauseLines(deaths, SelectedRobot)) {
    texts.push_back({std::move(line), 10, y, StatusText::kSmallFont});
    y += 10;
  }
  return texts;
}

// -1 marks the history and the last count as not yet sampled. Dating the last sample one second
// back means a SampleRate call in this same second is not skipped.
void cArena::ResetFramerate() {
  for (int32_t& entry : rateHistory) entry = -1;
  lastChronons = -1;
  chrononRate = 0.0f;
  lastSampleTime = std::time(nullptr) - 1;
}

void cArena::SampleRate() { SampleRate(std::time(nullptr)); }

// Samples at most once per distinct time value. The first sample only records the count. The
// second fills all five entries with its difference, so the average starts at that rate instead of
// climbing from nothing. Later samples shift in the newest difference: history 10,10,10,10,10 and
// a difference of 20 give 10,10,10,10,20 and a rate of 12.0.
void cArena::SampleRate(std::time_t now) {
  if (now == lastSampleTime) return;
  lastSampleTime = now;
  const int32_t n = static_cast<int32_t>(TournamentManager.GetTournamentChronons());
  if (lastChronons == -1) {
    lastChronons = n;
    chrononRate = 0.0f;
  } else if (rateHistory[0] == -1) {
    const int32_t d = n - lastChronons;
    for (int32_t& entry : rateHistory) entry = d;
    chrononRate = static_cast<float>(d);
    lastChronons = n;
  } else {
    for (int k = 0; k < 4; ++k) rateHistory[k] = rateHistory[k + 1];
    rateHistory[4] = n - lastChronons;
    lastChronons = n;
    long sum = 0;
    for (int32_t entry : rateHistory) sum += entry;
    chrononRate = static_cast<float>(sum / 5.0);
  }
}

// The rate is sampled during a battle even when the panel is not drawn, so it is current when
// drawing resumes. The panel is built in the statusDC buffer and then copied to `dc`.
void cArena::RedrawStatus(wxDC& dc, bool force) {
  const bool battle = TournamentManager.GetBattleState();
  if (battle) SampleRate();
  if (CombatDisplay == kCmdDisplayNothing && !force) return;
  if (statusDC == nullptr) return;
  // A per-chronon redraw whose panel would look as the last one did copies
  // nothing; otherwise only the rows and the summary lines are copied (the
  // rest of the column stays white until the next full paint).
  std::string content = PanelContent(battle);
  if (!force && content == lastPanel) return;
  lastPanel = content;
  wxMemoryDC& sdc = *statusDC;
  sdc.SetBackground(*wxWHITE_BRUSH);
  sdc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  sdc.Clear();
  sdc.SetPen(*wxBLACK_PEN);
  // The left and top edges, then a line under each slot's row, kStatusRowHeight apart.
  sdc.DrawLine(0, 0, 0, statusHeight);
  sdc.DrawLine(0, 0, kColumnWidth, 0);
  const int rows = static_cast<int>(TheArena.GetMaxRobots());
  for (int i = 0; i < rows; ++i)
    sdc.DrawLine(0, kStatusRowHeight * i + kStatusRowHeight, kColumnWidth,
                 kStatusRowHeight * i + kStatusRowHeight);
  // The selected row is filled black first, so DrawRobotStats writes its texts in white over it.
  if (SelectedRobot != -1) {
    sdc.SetBrush(*wxBLACK_BRUSH);
    sdc.SetPen(*wxBLACK_PEN);
    sdc.DrawRectangle(0, kStatusRowHeight * SelectedRobot, kColumnWidth, kStatusRowHeight);
  }
  for (int i = 0; i < rows; ++i) DrawRobotStats(sdc, 0, kStatusRowHeight * i, i, i == SelectedRobot);
  if (smallFont != nullptr) sdc.SetFont(*smallFont);
  sdc.SetTextForeground(*wxBLACK);
  for (const StatusText& t : SummaryTexts(battle)) sdc.DrawText(t.text, t.x, t.y);
  for (const StatusText& t : DeathTexts()) sdc.DrawText(BytesToWx(t.text.c_str()), t.x, t.y);
  sdc.SetFont(wxNullFont);
  const int height = force ? ClientSize().GetHeight() : std::min(ClientSize().GetHeight(), statusHeight + 80);
  dc.Blit(statusX, 0, kColumnWidth, height, &sdc, 0, 0, wxCOPY, false);
}

// The key strings together everything the panel shows: the selection, each row's texts, and, for
// occupied slots, the aim register (the turret is drawn from it but it appears in no text),
// whether the slot bitmap is ready, and the icon version. After these come the summary and death
// lines. Equal keys therefore mean an identical drawing.
std::string cArena::PanelContent(bool battle) const {
  std::string key = std::to_string(SelectedRobot);
  const int rows = static_cast<int>(TheArena.GetMaxRobots());
  for (int i = 0; i < rows; ++i) {
    for (const StatusText& t : RowTexts(i)) key += '\n' + t.text;
    if (TheArena.IsRobot(static_cast<UWord>(i))) {
      key +=
          '\t' +
          std::to_string(
              TheArena.GetPhysicalRobot(static_cast<UWord>(i)).GetVariable(bytecode::RegisterWord(REG_AIM)));
      key += SlotBitmapReady(i) ? 'r' : 'n';
      key += std::to_string(iconVersion[i < kSlotCount ? i : 0]);
    }
  }
  for (const StatusText& t : SummaryTexts(battle)) key += '\n' + t.text;
  for (const StatusText& t : DeathTexts()) key += '\n' + t.text;
  return key;
}

// The chronon is at +10 and the rate at +20, with its value only during a battle. The third line,
// at +30, is the tournament's progress while one runs, nothing during a plain battle, or the
// result afterwards. Texts longer than the 64-byte buffer are cut by snprintf.
std::vector<StatusText> cArena::SummaryTexts(bool battle) const {
  char line[64];
  std::vector<StatusText> texts;
  std::snprintf(line, sizeof line, "Chronons: %4lu", static_cast<unsigned long>(TheArena.GetChronon()));
  texts.push_back({line, 10, statusHeight + 10, StatusText::kSmallFont});
  if (battle)
    std::snprintf(line, sizeof line, "Per Sec: %.1f", chrononRate);
  else
    std::snprintf(line, sizeof line, "Per Sec:");
  texts.push_back({line, 10, statusHeight + 20, StatusText::kSmallFont});
  std::string third = TournamentManager.IsTournamentRunning() ? TournamentProgressText()
                      : battle                                ? std::string()
                                                              : BattleResultText();
  // A replay shows its result only at its end.
  if (replay != nullptr && replay->GetPosition() < replay->GetLength())
    third = "Replay: " + std::to_string(replay->GetPosition()) + " of " + std::to_string(replay->GetLength());
  if (!third.empty()) texts.push_back({third, 10, statusHeight + 30, StatusText::kSmallFont});
  return texts;
}

// No estimate is given before the first bout or once done reaches the total. For example, 10 of 40
// bouts after 50 seconds means 5 seconds a bout, times 30 to go, gives "2:30 left". 3725 seconds
// left shows as "1:02:05 left".
std::string TournamentProgressText() {
  const unsigned long done = TournamentManager.GetBoutsFought(), total = TournamentManager.GetPlannedBouts();
  char line[96];
  if (done == 0 || done >= total) {
    std::snprintf(line, sizeof line, "Bouts: %lu of %lu", done, total);
    return line;
  }
  // The bouts to come are expected to take as long as those fought so far.
  const double perBout = TournamentManager.GetElapsedSeconds() / static_cast<double>(done);
  const unsigned long left = static_cast<unsigned long>(perBout * static_cast<double>(total - done) + 0.5);
  if (left >= 3600)
    std::snprintf(line, sizeof line, "Bouts: %lu of %lu, %lu:%02lu:%02lu left", done, total, left / 3600,
                  left / 60 % 60, left % 60);
  else
    std::snprintf(line, sizeof line, "Bouts: %lu of %lu, %lu:%02lu left", done, total, left / 60, left % 60);
  return line;
}

// Nothing is returned with no robots or with any robot not placed. A single survivor wins by name.
// Several survivors win as a team only if all share one team other than 0: team 0 sets oneTeam
// false, so two team-0 survivors are a draw. No survivors is also a draw.
std::string BattleResultText() {
  const UWord robots = TheArena.GetNumRobots();
  if (robots == 0) return std::string();
  long alive = 0, last = -1;
  UWord team = 0;
  bool oneTeam = true;
  for (UWord i = 0; i < robots; ++i) {
    // A robot added since the battle did not fight in it.
    if (!TheArena.IsPlaced(i)) return std::string();
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    if (!cpu.IsAlive()) continue;
    if (alive == 0)
      team = cpu.GetTeam();
    else if (team == 0 || cpu.GetTeam() != team)
      oneTeam = false;
    ++alive;
    last = static_cast<long>(i);
  }
  if (alive == 1) {
    const char* name = TheArena.GetRobot(static_cast<UWord>(last)).GetRobotName();
    return std::string("Winner: ") + (name != nullptr ? name : "");
  }
  if (alive > 1 && oneTeam) return "Winner: Team " + std::to_string(team);
  return "Result: a draw";
}

// Positions are relative to the row. The name is at (36,17), the points at (36,2), and the team at
// (132,2) when it is not 0. The pair at y 37 is the hardware's starting energy and damage for an
// unplaced robot, the processor's figures for a living one, or the killer and kill time for a dead
// one.
std::vector<StatusText> cArena::RowTexts(long robot) const {
  std::vector<StatusText> texts;
  if (robot < 0 || !TheArena.IsRobot(static_cast<UWord>(robot))) {
    texts.push_back({"<Not Selected>", 10, 15, StatusText::kNameFont});
    return texts;
  }
  const UWord i = static_cast<UWord>(robot);
  const Robot& bot = TheArena.GetRobot(i);
  CPU& cpu = TheArena.GetPhysicalRobot(i);
  const char* name = bot.GetRobotName();
  texts.push_back({name != nullptr ? name : "", 36, 17, StatusText::kNameFont});
  char text[64];
  if (!TheArena.IsPlaced(i)) {
    // Not yet in a battle: the figures it will start with, from its hardware.
    const HARDWARE& hardware = bot.GetHardware();
    std::snprintf(text, sizeof text, "Energy: %ld", static_cast<long>(hardware.energy));
    texts.push_back({text, 6, 37, StatusText::kSmallFont});
    std::snprintf(text, sizeof text, "Damage: %ld", static_cast<long>(hardware.damage));
    texts.push_back({text, 90, 37, StatusText::kSmallFont});
  } else if (cpu.IsAlive()) {
    std::snprintf(text, sizeof text, "Energy: %ld", static_cast<long>(cpu.GetEnergy()));
    texts.push_back({text, 6, 37, StatusText::kSmallFont});
    std::snprintf(text, sizeof text, "Damage: %ld", static_cast<long>(cpu.GetDamage()));
    texts.push_back({text, 90, 37, StatusText::kSmallFont});
  } else {
    texts.push_back({KillerText(cpu.GetKiller()), 6, 37, StatusText::kSmallFont});
    std::snprintf(text, sizeof text, "Time: %lu", static_cast<unsigned long>(cpu.GetKilltime()));
    texts.push_back({text, 90, 37, StatusText::kSmallFont});
  }
  if (cpu.GetTeam() != 0) {
    std::snprintf(text, sizeof text, "Team %ld", static_cast<long>(cpu.GetTeam()));
    texts.push_back({text, 132, 2, StatusText::kSmallFont});
  }
  std::snprintf(text, sizeof text, "Points: %ld", static_cast<long>(TournamentManager.GetScore(i)));
  texts.push_back({text, 36, 2, StatusText::kSmallFont});
  return texts;
}

// The row's top is H minus one row height, so it ends at the window's bottom edge. The two lines
// just above it form a 2-pixel rule from x0 to W. The selected robot's row is always drawn
// unselected, in black text with no fill.
void DrawStatusRowAtFoot(wxDC& dc, int x0, int W, int H) {
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(x0, H - kStatusRowHeight - 2, W, H - kStatusRowHeight - 2);
  dc.DrawLine(x0, H - kStatusRowHeight - 1, W, H - kStatusRowHeight - 1);
  UIArena.DrawRobotStats(dc, x0, H - kStatusRowHeight, SelectedRobot, false);
}

// Turret type 0 is drawn as a line from (18,18) to an offset TurretPoint computes from the aim
// register with 8. Type 1 is a 2 by 2 ellipse at an offset computed with 13. Other types get no
// turret. Each text gets the name or small font, and the font change is skipped when that font is
// null.
void cArena::DrawRobotStats(wxDC& dc, long x, long y, long robot, bool selected) {
  dc.SetTextForeground(selected ? *wxWHITE : *wxBLACK);
  if (robot >= 0 && TheArena.IsRobot(static_cast<UWord>(robot))) {
    const UWord i = static_cast<UWord>(robot);
    if (const wxBitmap* picture = SlotBitmap(robot)) dc.DrawBitmap(*picture, x + 2, y + 2, selected);
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    float sx, sy;
    switch (TheArena.GetRobot(i).GetHardware().turret) {
      case 0:
        TurretPoint(cpu.GetVariable(bytecode::RegisterWord(REG_AIM)), 8, sx, sy);
        dc.DrawLine(x + 18, y + 18, Trunc(x + 16 + sx), Trunc(y + 18 + sy));
        break;
      case 1:
        TurretPoint(cpu.GetVariable(bytecode::RegisterWord(REG_AIM)), 13, sx, sy);
        dc.DrawEllipse(Trunc(x + 16 + sx), Trunc(y + 16 + sy), 2, 2);
        break;
      default:
        break;
    }
  }
  for (const StatusText& t : RowTexts(robot)) {
    wxFont* font = t.font == StatusText::kNameFont ? nameFont : smallFont;
    if (font != nullptr) dc.SetFont(*font);
    dc.DrawText(BytesToWx(t.text.c_str()), x + t.x, y + t.y);
  }
  dc.SetFont(wxNullFont);
}
