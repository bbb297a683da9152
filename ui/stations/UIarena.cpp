#include "ui/stations/UIarena.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/arena/globals.h"
#include "core/arena/munition.h"
#include "core/arena/robomath.h"
#include "core/documents/icon.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/record/player.h"
#include "core/tournament/tournament.h"
#include "ui/datapath.h"
#include "ui/session.h"
#include "ui/stations/arenacanvas.h"
#include "ui/stations/debugger.h"
#include "ui/stations/replay.h"
#include "ui/stations/textconv.h"

cArena UIArena;
cScrolledArena* ArenaWindow = nullptr;

namespace {

constexpr int kSlots = 6;
constexpr UWord kNoExplosion = 0xFFFFFFFFu;
constexpr int kExplosionChronons = 20;
constexpr wxWindowID kArenaWindowId = 8999;

using IconPixels = std::array<unsigned char, kIconBytes>;

// The picture a slot shows now. The pixels are the slot's own copy (of the
// robot's icon or of the default picture); `bitmap` is rebuilt from them
// only when they change.
struct ArenaIcon {
  IconPixels data;
  wxBitmap bitmap;
  bool ready = false;
};

struct ArenaExplosion {
  UWord start = kNoExplosion;
  Word x = 0, y = 0;
  IconPixels picture;  // broken into the eight shards by ExplodeMasks
};

// The shard shapes: 32x32 one-bit masks, 4 bytes a row, least significant bit
// leftmost. Each 16x16 quadrant is cut along a diagonal into two shards; the
// pixels on the cut belong to both.
using MaskBits = std::array<unsigned char, 128>;

bool ShardHas(int k, int r, int col) {
  switch (k) {
    case 0:
      return r <= 15 && col >= 0 && col <= r;
    case 1:
      return r <= 15 && col >= r && col <= 15;
    case 2:
      return r <= 15 && col >= 16 && col <= 31 - r;
    case 3:
      return r <= 15 && col >= 31 - r && col <= 31;
    case 4:
      return r >= 16 && col >= r && col <= 31;
    case 5:
      return r >= 16 && col >= 16 && col <= r;
    case 6:
      return r >= 16 && col >= 31 - r && col <= 15;
    case 7:
      return r >= 16 && col >= 0 && col <= 31 - r;
  }
  return false;
}

MaskBits MakeMask(int k) {
  MaskBits bits{};
  for (int r = 0; r < 32; ++r)
    for (int col = 0; col < 32; ++col)
      if (ShardHas(k, r, col)) bits[r * 4 + col / 8] |= static_cast<unsigned char>(1u << (col % 8));
  return bits;
}

const MaskBits mask0 = MakeMask(0), mask1 = MakeMask(1), mask2 = MakeMask(2), mask3 = MakeMask(3),
               mask4 = MakeMask(4), mask5 = MakeMask(5), mask6 = MakeMask(6), mask7 = MakeMask(7);
const MaskBits* const kMasks[8] = {&mask0, &mask1, &mask2, &mask3, &mask4, &mask5, &mask6, &mask7};

// Where each shard flies per chronon of the explosion: (dx, dy) in units of
// e (the full step) and h (half of it).
struct ShardStep {
  int ex, hx, ey, hy;
};
constexpr ShardStep kShardSteps[8] = {
    {-1, 0, 0, -1}, {0, -1, -1, 0}, {0, 1, -1, 0}, {1, 0, 0, -1},
    {1, 0, 0, 1},   {0, 1, 1, 0},   {0, -1, 1, 0}, {-1, 0, 0, 1},
};

// Tables made by cArena::Create and released by cArena::Destroy.
std::unique_ptr<ArenaIcon[]> Icons;
std::unique_ptr<ArenaExplosion[]> Explosions;
std::unique_ptr<IconPixels[]> DefaultIcons;   // the plain default pictures, one per slot
std::unique_ptr<IconPixels[]> DefaultIconsS;  // the shielded ones
std::unique_ptr<wxBitmap[]> ExplodeMasks;

// The frame being drawn by cScrolledArena::OnDraw (DrawMunition draws here).
ArenaCanvas Canvas;

wxSize ClientSize() {
  if (MainFrame == nullptr) return wxSize(0, 0);
  return MainFrame->GetClientSize();
}

bool ValidSlot(long robot) { return robot >= 0 && robot < kSlots; }

// A picture file's top-left 32x32 pixels with white where it is smaller.
bool LoadPicture(const std::string& name, IconPixels& out) {
  wxImage image;
  std::string path = DataPath(name);
  if (!wxFileExists(wxString::FromUTF8(path.c_str()))) return false;
  {
    wxLogNull quiet;
    if (!image.LoadFile(wxString::FromUTF8(path.c_str())) || !image.IsOk()) return false;
  }
  out.fill(255);
  int w = std::min(image.GetWidth(), 32), h = std::min(image.GetHeight(), 32);
  const unsigned char* src = image.GetData();
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[y * 96], src + static_cast<std::size_t>(y) * image.GetWidth() * 3, w * 3);
  return true;
}

