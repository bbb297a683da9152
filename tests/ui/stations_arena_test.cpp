// The arena view and the battle status panel, drawn from known arena states:
// robots at fixed places with known icons and aims, one munition at a time,
// explosions at several ages. Pixels are read from the view's back buffer.
#include <gtest/gtest.h>
#include <wx/dcclient.h>

#include <array>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/munition.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/language/keywords.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/arenacanvas.h"

using namespace stations_test;

namespace {

// kBlue fills every icon pixel; kMark is the one distinct pixel, so where it lands shows where and
// how the icon was drawn.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kMark{200, 10, 20};

// A blue icon with one marked pixel at column 5, row 3.
std::array<unsigned char, kIconBytes> MarkedIcon() {
  std::array<unsigned char, kIconBytes> bytes;
  // Bytes are RGB triples, so a step of 3 paints each pixel pure blue.
  for (std::size_t i = 0; i < kIconBytes; i += 3) {
    bytes[i] = 0;
    bytes[i + 1] = 0;
    bytes[i + 2] = 255;
  }
  // A row is 96 bytes (32 pixels of 3 bytes), so row 3 starts at byte 288 and column 5 adds 15,
  // giving byte 303.
  unsigned char* p = &bytes[3 * 5 + 96 * 3];
  p[0] = kMark.r, p[1] = kMark.g, p[2] = kMark.b;
  return bytes;
}

// A robot that turns its turret to `aim` and then idles.
long AddIdler(const char* name, int aim, UWord turret = 0, bool icon = true) {
  Robot robot;
  robot.SetRobotName(name);
  HARDWARE hw;
  DefaultHardware(hw);
  hw.turret = turret;
  robot.SetHardware(hw);
  // For aim 90 this builds "90 aim' store loop: loop jump": the aim is set once and the program
  // then jumps to loop forever, so nothing else changes.
  std::string source = std::to_string(aim) + " aim' store loop: loop jump";
  robot.SetSource(source.c_str());
  // EXPECT rather than ASSERT, so a robot that fails to compile is still added and the test goes
  // on.
  EXPECT_TRUE(robot.Compile());
  if (icon) {
    auto bytes = MarkedIcon();
    robot.AddIcon(bytes.data(), 1);
  }
  TournamentManager.AddRobot(robot);
  // Returns the highest slot index, the robot count minus one, e.g. 0 after the first AddIdler.
  return static_cast<long>(TheArena.GetNumRobots()) - 1;
}

// Starts a battle and runs its first chronon, so that the aims are set.
void StartBattle() {
  UIArena.StartBattle(false);
  UIArena.ResetFramerate();
  // The first chronon runs each robot's store, so turrets already point along their aims when
  // drawn.
  ASSERT_TRUE(TournamentManager.SimulateChronon());
}

CPU& Cpu(long slot) { return TheArena.GetPhysicalRobot(static_cast<UWord>(slot)); }

// Drops a munition from (x, y): the arena launches from the current robot,
// which is moved there for the launch and then to (rx, ry), out of the way.
void Launch(unsigned type, Word energy, Word aim, Word x, Word y, Word rx = 270, Word ry = 270) {
  // The arena launches from whichever robot is current, so that robot stands at (x, y) only during
  // AddMunition and is then parked at (rx, ry), (270, 270) by default, so its icon stays off the
  // pixels checked.
  CPU& cpu = Cpu(static_cast<long>(TheArena.GetCurrentRobot()));
  cpu.SetPosition(x, y);
  TheArena.AddMunition(type, energy, aim);
  cpu.SetPosition(rx, ry);
}

// Returns a reference to the view's back buffer, which stays valid: tests keep f and read it again
// after a later Render().
const ArenaCanvas& Render() {
  cScrolledArena::Render();
  return cScrolledArena::Frame();
}

// Keeps only the strings, dropping each text's position.
std::vector<std::string> Texts(const std::vector<StatusText>& texts) {
  std::vector<std::string> out;
  for (const StatusText& t : texts) out.push_back(t.text);
  return out;
}

// The arena, tournament and view are globals, so each test resets the game before it runs and
// stops it after.
class ArenaStation : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { StopGame(); }
};

}  // namespace

