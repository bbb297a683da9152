// The hardware store and the icon factory with their real controls.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/tournament/tournament.h"
#include "tests/ui/clipboard_lock.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"

using namespace stations_test;

namespace {

// Each test starts from ResetGame and ends with StopGame. Open adds a robot named Buyer with the
// given hardware, selects it as the arena's last robot and switches to the station. Bot returns
// that selected robot, which is what the station edits.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { StopGame(); }

  void Open(const HARDWARE& hw, int station) {
    Robot robot;
    robot.SetRobotName("Buyer");
    robot.SetHardware(hw);
    TournamentManager.AddRobot(robot);
    // The index is count minus one, so the robot must have been appended to the arena by AddRobot.
    SelectedRobot = static_cast<long>(TheArena.GetNumRobots()) - 1;
    Switch(station);
  }
  Robot& Bot() { return TheArena.GetRobot(static_cast<UWord>(SelectedRobot)); }
};

// --- Hardware store ---

TEST(HardwareClass, ChangesAtTheThresholds) {
  // The cases sit in pairs on each side of a class boundary: 2 and 3, 9 and 10, 21 and 22, plus 0
  // and a large cost.
  struct {
    unsigned long cost;
    const char* text;
  } cases[] = {{0, "Robot class: Little League"}, {2, "Robot class: Little League"},
               {3, "Robot class: Mortal"},        {9, "Robot class: Mortal"},
               {10, "Robot class: Titan"},        {21, "Robot class: Titan"},
               {22, "Robot class: Immortal"},     {400, "Robot class: Immortal"}};
  for (const auto& c : cases) EXPECT_STREQ(cHardware::ClassText(c.cost), c.text) << c.cost;
}

TEST_F(StoreTest, ControlsShowTheRobotsHardware) {
  HARDWARE hw;
  DefaultHardware(hw);
  hw.energy = 150;  // between two levels: shown as 160
  hw.armor = 5;
  hw.mines = true;
  Open(hw, kStationHardwareStore);
  EXPECT_EQ(HardwareStore.energyBox->GetSelection(), 0);
  EXPECT_EQ(HardwareStore.damageBox->GetSelection(), 1);  // 120
  EXPECT_EQ(HardwareStore.shieldBox->GetSelection(), 0);  // 50
  EXPECT_EQ(HardwareStore.cpuBox->GetSelection(), 1);     // 30
  // Armor 5 selects entry 5 of the armor box, and its label is checked as the control shows it.
  EXPECT_EQ(HardwareStore.armorBox->GetSelection(), 5);
  EXPECT_EQ(HardwareStore.armorBox->GetString(5), "Camoflage");
  EXPECT_TRUE(HardwareStore.weaponChecks[0]->GetValue());  // Bullets
  EXPECT_TRUE(HardwareStore.weaponChecks[6]->GetValue());  // Mines
  EXPECT_FALSE(HardwareStore.weaponChecks[2]->GetValue());
}

// The store's Update copies its controls into the robot's hardware. Each change is traced by cost:
// 10, then 9 with bullets off, 10 with mines on, and 8 with the energy at 40.
TEST_F(StoreTest, EveryChangeIsCommittedWithItsDateAndPrice) {
  HARDWARE hw;
  DefaultHardware(hw);
  hw.version = 1000;
  hw.tacnukes = true;  // not offered by the store: passes through
  Open(hw, kStationHardwareStore);
  // Default hardware with tacnukes costs 10, the lowest Titan cost.
  EXPECT_EQ(HardwareCost(*HardwareStore.hardware, 0), 10u);
  HardwareStore.weaponChecks[0]->SetValue(false);  // Bullets off: 9, a Mortal
  HardwareStore.Update();
  EXPECT_FALSE(Bot().GetHardware().bullets);
  EXPECT_EQ(HardwareCost(Bot().GetHardware(), 0), 9u);
  EXPECT_STREQ(cHardware::ClassText(HardwareCost(*HardwareStore.hardware, 0)), "Robot class: Mortal");
  // Each Update stamps a hardware date 31 characters long.
  EXPECT_EQ(std::strlen(Bot().GetHardwareDate()), 31u);
  HardwareStore.weaponChecks[6]->SetValue(true);  // Mines: 10, a Titan
  HardwareStore.Update();
  EXPECT_STREQ(cHardware::ClassText(HardwareCost(*HardwareStore.hardware, 0)), "Robot class: Titan");
  HardwareStore.energyBox->SetSelection(3);  // 40: two points less
  HardwareStore.turretBox->SetSelection(1);  // Dot
  HardwareStore.Update();
  HARDWARE now = Bot().GetHardware();
  EXPECT_TRUE(now.mines);
  EXPECT_EQ(now.energy, 40u);
  EXPECT_EQ(now.turret, 1u);
  // Tacnukes has no control in the store, yet it survives every Update unchanged.
  EXPECT_TRUE(now.tacnukes);
  EXPECT_EQ(HardwareCost(now, 0), 8u);

  // Saved with the robot.
  std::string path = std::string(std::tmpnam(nullptr)) + ".bot";
  ASSERT_TRUE(Bot().SetSaveFile(path.c_str()));
  ASSERT_TRUE(Bot().Save());
  Robot loaded;
  ASSERT_TRUE(loaded.Load(path.c_str()));
  EXPECT_TRUE(loaded.GetHardware().mines);
  EXPECT_EQ(loaded.GetHardware().energy, 40u);
  std::remove(path.c_str());
  // The same name with ".bak" in place of the four-character ".bot" suffix is removed as well.
  std::remove((path.substr(0, path.size() - 4) + ".bak").c_str());
}