wxBitmap PixelsToBitmap(const unsigned char* pixels) {
  wxImage image(32, 32, false);
  std::memcpy(image.GetData(), pixels, kIconBytes);
  image.SetMaskColour(255, 255, 255);
  return wxBitmap(image);
}

}  // namespace

void TurretPoint(Word aim, float length, float& dx, float& dy) {
  Word a = WrapSub(270, aim);
  dx = length * Sine(a);
  dy = length * Cosine(a);
}

int Trunc(double v) {
  if (v > 2.0e9) return 2000000000;
  if (v < -2.0e9) return -2000000000;
  return static_cast<int>(v);
}

const wxBitmap* SlotBitmap(long robot) {
  if (!Icons || !ValidSlot(robot)) return nullptr;
  if (!Icons[robot].ready) DataToBitmap(robot);
  return &Icons[robot].bitmap;
}

bool SlotBitmapReady(long robot) { return Icons && ValidSlot(robot) && Icons[robot].ready; }

// ---------------------------------------------------------------------------
// Pictures of the robot slots.

void SetIcon(long robot, const unsigned char* data) {
  if (!Icons || !ValidSlot(robot)) return;
  ArenaIcon& icon = Icons[robot];
  ++UIArena.iconVersion[robot];
  if (data != nullptr) {
    std::memcpy(icon.data.data(), data, kIconBytes);
  } else {
    bool shielded = TheArena.IsRobot(static_cast<UWord>(robot)) &&
                    TheArena.GetPhysicalRobot(static_cast<UWord>(robot))
                            .GetRealVariable(bytecode::RegisterWord(REG_SHIELD)) > 0;
    icon.data = shielded ? DefaultIconsS[robot] : DefaultIcons[robot];
  }
  icon.ready = false;
}

void DataToBitmap(long robot) {
  if (!Icons || !ValidSlot(robot)) return;
  Icons[robot].bitmap = PixelsToBitmap(Icons[robot].data.data());
  Icons[robot].ready = true;
}

void ResetIcons() {
  if (!Icons) return;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    SetIcon(static_cast<long>(i), TheArena.GetRobot(i).GetIcon(-1));
    Explosions[i].start = kNoExplosion;
  }
}

void RestoreExplosions() {
  if (!Explosions) return;
  const UWord now = TheArena.GetChronon();
  for (UWord i = 0; i < static_cast<UWord>(kSlots); ++i) {
    Explosions[i].start = kNoExplosion;
    if (!TheArena.IsRobot(i)) continue;
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    const UWord died = cpu.GetKilltime();
    if (cpu.IsAlive() || died == 0 || now < died || now - died >= static_cast<UWord>(kExplosionChronons))
      continue;
    ArenaExplosion& explosion = Explosions[i];
    explosion.start = died;
    explosion.x = cpu.GetXPosition();
    explosion.y = cpu.GetYPosition();
    const unsigned char* death = TheArena.GetRobot(i).GetIcon(-kRoleDeath);
    if (death != nullptr)
      std::memcpy(explosion.picture.data(), death, kIconBytes);
    else
      explosion.picture = DefaultIcons[i];
  }
}

void ExplodeRobot(long robot, const unsigned char* data) {
  if (CurrentStation != kStationArena || !Explosions || !ValidSlot(robot)) return;
  ArenaExplosion& explosion = Explosions[robot];
  explosion.start = TheArena.GetChronon();
  CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(robot));
  explosion.x = cpu.GetXPosition();
  explosion.y = cpu.GetYPosition();
  if (data != nullptr)
    std::memcpy(explosion.picture.data(), data, kIconBytes);
  else
    explosion.picture = DefaultIcons[robot];
}