// A 32 x 32 icon centred at (100, 120) spans x 84..115 and y 104..135. The mark lands at (89,
// 123), and (116, 136), just past the corner, is background white.
TEST_F(ArenaStation, RobotShowsItsIconCentredOnItsPosition) {
  long slot = AddIdler("Painted", 0, 2);
  StartBattle();
  Cpu(slot).SetPosition(100, 120);
  const ArenaCanvas& f = Render();
  EXPECT_EQ(f.Pixel(100 - 16 + 5, 120 - 16 + 3), kMark);
  EXPECT_EQ(f.Pixel(100 - 16, 120 - 16), kBlue);
  EXPECT_EQ(f.Pixel(100 + 15, 120 + 15), kBlue);
  EXPECT_EQ(f.Pixel(100 + 16, 120 + 16), colours::kWhite);
}

// One parameter set: turret type, aim, a probe pixel, and whether that pixel must be black.
struct TurretCase {
  UWord turret;
  int aim;
  int x, y;  // a pixel of the mark (robot at 100, 120)
  bool black;
};

class TurretMark : public ArenaStation, public ::testing::WithParamInterface<TurretCase> {};

TEST_P(TurretMark, IsDrawnAlongTheAim) {
  const TurretCase& c = GetParam();
  long slot = AddIdler("Turret", c.aim, c.turret);
  StartBattle();
  Cpu(slot).SetPosition(100, 120);
  const ArenaCanvas& f = Render();
  // Compares blackness only, so a case passes either way when the expected colour is anything but
  // black.
  EXPECT_EQ(f.Pixel(c.x, c.y) == colours::kBlack, c.black) << "turret " << c.turret << " aim " << c.aim;
}

INSTANTIATE_TEST_SUITE_P(Types, TurretMark,
                         ::testing::Values(TurretCase{0, 90, 108, 120, true},   // line end, right
                                           TurretCase{0, 90, 109, 120, false},  // just past it
                                           TurretCase{0, 0, 100, 112, true},    // line end, up
                                           TurretCase{0, 180, 100, 128, true},  // line end, down
                                           TurretCase{1, 90, 113, 120, true},   // dot 13 along the aim
                                           TurretCase{1, 90, 108, 120, false},  // a dot has no line
                                           TurretCase{2, 90, 108, 120, false}));

// A mine at (60, 60) shows a black ring 4 left of its centre and a white centre. Once the chronon
// passes drop + 5, the centre is black too.
TEST_F(ArenaStation, MineIsHollowForFiveChrononsThenArmed) {
  AddIdler("Miner", 0);
  StartBattle();
  Launch(MUNITION_MINE, 10, 0, 60, 60);
  const UWord dropped = TheArena.GetChronon();
  const ArenaCanvas& f = Render();
  EXPECT_EQ(f.Pixel(56, 60), colours::kBlack) << "ring";
  EXPECT_EQ(f.Pixel(60, 60), colours::kWhite) << "hollow";
  while (TheArena.GetChronon() <= dropped + 5) ASSERT_TRUE(TournamentManager.SimulateChronon());
  // Redraws into the same buffer that f still refers to.
  Render();
  EXPECT_EQ(f.Pixel(59, 60), colours::kBlack) << "armed centre";
  EXPECT_EQ(f.Pixel(56, 60), colours::kBlack);
}

// The flame starts at (150, 150) and points right (aim 90). The mine is dropped after it, 7 pixels
// along the flame, and both launches park the robot at (40, 260).
TEST_F(ArenaStation, YoungFlameIsTheWholeWedgeAndTintsWhatLiesUnder) {
  AddIdler("Burner", 0);
  StartBattle();
  // The flame is older than the mine, so it is drawn over it.
  Launch(MUNITION_FLAME, 20, 90, 150, 150, 40, 260);
  Launch(MUNITION_MINE, 10, 0, 157, 150, 40, 260);
  const ArenaCanvas& f = Render();  // radius 10: no clearing disc
  // Right of the origin is red, behind it and 9 pixels up (outside the wedge) stay white, the
  // mine's black ring at 153 stays black, and its white inside at 156 turns red.
  EXPECT_EQ(f.Pixel(151, 150), colours::kRed);
  EXPECT_EQ(f.Pixel(145, 150), colours::kWhite) << "behind the flame";
  EXPECT_EQ(f.Pixel(150, 141), colours::kWhite) << "outside the 40 degrees";
  EXPECT_EQ(f.Pixel(153, 150), colours::kBlack) << "black AND red stays black";
  EXPECT_EQ(f.Pixel(156, 150), colours::kRed) << "the mine's white inside turns red";
}