// --- Icon factory ---

wxMouseEvent ClickAt(int x, int y) {
  // Builds a left-button-down event at window coordinates for IconFactory.Click.
  wxMouseEvent e(wxEVT_LEFT_DOWN);
  e.m_x = x, e.m_y = y;
  e.m_leftDown = true;
  return e;
}

// Aims at the centre of grid cell (cx, cy). For example, with gridLeft 100 and cellSize 10, cx 3
// gives 100 + 30 + 5 = 135.
void ClickCell(int cx, int cy) {
  wxMouseEvent e = ClickAt(IconFactory.gridLeft + cx * IconFactory.cellSize + IconFactory.cellSize / 2,
                           IconFactory.gridTop + cy * IconFactory.cellSize + IconFactory.cellSize / 2);
  IconFactory.Click(e);
}

// The palette has 16 entries per row on a 12-pixel pitch. Entry 30 lands at column 14, row 1,
// which is paletteLeft + 173 and paletteTop + 17. The assertion confirms the click chose it.
void PickColour(int entry) {
  wxMouseEvent e = ClickAt(IconFactory.paletteLeft + 12 * (entry % 16) + 5,
                           IconFactory.paletteTop + 12 * (entry / 16) + 5);
  IconFactory.Click(e);
  ASSERT_EQ(IconFactory.currentColour, entry);
}

// Strip places are 40 pixels wide, and place k is clicked at its centre, 20 pixels in and down.
void PickStripPlace(int k) {
  wxMouseEvent e = ClickAt(IconFactory.stripLeft + 40 * k + 20, IconFactory.stripTop + 20);
  IconFactory.Click(e);
}

// Entry e is stored at [e % 16][e / 16]; for example, 215 is at [7][13].
TEST(IconPalette, HoldsTheCubeAndTheRamps) {
  StartGame();
  EXPECT_EQ(IconFactory.palette[0][0], wxColour(255, 255, 255));
  EXPECT_EQ(IconFactory.palette[1][0], wxColour(255, 255, 204));
  EXPECT_EQ(IconFactory.palette[215 % 16][215 / 16], wxColour(0, 0, 0));
  EXPECT_EQ(IconFactory.palette[216 % 16][216 / 16], wxColour(252, 0, 0));
  EXPECT_EQ(IconFactory.palette[235 % 16][235 / 16], wxColour(0, 0, 0));
  EXPECT_EQ(IconFactory.palette[246 % 16][246 / 16], wxColour(252, 252, 252));
  StopGame();
}

TEST_F(StoreTest, PaintedIconOfARobotWithoutIconsIsAddedWhenLeaving) {
  HARDWARE hw;
  DefaultHardware(hw);
  Open(hw, kStationIconFactory);
  // A zero cellSize would mean the grid is not laid out, and ClickCell would miss it.
  ASSERT_GT(IconFactory.cellSize, 0);
  // A robot without icons shows no role selected.
  EXPECT_EQ(IconFactory.attributeChoice->GetSelection(), wxNOT_FOUND);
  PickColour(215);  // black
  ClickCell(3, 4);
  EXPECT_TRUE(IconFactory.modified);
  Switch(kStationArena);
  ASSERT_EQ(Bot().GetNumIcons(), 1);
  EXPECT_EQ(Bot().GetIconFlags(0), 0u);
  const unsigned char* p = Bot().GetIcon(0);
  // The icon holds 3 bytes per pixel and 96 per row, so cell (3,4) starts at 9 + 384 = 393. That
  // pixel is black (0), while cell (4,4) at 396 is still white.
  EXPECT_EQ(p[3 * 3 + 96 * 4], 0);
  EXPECT_EQ(p[3 * 4 + 96 * 4], 255);
  EXPECT_EQ(std::strlen(Bot().GetIconDate()), 31u);
}