void RedrawArena() {
  if (MainFrame != nullptr) MainFrame->Refresh(true);
}

// ---------------------------------------------------------------------------
// Munitions.

void DrawMunition(Munition& m) {
  using namespace colours;
  ArenaCanvas& c = Canvas;
  const float x = m.GetX(), y = m.GetY();
  const int r = static_cast<int>(m.GetRadius());
  auto circle = [&](Rgb pen, Rgb brush) { c.Ellipse(Trunc(x - r), Trunc(y - r), 2 * r, 2 * r, pen, &brush); };
  const UWord now = TheArena.GetChronon();
  switch (m.GetType()) {
    case MUNITION_MINE:
      circle(kBlack, kWhite);
      // Armed: a black centre.
      if (now > m.GetTime() + m.Rule().arming) c.Ellipse(Trunc(x - 2), Trunc(y - 2), 4, 4, kBlack, &kBlack);
      break;
    case MUNITION_BULLET:
    case MUNITION_IMPACT:
      circle(kBlack, kBlack);
      break;
    case MUNITION_FLAME: {
      // The wedge tints what lies under it: a bitwise AND with red. From
      // radius 20 on, the ring inside radius r - 20 is left clear; a younger
      // flame is the whole wedge.
      int inner = r >= 20 ? r - 20 : -1;
      c.AndRedWedge(Trunc(x), Trunc(y), r, inner, m.GetAim());
      break;
    }
    case MUNITION_LASER: {
      // The whole beam from the point it was fired, over the arena's reach.
      const float vx = m.GetSpeedX(), vy = m.GetSpeedY();
      const float e = static_cast<float>(static_cast<UWord>(now - m.GetTime()));
      const float range = static_cast<float>(TheArena.GetMaxRange());
      float n = std::sqrt(vx * vx + vy * vy);
      if (!(n > 1)) n = 1;
      const float fx = x - e * vx, fy = y - e * vy;
      c.Line(Trunc(fx), Trunc(fy), Trunc(fx + range * vx / n), Trunc(fy + range * vy / n), kBlack);
      break;
    }
    case MUNITION_MISSILE:
      c.Line(Trunc(x), Trunc(y), Trunc(x - m.GetSpeedX()), Trunc(y - m.GetSpeedY()), kBlack);
      break;
    case MUNITION_GRENADE:
      circle(kGreen, kGreen);
      break;
    case MUNITION_GLUEBALL:
      c.Line(Trunc(x - 2), Trunc(y - 2), Trunc(x + 3), Trunc(y + 3), kBlack);
      c.Line(Trunc(x - 2), Trunc(y + 2), Trunc(x + 3), Trunc(y - 3), kBlack);
      break;
    case MUNITION_PAINTBALL:
      circle(kRed, kWhite);
      break;
    case MUNITION_REFLECTOR:
      circle(kBlack, kGrey);
      break;
    case MUNITION_FEEDBACK:
      circle(kCyan, kCyan);
      break;
    case MUNITION_EXPLOSION:
      circle(kGrey, kGrey);
      break;
    default:  // tacnukes, hellbores, stunners and unknown types are not drawn
      break;
  }
}

// ---------------------------------------------------------------------------
// The arena window.

wxBEGIN_EVENT_TABLE(cScrolledArena, wxScrolledWindow) EVT_LEFT_DOWN(cScrolledArena::OnClick)
    wxEND_EVENT_TABLE()

        cScrolledArena::cScrolledArena(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style) {
  backBitmap = new wxBitmap(std::max<int>(TheArena.GetWidth(), 1), std::max<int>(TheArena.GetHeight(), 1));
  SetBackgroundColour(*wxWHITE);
}

cScrolledArena::~cScrolledArena() {
  delete backBitmap;
  backBitmap = nullptr;
}