// The flame from (150, 100) points down (aim 180). After three chronons, per the comments, the
// radius is 40 and inside 20 is cleared: 10 below is white, 30 below red, 45 below white, and 10
// above white.
TEST_F(ArenaStation, GrownFlameIsARingWedge) {
  AddIdler("Burner", 0);
  StartBattle();
  Launch(MUNITION_FLAME, 20, 180, 150, 100, 40, 40);
  const UWord lit = TheArena.GetChronon();
  while (TheArena.GetChronon() < lit + 3) ASSERT_TRUE(TournamentManager.SimulateChronon());
  const ArenaCanvas& f = Render();  // radius 40: cleared inside 20
  EXPECT_EQ(f.Pixel(150, 110), colours::kWhite) << "inside the clearing disc";
  EXPECT_EQ(f.Pixel(150, 130), colours::kRed);
  EXPECT_EQ(f.Pixel(150, 145), colours::kWhite) << "beyond the radius";
  EXPECT_EQ(f.Pixel(150, 90), colours::kWhite) << "behind";
}

// A laser fired right from (20, 100) is black from x 21 out to 299 and white at 19, behind the
// firing point.
TEST_F(ArenaStation, LaserIsDrawnFromItsFiringPointOverTheFullRange) {
  AddIdler("Laser", 0);
  StartBattle();
  Launch(MUNITION_LASER, 30, 90, 20, 100, 270, 270);
  const ArenaCanvas& f = Render();
  EXPECT_EQ(f.Pixel(21, 100), colours::kBlack);
  EXPECT_EQ(f.Pixel(299, 100), colours::kBlack) << "far end";
  EXPECT_EQ(f.Pixel(19, 100), colours::kWhite) << "nothing behind the firing point";
  // A chronon later the laser has moved on; the beam still starts where it was fired.
  ASSERT_TRUE(TournamentManager.SimulateChronon());
  // Even after the laser moves, x 25 stays black, since the beam is drawn from the firing point.
  Render();
  EXPECT_EQ(f.Pixel(25, 100), colours::kBlack);
}

// The victim is in slot 0 at (100, 100). The other two robots have no icon and stand far away, so
// only shards can mark the 80 x 80 square checked later.
TEST_F(ArenaStation, DeadRobotBreaksIntoShardsForTwentyChronons) {
  long victim = AddIdler("Victim", 0);
  AddIdler("Left", 0, 2, false);
  AddIdler("Right", 0, 2, false);
  StartBattle();
  Cpu(victim).SetPosition(100, 100);
  Cpu(1).SetPosition(250, 40);
  Cpu(2).SetPosition(250, 250);
  // The processor tells the view which robot died; here the test does.
  Cpu(victim).Kill(KILLER_BUGGY);
  auto icon = MarkedIcon();
  ExplodeRobot(victim, icon.data());
  const UWord died = TheArena.GetChronon();
  const ArenaCanvas& f = Render();
  // At first the mark sits where the icon had it, at (89, 103).
  EXPECT_EQ(f.Pixel(100 - 16 + 5, 100 - 16 + 3), kMark) << "the shards lie over the picture at first";
  while (TheArena.GetChronon() < died + 10) ASSERT_TRUE(TournamentManager.SimulateChronon());
  Render();
  // Column 5 of row 3 belongs to shard 1: up one pixel a chronon, left half as fast.
  EXPECT_EQ(f.Pixel(100 - 16 + 5 - 5, 100 - 16 + 3 - 10), kMark);
  // After 10 chronons the mark has moved 10 up and 5 left, to (84, 93), and its old place is
  // white.
  EXPECT_EQ(f.Pixel(100 - 16 + 5, 100 - 16 + 3), colours::kWhite);
  while (TheArena.GetChronon() < died + 20) ASSERT_TRUE(TournamentManager.SimulateChronon());
  Render();
  // After 20 chronons the whole square around (100, 100) is white, with neither shards nor robot.
  // ASSERT stops at the first wrong pixel instead of reporting thousands.
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x) ASSERT_EQ(f.Pixel(x, y), colours::kWhite) << x << "," << y;
}

TEST_F(ArenaStation, RobotDyingAwayFromTheArenaStationDoesNotExplode) {
  long victim = AddIdler("Victim", 0);
  AddIdler("Left", 0, 2, false);
  AddIdler("Right", 0, 2, false);
  StartBattle();
  Cpu(victim).SetPosition(100, 100);
  // The station differs only while the robot dies, so no explosion is recorded. Back on the arena,
  // the mark's place is white.
  CurrentStation = kStationDraftingBoard;  // as while another station is shown
  Cpu(victim).Kill(KILLER_BUGGY);
  auto icon = MarkedIcon();
  ExplodeRobot(victim, icon.data());
  CurrentStation = kStationArena;
  const ArenaCanvas& f = Render();
  EXPECT_EQ(f.Pixel(100 - 16 + 5, 100 - 16 + 3), colours::kWhite);
}