TEST_F(StoreTest, RoleChangeAloneIsStoredAndPickingTheEmptyPlaceStartsANewIcon) {
  HARDWARE hw;
  DefaultHardware(hw);
  Robot robot;
  robot.SetRobotName("Painter");
  robot.SetHardware(hw);
  // The robot gets one all-white icon stored with flag 1, which the role choice shows as entry 1.
  std::string white(kIconBytes, '\xff');
  robot.AddIcon(reinterpret_cast<const unsigned char*>(white.data()), 1);
  TournamentManager.AddRobot(robot);
  SelectedRobot = 0;
  Switch(kStationIconFactory);
  EXPECT_EQ(IconFactory.attributeChoice->GetSelection(), 1);
  IconFactory.attributeChoice->SetSelection(6);  // "Death"
  // SetSelection on the choice sends no event, so the change is marked by hand.
  IconFactory.SetModified();
  PickColour(216);
  ClickCell(0, 0);
  PickStripPlace(1);  // the empty place: icon 0 is stored first
  EXPECT_EQ(Bot().GetIconFlags(0), 6u);
  EXPECT_EQ(Bot().GetIcon(0)[0], 252);
  EXPECT_EQ(IconFactory.currentIcon, 1);
  EXPECT_EQ(IconFactory.attributeChoice->GetSelection(), 0) << "a new icon starts as Normal";
  EXPECT_EQ(IconFactory.pixels[0][0], wxColour(255, 255, 255));
  PickStripPlace(1);  // the place being edited: nothing changes
  EXPECT_EQ(Bot().GetNumIcons(), 1);
  // Painting cell (31,31) modifies the new icon. Update then stores it as icon 1 with the Normal
  // flag 0.
  ClickCell(31, 31);
  IconFactory.Update();  // saving while the factory is current stores the icon
  EXPECT_EQ(Bot().GetNumIcons(), 2);
  EXPECT_EQ(Bot().GetIconFlags(1), 0u);
}

TEST_F(StoreTest, ClickBelowTheGridPaintsNothing) {
  HARDWARE hw;
  DefaultHardware(hw);
  Open(hw, kStationIconFactory);
  // gridTop + gridSize is the first row past the grid, so this checks the boundary.
  wxMouseEvent e = ClickAt(IconFactory.gridLeft + 5, IconFactory.gridTop + IconFactory.gridSize);
  IconFactory.Click(e);
  EXPECT_FALSE(IconFactory.modified);
}

TEST_F(StoreTest, LargerClipboardBitmapIsPastedScaled) {
  ClipboardLock clipboard;
  HARDWARE hw;
  DefaultHardware(hw);
  Open(hw, kStationIconFactory);
  // The 64 x 64 image has four quadrants: red at top left, black at top right, magenta at bottom
  // left and blue at bottom right. Scaled to 32 x 32, pixels [x][y] at (2,2), (29,29) and (2,29)
  // fall in the red, blue and magenta quadrants.
  wxImage big(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) big.SetRGB(x, y, x < 32 ? 255 : 0, 0, y < 32 ? 0 : 255);
  if (!wxTheClipboard->Open()) GTEST_SKIP() << "no clipboard on this display";
  wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(big)));
  wxTheClipboard->Close();
  // Pumping lets the clipboard change settle before CanPaste asks for it.
  Pump();
  ASSERT_TRUE(cIcon::CanPaste());
  IconFactory.Paste();
  EXPECT_TRUE(IconFactory.modified);
  EXPECT_EQ(IconFactory.pixels[2][2], wxColour(255, 0, 0));
  EXPECT_EQ(IconFactory.pixels[29][29], wxColour(0, 0, 255));
  EXPECT_EQ(IconFactory.pixels[2][29], wxColour(255, 0, 255));
  // Copy puts the icon back as a 32x32 bitmap.
  IconFactory.Copy();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxBitmapDataObject data;
  ASSERT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetBitmap().GetWidth(), 32);
}

}  // namespace