void cScrolledArena::Render() {
  const int w = TheArena.GetWidth(), h = TheArena.GetHeight();
  if (Canvas.Width() != w || Canvas.Height() != h) Canvas.Resize(w, h);
  Canvas.Clear(colours::kWhite);
  TheArena.EnumerateMunitions(DrawMunition);
  const UWord now = TheArena.GetChronon();
  for (UWord i = 0; i < TheArena.GetNumRobots() && i < static_cast<UWord>(kSlots); ++i) {
    // A robot that no battle has placed yet has no place to be drawn at.
    if (!TheArena.IsPlaced(i)) continue;
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    if (cpu.IsAlive()) {
      const Word X = cpu.GetXPosition(), Y = cpu.GetYPosition();
      if (Icons) Canvas.Picture(X - 16, Y - 16, Icons[i].data.data());
      float dx, dy;
      switch (TheArena.GetRobot(i).GetHardware().turret) {
        case 0:  // "Line"
          TurretPoint(cpu.GetVariable(bytecode::RegisterWord(REG_AIM)), 8, dx, dy);
          Canvas.Line(X, Y, Trunc(X + dx), Trunc(Y + dy), colours::kBlack);
          break;
        case 1:  // "Dot"
          TurretPoint(cpu.GetVariable(bytecode::RegisterWord(REG_AIM)), 13, dx, dy);
          Canvas.Ellipse(Trunc(X + dx), Trunc(Y + dy), 2, 2, colours::kBlack, &colours::kBlack);
          break;
        default:  // "None"
          break;
      }
    } else if (Explosions && Explosions[i].start != kNoExplosion && now >= Explosions[i].start &&
               now - Explosions[i].start < static_cast<UWord>(kExplosionChronons)) {
      const ArenaExplosion& ex = Explosions[i];
      const int e = static_cast<int>(now - ex.start), half = e / 2;
      for (int k = 0; k < 8; ++k) {
        const ShardStep& s = kShardSteps[k];
        int dx = s.ex * e + s.hx * half, dy = s.ey * e + s.hy * half;
        Canvas.MaskedPicture(ex.x + dx - 16, ex.y + dy - 16, ex.picture.data(), kMasks[k]->data());
      }
    }
  }
}

const ArenaCanvas& cScrolledArena::Frame() { return Canvas; }

void cScrolledArena::OnDraw(wxDC& dc) {
  Render();
  const int w = Canvas.Width(), h = Canvas.Height();
  if (w <= 0 || h <= 0) return;
  // The finished frame reaches the window in one block, scaled by the zoom.
  wxImage image(w, h, Canvas.Data(), true);
  if (UIArena.fitZoom) {
    // Any factor: each arena pixel becomes a block of screen pixels.
    const double scale = UIArena.Scale();
    const int sw = static_cast<int>(w * scale), sh = static_cast<int>(h * scale);
    *backBitmap = wxBitmap(scale == 1.0 ? image : image.Scale(sw, sh, wxIMAGE_QUALITY_NEAREST));
  } else {
    *backBitmap = wxBitmap(image);
    if (UIArena.zoomLevel != 1) dc.SetUserScale(UIArena.zoomLevel, UIArena.zoomLevel);
  }
  dc.DrawBitmap(*backBitmap, 0, 0, false);
}

void cScrolledArena::OnClick(wxMouseEvent& event) {
  if (TournamentManager.GetBattleState()) return;
  // The click in arena coordinates, whatever the scroll position and zoom.
  wxPoint p = CalcUnscrolledPosition(event.GetPosition());
  const double scale = UIArena.Scale();
  const float ax = static_cast<float>(static_cast<int>(p.x / scale)),
              ay = static_cast<float>(static_cast<int>(p.y / scale));
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    if (sqr_dist(ax, ay, static_cast<float>(cpu.GetXPosition()), static_cast<float>(cpu.GetYPosition())) <
        100) {
      SelectedRobot = static_cast<long>(i);
      if (CurrentStation == kStationArena && MainFrame != nullptr) {
        wxClientDC dc(MainFrame);
        UIArena.RedrawStatus(dc, true);
      }
      Redraw();
      return;
    }
  }
}

void cScrolledArena::Redraw() {
  wxClientDC dc(this);
  DoPrepareDC(dc);
  OnDraw(dc);
}

// ---------------------------------------------------------------------------
// The station.