TEST_F(ArenaStation, ShownPictureIsACopyOfTheIconBytes) {
  AddIdler("Copy", 0, 2, false);
  StartBattle();
  Cpu(0).SetPosition(100, 100);
  {
    std::vector<unsigned char> bytes(kIconBytes, 0);  // black
    SetIcon(0, bytes.data());
    std::fill(bytes.begin(), bytes.end(), 255);
  }
  const ArenaCanvas& f = Render();
  EXPECT_EQ(f.Pixel(100, 100 + 5), colours::kBlack);
}

// With no icon, slot 0 shows its default picture. More than 50 of the 32 x 32 pixels around (100,
// 100) must be non-white.
TEST_F(ArenaStation, RobotWithoutIconShowsItsSlotsDefaultPicture) {
  AddIdler("Plain", 0, 2, false);
  StartBattle();
  Cpu(0).SetPosition(100, 100);
  const ArenaCanvas& f = Render();
  int drawn = 0;
  for (int y = 84; y < 116; ++y)
    for (int x = 84; x < 116; ++x) drawn += f.Pixel(x, y) != colours::kWhite;
  EXPECT_GT(drawn, 50) << "the default picture def0.bmp";
}

TEST_F(ArenaStation, StatsDisplayRedrawsTheArenaOnlyWhenForced) {
  AddIdler("Mover", 0, 2);
  StartBattle();
  Cpu(0).SetPosition(100, 100);
  Render();
  Cpu(0).SetPosition(200, 200);
  // In stats display, Redraw(dc, false) leaves the back buffer as it was, with the mark still at
  // the old place. Redraw(dc, true) repaints it with the robot at (200, 200).
  CombatDisplay = kCmdDisplayStats;
  {
    wxClientDC dc(MainFrame);
    UIArena.Redraw(dc, false);
  }
  EXPECT_EQ(cScrolledArena::Frame().Pixel(100 - 16 + 5, 100 - 16 + 3), kMark) << "not redrawn";
  {
    wxClientDC dc(MainFrame);
    UIArena.Redraw(dc, true);
  }
  EXPECT_EQ(cScrolledArena::Frame().Pixel(200 - 16 + 5, 200 - 16 + 3), kMark) << "redrawn when forced";
}

// Arena points are scaled by zoom and turned into window coordinates. (203, 146) lies inside robot
// 1's icon around (200, 150); (150, 20) lies on no robot.
TEST_F(ArenaStation, ClickSelectsTheRobotUnderItAtAnyZoom) {
  AddIdler("First", 0);
  AddIdler("Second", 0);
  StartBattle();
  Cpu(0).SetPosition(100, 100);
  Cpu(1).SetPosition(200, 150);
  UIArena.StopBattle();
  for (int zoom : {1, 2}) {
    UIArena.zoomLevel = zoom;
    UIArena.Resize();
    Pump();
    // Cleared on each pass, so each zoom level must select the robot again.
    SelectedRobot = -1;
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    wxPoint at = ArenaWindow->CalcScrolledPosition(wxPoint(203 * zoom, 146 * zoom));
    click.m_x = at.x, click.m_y = at.y;
    ArenaWindow->OnClick(click);
    EXPECT_EQ(SelectedRobot, 1) << "zoom " << zoom;
    wxPoint miss = ArenaWindow->CalcScrolledPosition(wxPoint(150 * zoom, 20 * zoom));
    click.m_x = miss.x, click.m_y = miss.y;
    ArenaWindow->OnClick(click);
    EXPECT_EQ(SelectedRobot, 1) << "a click on no robot changes nothing";
  }
}

// --- The status panel ---

TEST_F(ArenaStation, EmptySlotReadsNotSelected) {
  // Slot 0 with no robots added, and slot -1, both read "<Not Selected>".
  EXPECT_EQ(Texts(UIArena.RowTexts(0)), std::vector<std::string>{"<Not Selected>"});
  EXPECT_EQ(Texts(UIArena.RowTexts(-1)), std::vector<std::string>{"<Not Selected>"});
}

TEST_F(ArenaStation, LiveRobotRowShowsEnergyDamageAndPoints) {
  long slot = AddIdler("Alpha", 0);
  StartBattle();
  CPU& cpu = Cpu(slot);
  std::vector<std::string> expected{"Alpha", "Energy: " + std::to_string(cpu.GetEnergy()),
                                    "Damage: " + std::to_string(cpu.GetDamage()), "Points: 0"};
  EXPECT_EQ(Texts(UIArena.RowTexts(slot)), expected);
  // A non-zero team adds a fifth text, "Team 3", at index 3, drawn at (132, 2).
  cpu.SetTeam(3);
  auto texts = UIArena.RowTexts(slot);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[3].text, "Team 3");
  EXPECT_EQ(texts[3].x, 132);
  EXPECT_EQ(texts[3].y, 2);
}

TEST_F(ArenaStation, DeadRobotRowNamesItsKiller) {
  AddIdler("Killer", 0);
  AddIdler("Bug", 0);
  AddIdler("Prey", 0);
  AddIdler("Ghost", 0);
  StartBattle();
  Cpu(2).Kill(1);             // killed by the robot in slot 0
  Cpu(1).Kill(KILLER_BUGGY);  // its own program
  Cpu(3).Kill(6);             // by a slot that holds no robot
  // In a dead robot's row, the killer text and the chronon of the check take the place of energy
  // and damage.
  const std::string time = "Time: " + std::to_string(TheArena.GetChronon());
  EXPECT_EQ(Texts(UIArena.RowTexts(2)), (std::vector<std::string>{"Prey", "Killer", time, "Points: 0"}));
  EXPECT_EQ(Texts(UIArena.RowTexts(1)), (std::vector<std::string>{"Bug", "Buggy", time, "Points: 0"}));
  EXPECT_EQ(Texts(UIArena.RowTexts(3)), (std::vector<std::string>{"Ghost", "Dead", time, "Points: 0"}));
  // Killer -2 reads "Overloaded"; per the -9 case, other negative values read "Dead".
  EXPECT_STREQ(KillerText(-2), "Overloaded");
  EXPECT_STREQ(KillerText(-9), "Dead");
}

TEST_F(ArenaStation, SummaryPadsTheChrononAndShowsTheRateOnlyInBattle) {
  AddIdler("Solo", 0);
  StartBattle();
  while (TheArena.GetChronon() < 7) ASSERT_TRUE(TournamentManager.SimulateChronon());
  // The chronon count is right-aligned in a padded field. In battle the rate shows "0.0" before
  // any sample; out of battle only the label shows.
  EXPECT_EQ(Texts(UIArena.SummaryTexts(true)), (std::vector<std::string>{"Chronons:    7", "Per Sec: 0.0"}));
  EXPECT_EQ(Texts(UIArena.SummaryTexts(false))[1], "Per Sec:");
}

TEST_F(ArenaStation, RateIsAMovingAverageOfFiveOneSecondSamples) {
  AddIdler("Solo", 0);
  StartBattle();
  UIArena.ResetFramerate();
  auto run = [](int chronons) {
    for (int k = 0; k < chronons; ++k) ASSERT_TRUE(TournamentManager.SimulateChronon());
  };
  // A fixed time is passed in, so the result does not depend on the clock.
  const std::time_t t0 = 1000000;
  // The first call only sets the baseline. A call in the same second takes no sample.
  UIArena.SampleRate(t0);
  EXPECT_FLOAT_EQ(UIArena.chrononRate, 0.0f) << "first sample";
  run(30);
  UIArena.SampleRate(t0);  // the same second: no sample
  EXPECT_FLOAT_EQ(UIArena.chrononRate, 0.0f);
  UIArena.SampleRate(t0 + 1);
  // After one sample the rate is already 30, and a 60 then gives (30 * 4 + 60) / 5 = 36. This fits
  // a five-slot window filled entirely by its first sample.
  EXPECT_FLOAT_EQ(UIArena.chrononRate, 30.0f) << "the chronons of that one second";
  run(60);
  UIArena.SampleRate(t0 + 2);
  EXPECT_FLOAT_EQ(UIArena.chrononRate, 36.0f) << "(30 * 4 + 60) / 5";
}

TEST_F(ArenaStation, SelectedRowIsDrawnBlack) {
  AddIdler("Alpha", 0);
  AddIdler("Beta", 0);
  SelectedRobot = 1;
  {
    wxClientDC dc(MainFrame);
    // Rows are 50 pixels apart, so y 75 falls in the selected row 1 (red 0, black) and y 25 in row
    // 0 (red 255).
    UIArena.RedrawStatus(dc, true);
  }
  wxImage panel = UIArena.statusBitmap->ConvertToImage();
  EXPECT_EQ(panel.GetRed(190, 50 + 25), 0) << "selected row";
  EXPECT_EQ(panel.GetRed(190, 25), 255) << "other row";
}