bool cArena::Create() {
  if (TheArena.GetListener() == nullptr) TheArena.SetListener(&deaths);
  if (smallFont == nullptr)
    smallFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (nameFont == nullptr)
    nameFont = new wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (statusDC == nullptr) {
    wxSize client = ClientSize();
    statusBitmap = new wxBitmap(kColumnWidth, std::max(client.GetHeight(), 1));
    statusDC = new wxMemoryDC();
    if (statusBitmap->IsOk()) statusDC->SelectObject(*statusBitmap);
    if (!statusBitmap->IsOk() || !statusDC->IsOk()) {
      Error("Out of memory creating double buffer");
      return false;
    }
  }
  if (!Icons) Icons.reset(new ArenaIcon[kSlots]);
  if (!Explosions) Explosions.reset(new ArenaExplosion[kSlots]);
  if (!DefaultIcons) DefaultIcons.reset(new IconPixels[kSlots]);
  if (!DefaultIconsS) DefaultIconsS.reset(new IconPixels[kSlots]);
  if (!ExplodeMasks) ExplodeMasks.reset(new wxBitmap[8]);
  for (int i = 0; i < kSlots; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "def%d.bmp", i);
    if (!LoadPicture(name, DefaultIcons[i])) {
      Error("Unable to load icon %s", name);
      return false;
    }
    std::snprintf(name, sizeof name, "def%ds.bmp", i);
    if (!LoadPicture(name, DefaultIconsS[i])) {
      Error("Unable to load icon %s", name);
      return false;
    }
  }
  for (int k = 0; k < 8; ++k)
    ExplodeMasks[k] = wxBitmap(reinterpret_cast<const char*>(kMasks[k]->data()), 32, 32, 1);
  // A slot shows its default picture until it is told otherwise.
  for (int i = 0; i < kSlots; ++i) {
    Icons[i].data = DefaultIcons[i];
    Icons[i].ready = false;
    Explosions[i].start = kNoExplosion;
  }
  if (smallFont == nullptr || nameFont == nullptr || !Icons || !Explosions) {
    Error("Out of memory");
    return false;
  }
  return true;
}

void cArena::Destroy() {
  if (TheArena.GetListener() == &deaths) TheArena.SetListener(nullptr);
  if (statusDC != nullptr) statusDC->SelectObject(wxNullBitmap);
  delete smallFont;
  smallFont = nullptr;
  delete nameFont;
  nameFont = nullptr;
  delete statusDC;
  statusDC = nullptr;
  delete statusBitmap;
  statusBitmap = nullptr;
  Icons.reset();
  Explosions.reset();
  DefaultIcons.reset();
  DefaultIconsS.reset();
  ExplodeMasks.reset();
}

bool cArena::Init() {
  wxSize client = ClientSize();
  ArenaWindow = new cScrolledArena(MainFrame, kArenaWindowId, wxDefaultPosition, wxDefaultSize,
                                   wxVSCROLL | wxHSCROLL | wxBORDER_SIMPLE);
  ArenaWindow->EnableScrolling(true, true);
  const int w = TheArena.GetWidth(), h = TheArena.GetHeight();
  ArenaWindow->SetScrollbars(1, 1, w, h, w / 2, h / 2);
  ArenaWindow->SetSize(0, 0, std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
  if (IsReplaying() && replayPane == nullptr) replayPane = new ReplayPane(MainFrame);
  if (showBattleLog) ShowBattleLog(true);
  Resize();
  return true;
}

bool cArena::Deinit() {
  CloseReplayPane();
  if (battleLog != nullptr) {
    deaths.Forward(nullptr);
    battleLog->Destroy();
    battleLog = nullptr;
  }
  if (ArenaWindow != nullptr) {
    ArenaWindow->Destroy();
    ArenaWindow = nullptr;
  }
  return true;
}

void cArena::Redraw(wxDC& dc) {
  RedrawStatus(dc, true);
  if (ArenaWindow != nullptr) ArenaWindow->Redraw();
}

void cArena::Redraw(wxDC& dc, bool force) {
  if (CurrentStation != kStationArena) return;
  // At the two fastest speeds chronons come far faster than a screen shows
  // frames, and a frame costs more than many chronons: the per-chronon
  // redraws are held to one frame per kFramePeriod. Forced redraws (the end
  // of a battle, a selection) always draw.
  const auto now = std::chrono::steady_clock::now();
  if (!force && CombatSpeed >= 120 && now - lastFrame < kFramePeriod) {
    if (TournamentManager.GetBattleState()) SampleRate();
    return;
  }
  lastFrame = now;
  RedrawStatus(dc, force);
  if (CombatDisplay == kCmdDisplayNothing && !force) return;
  if ((CombatDisplay == kCmdDisplayBattle || force) && ArenaWindow != nullptr) ArenaWindow->Redraw();
}

double cArena::Scale() const {
  if (!fitZoom) return std::max<int>(zoomLevel, 1);
  const wxSize client = ClientSize();
  const int aw = std::max<int>(TheArena.GetWidth(), 1), ah = std::max<int>(TheArena.GetHeight(), 1);
  // A pixel of room is kept for the border so that no scroll bar appears.
  const double across = static_cast<double>(client.GetWidth() - kColumnWidth - BattleLogWidth() - 4) / aw;
  // A replay's pane takes the bottom of the work area.
  const int pane = replayPane != nullptr ? ReplayPane::PreferredHeight(client.GetHeight()) : 0;
  const double down = static_cast<double>(client.GetHeight() - pane - 4) / ah;
  return std::max(1.0, std::min(across, down));
}

void cArena::Resize() {
  wxSize client = ClientSize();
  const int log = BattleLogWidth();
  // The battle log, when shown, stands between the arena and the status
  // panel; the arena and the replay pane take the room left of it.
  const int cw = client.GetWidth() - log, fullHeight = client.GetHeight();
  if (battleLog != nullptr) battleLog->SetSize(std::max(cw - kColumnWidth, 0), 0, log, fullHeight);
  // The replay pane takes the bottom of the work area; the arena the rest.
  int ch = fullHeight;
  if (replayPane != nullptr) {
    const int paneHeight = ReplayPane::PreferredHeight(fullHeight);
    ch = std::max(fullHeight - paneHeight, 1);
    replayPane->SetSize(0, ch, std::max(cw - kColumnWidth, 1), paneHeight);
    replayPane->Show(cw - kColumnWidth > 0);
    replayPane->Layout();
  }
  if (ArenaWindow != nullptr) {
    if (cw <= 0 || ch <= 0) return;
    const double scale = Scale();
    const int w = static_cast<int>(TheArena.GetWidth() * scale),
              h = static_cast<int>(TheArena.GetHeight() * scale);
    // Scrolling covers the zoomed arena.
    ArenaWindow->SetVirtualSize(w, h);
    if (cw - kColumnWidth <= 0) {
      // No room left of the status panel.
      ArenaWindow->Hide();
    } else {
      ArenaWindow->Show();
      if (w < cw - kColumnWidth && h < ch) {
        ArenaWindow->SetClientSize(w, h);
        wxSize outer = ArenaWindow->GetSize();
        ArenaWindow->Move((cw - (outer.GetWidth() + kColumnWidth)) / 2 - 1, (ch - outer.GetHeight()) / 2 - 1);
      } else {
        ArenaWindow->SetSize(0, 0, cw - kColumnWidth, ch);
      }
    }
    ArenaWindow->Refresh(true);
  }
  if (statusDC != nullptr) {
    statusDC->SelectObject(wxNullBitmap);
    delete statusBitmap;
    statusBitmap = new wxBitmap(kColumnWidth, std::max(fullHeight, 1));
    statusDC->SelectObject(*statusBitmap);
  }
  statusX = cw + log - kColumnWidth;
  statusHeight = static_cast<int32_t>(TheArena.GetMaxRobots()) * kStatusRowHeight;
}

void cArena::StartBattle(bool sameSeed) {
  logEvents.Clear();
  TournamentManager.StartBattle(sameSeed);
  // The debugger takes the battle before its first chronon.
  if (TheArena.GetDebuggee() != -1 && TournamentManager.GetBattleState()) Debugger.Init();
}

void cArena::StopBattle() {
  if (TheArena.GetDebuggee() != -1) Debugger.Deinit();
  TournamentManager.StopBattle();
}

void cArena::Click(wxMouseEvent& event) { (void)event; }

int cArena::BattleLogWidth() const {
  if (battleLog == nullptr) return 0;
  const int room = ClientSize().GetWidth() - kColumnWidth;
  return std::max(0, std::min(kBattleLogWidth, room / 2));
}

void cArena::ShowBattleLog(bool show) {
  showBattleLog = show;
  if (show && battleLog == nullptr && ArenaWindow != nullptr) {
    battleLog = new BattleLog(MainFrame, logEvents);
    deaths.Forward(&logEvents);
  } else if (!show && battleLog != nullptr) {
    // Hidden, the log keeps nothing: the events of the battle go by.
    deaths.Forward(nullptr);
    logEvents.Clear();
    battleLog->Destroy();
    battleLog = nullptr;
  }
  if (ArenaWindow == nullptr) return;
  Resize();
  // The arena may have had scroll bars in the narrower room: sized again
  // without them.
  if (!show) Resize();
}
