/*
 * Builds the hardware store page: a bordered panel to the left of a drawn side column, split into
 * three columns of radio boxes and check boxes whose choices come from the hardware and armor rule
 * tables. Init creates the controls, lays them out and loads them from the selected robot's
 * hardware. Each control change reaches Update, which reads every control back into the working
 * HARDWARE, writes it into the robot with a new date stamp and asks for the side column to be
 * repainted. Redraw paints that column with the cost and class of the working copy. Resize redoes
 * the layout, and Deinit drops the panel and every control pointer.
 */
#include "ui/stations/UIhard.h"

#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>

#include <algorithm>
#include <cstdio>

#include "core/arena/globals.h"
#include "core/documents/armor.h"
#include "core/documents/hardware.h"
#include "core/messages.h"
#include "ui/session.h"
#include "ui/stations/statuspanel.h"

// The store instance named by the header's extern declaration.
cHardware HardwareStore;

namespace {

// A level table: the radio box's choices top to bottom; choice i stands for
// top - step * i. The store sells the levels of the 1000 rules.
struct LevelTable {
  const char* label;
  std::vector<wxString> texts;
  // top is the highest level and step is the gap between the two lowest levels, so the
  // index-to-level mapping expects evenly spaced levels.
  long top, step;
};

// The texts list the rule levels in reverse, highest first, so choice 0 is the top level. For
// levels 0, 2, 4, 6 (count 4), top is 6, step is 2 and the texts read 6, 4, 2, None, because a
// level of zero is labelled None.
LevelTable FromRules(const char* label, const HardwareLevels& levels) {
  LevelTable t{label,
               {},
               static_cast<long>(levels.values[levels.count - 1]),
               static_cast<long>(levels.values[1] - levels.values[0])};
  for (int i = levels.count - 1; i >= 0; --i)
    t.texts.push_back(levels.values[i] == 0 ? wxString("None") : wxString::Format("%u", levels.values[i]));
  return t;
}

const LevelTable& EnergyLevels() {
  // Built on the first call and kept, so every radio box and every LevelIndex or LevelValue call
  // uses the same table.
  static const LevelTable t = FromRules("Energy", kHardwareRules1000.energy);
  return t;
}
const LevelTable& DamageLevels() {
  static const LevelTable t = FromRules("Damage", kHardwareRules1000.damage);
  return t;
}
const LevelTable& ShieldLevels() {
  static const LevelTable t = FromRules("Shields", kHardwareRules1000.shield);
  return t;
}
const LevelTable& CPULevels() {
  static const LevelTable t = FromRules("CPU", kHardwareRules1000.cpu);
  return t;
}
const std::vector<wxString>& ArmorTypes() {
  // Labels follow the armor rules in order, so a radio box selection index is the armor value
  // stored in HARDWARE.
  static const std::vector<wxString> t = [] {
    std::vector<wxString> labels;
    for (const ArmorRule& a : kArmorRules) labels.push_back(a.label);
    return labels;
  }();
  return t;
}
const std::vector<wxString>& TurretTypes() {
  // The selection index is the turret value: 0 Line, 1 Dot, 2 None. Init shows any larger value as
  // 2.
  static const std::vector<wxString> t{"Line", "Dot", "None"};
  return t;
}
// Parallel to kWeaponFields: entry k labels the check box with id kFirstWeaponId + k, which reads
// and writes field k.
const char* const kWeaponLabels[10] = {"Bullets",    "Flamethrower", "Laser", "Missiles",
                                       "Grenades",   "Feedback Gun", "Mines", "Glueballs",
                                       "Paintballs", "Reflectors"};

// Member pointers let Init and Update copy all ten weapon flags in one loop through
// hw.*kWeaponFields[k].
bool HARDWARE::*const kWeaponFields[10] = {
    &HARDWARE::bullets,   &HARDWARE::flamethrower, &HARDWARE::lasers, &HARDWARE::missiles,
    &HARDWARE::grenades,  &HARDWARE::feedbackGun,  &HARDWARE::mines,  &HARDWARE::glueball,
    &HARDWARE::paintball, &HARDWARE::reflectors,
};

// Returns a zero size before the main frame exists; the max(..., 1) guards in Init and Resize then
// give a 1x1 panel.
wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

// A single column with wxRA_SPECIFY_COLS stacks the choices vertically in table order.
wxRadioBox* MakeBox(wxWindow* parent, int id, const wxString& label, const std::vector<wxString>& choices) {
  return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, static_cast<int>(choices.size()),
                        choices.data(), 1, wxRA_SPECIFY_COLS);
}

// The choice showing a level; a value between two levels shows the level
// above it, and values beyond the table show its first or last entry.
int LevelIndex(const LevelTable& table, UWord value) {
  // With top 6 and step 2, value 3 gives 3/2 = 1, the choice "4". Value 7 gives -1/2, which
  // truncates to 0, the choice "6". Value 100 gives -47, which is clamped to 0. The wide signed
  // arithmetic keeps the difference from wrapping for values above top.
  long long index = (static_cast<long long>(table.top) - static_cast<long long>(value)) / table.step;
  return static_cast<int>(std::clamp<long long>(index, 0, static_cast<long long>(table.texts.size()) - 1));
}

UWord LevelValue(const LevelTable& table, wxRadioBox* box) {
  // GetSelection returns wxNOT_FOUND (-1) when nothing is chosen; that case is read as choice 0,
  // the top level.
  int index = std::max(box->GetSelection(), 0);
  // The inverse of LevelIndex for exact levels: with top 6 and step 2, choice 2 gives 6 - 4 = 2.
  return static_cast<UWord>(table.top - table.step * index);
}

// Integer percentage rounded down: Percent(1000, 28) is 280.
int Percent(int size, int percent) { return size * percent / 100; }

// Places every control of the store by the layout rules: three columns of
// 28% of the panel, 94% high and centred vertically; in each column the
// controls 90% of its width, centred, stacked 8 pixels apart.
void Layout(cHardware& s) {
  // Resize also calls Layout, possibly before Init has built any control.
  if (s.storePanel == nullptr) return;
  wxSize panel = s.storePanel->GetClientSize();
  const int pw = panel.GetWidth(), ph = panel.GetHeight();
  const int colW = Percent(pw, 28), colH = Percent(ph, 94), colY = (ph - colH) / 2;
  // For a 1000-pixel panel each column is 280 wide. The left column starts at 40, the middle one
  // at 360 (centred), and the right one at 680 so that it ends at 960, leaving matching 4%
  // margins.
  s.leftColumn->SetSize(Percent(pw, 4), colY, colW, colH);
  s.middleColumn->SetSize((pw - colW) / 2, colY, colW, colH);
  s.rightColumn->SetSize(Percent(pw, 96) - colW, colY, colW, colH);

  auto stack = [](wxWindow* column, std::initializer_list<wxWindow*> controls) {
    // Width and offset come from the column's client size, so the columns must be sized before
    // their controls are stacked.
    wxSize size = column->GetClientSize();
    int y = Percent(size.GetHeight(), 3);
    for (wxWindow* w : controls) {
      int h = w->GetBestSize().GetHeight();
      int width = Percent(size.GetWidth(), 90);
      w->SetSize((size.GetWidth() - width) / 2, y, width, h);
      y += h + 8;
    }
  };
  stack(s.leftColumn, {s.energyBox, s.damageBox, s.shieldBox});
  stack(s.middleColumn, {s.cpuBox, s.armorBox, s.scannersCheck});

  wxSize right = s.rightColumn->GetClientSize();
  const int rw = right.GetWidth(), rh = right.GetHeight();
  const int boxW = Percent(rw, 90), boxX = (rw - boxW) / 2, boxY = Percent(rh, 3);
  // 125% of the "Armor" box, or what the ten check boxes need when the
  // toolkit's check boxes are taller.
  int needed = 0;
  for (wxCheckBox* check : s.weaponChecks) needed += check->GetBestSize().GetHeight() + 5;
  // Dividing by 0.88 lets the ten rows fill 88% of the box, which leaves room for the 10% top
  // offset and a margin at the foot.
  const int boxH = std::max(s.armorBox->GetSize().GetHeight() * 125 / 100, needed * 100 / 88);
  s.weaponsBox->SetSize(boxX, boxY, boxW, boxH);
  // The check boxes start 10% down the box, below its caption, and 5% in from its left edge. Each
  // one keeps its best size, with 5 pixels between rows.
  int y = boxY + Percent(boxH, 10);
  const int x = boxX + Percent(boxW, 5);
  for (wxCheckBox* check : s.weaponChecks) {
    wxSize best = check->GetBestSize();
    check->SetSize(x, y, best.GetWidth(), best.GetHeight());
    y += best.GetHeight() + 5;
  }
  const int turretH = s.turretBox->GetBestSize().GetHeight();
  // The turret box has its foot at 97% of the column height, and the No Negative Energy check sits
  // 4 pixels above it. Both stay anchored to the bottom while the weapons box stays anchored to
  // the top.
  const int turretY = Percent(rh, 97) - turretH;
  s.turretBox->SetSize(boxX, turretY, boxW, turretH);
  const int checkH = s.noNegEnergyCheck->GetBestSize().GetHeight();
  s.noNegEnergyCheck->SetSize(Percent(rw, 5), turretY - checkH - 4, boxW, checkH);
}

}  // namespace

// Cost bands are 0 to 2 Little League, 3 to 9 Mortal, 10 to 21 Titan, and 22 or more Immortal. A
// cost of 9 gives Mortal and 10 gives Titan.
const char* cHardware::ClassText(unsigned long cost) {
  if (cost <= 2) return "Robot class: Little League";
  if (cost <= 9) return "Robot class: Mortal";
  if (cost <= 21) return "Robot class: Titan";
  return "Robot class: Immortal";
}

// Each resource is made only when it is missing, so repeated Create calls reuse the fonts and the
// working copy keeps its values.
bool cHardware::Create() {
  if (textFont == nullptr)
    textFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (titleFont == nullptr)
    titleFont = new wxFont(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  if (hardware == nullptr) {
    hardware = new HARDWARE;
    ZeroHardware(*hardware);
  }
  // Returns false when either font is unusable; the working copy is not part of the check.
  return textFont != nullptr && titleFont != nullptr && textFont->IsOk() && titleFont->IsOk();
}

// The pointers are reset so that a later Create allocates new objects instead of touching freed
// ones.
void cHardware::Destroy() {
  delete textFont;
  textFont = nullptr;
  delete titleFont;
  titleFont = nullptr;
  delete hardware;
  hardware = nullptr;
}

bool cHardware::Init() {
  // Repeats Create's allocation, so Init still has a working copy when Create has not run.
  if (hardware == nullptr) {
    hardware = new HARDWARE;
    ZeroHardware(*hardware);
  }
  wxSize client = ClientSize();
  // The width leaves kColumnWidth free at the right for the column that Redraw paints; both
  // dimensions are kept at least 1.
  storePanel =
      new wxPanel(MainFrame, kStorePanelId, wxPoint(0, 0),
                  wxSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1)),
                  wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
  leftColumn = new wxPanel(storePanel, kLeftColumnId, wxDefaultPosition, wxDefaultSize,
                           wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
  middleColumn = new wxPanel(storePanel, kMiddleColumnId, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
  rightColumn = new wxPanel(storePanel, kRightColumnId, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_SIMPLE | wxTAB_TRAVERSAL);

  energyBox = MakeBox(leftColumn, kEnergyBoxId, "Energy", EnergyLevels().texts);
  damageBox = MakeBox(leftColumn, kDamageBoxId, "Damage", DamageLevels().texts);
  shieldBox = MakeBox(leftColumn, kShieldBoxId, "Shields", ShieldLevels().texts);
  cpuBox = MakeBox(middleColumn, kCpuBoxId, "CPU", CPULevels().texts);
  armorBox = MakeBox(middleColumn, kArmorBoxId, "Armor", ArmorTypes());
  scannersCheck = new wxCheckBox(middleColumn, kScannersId, "Scanners");
  turretBox = MakeBox(rightColumn, kTurretBoxId, "Turret Type", TurretTypes());
  weaponsBox = new wxStaticBox(rightColumn, kWeaponsBoxId, "Weapons");
  noNegEnergyCheck = new wxCheckBox(rightColumn, kNoNegEnergyId, "No Negative Energy");
  for (int k = 0; k < 10; ++k)
    weaponChecks[k] = new wxCheckBox(rightColumn, kFirstWeaponId + k, kWeaponLabels[k]);
  // Layout runs only after every control exists, because it sizes all of them and reads their best
  // sizes.
  Layout(*this);

  // With no robot selected, the controls show whatever the working copy already holds: zeros after
  // Create, or the hardware loaded last time.
  if (HasSelectedRobot()) *hardware = TheArena.GetRobot(static_cast<UWord>(SelectedRobot)).GetHardware();
  const HARDWARE& hw = *hardware;
  // A stored value outside a table is shown at the nearest valid choice instead of leaving the box
  // unset.
  energyBox->SetSelection(LevelIndex(EnergyLevels(), hw.energy));
  damageBox->SetSelection(LevelIndex(DamageLevels(), hw.damage));
  shieldBox->SetSelection(LevelIndex(ShieldLevels(), hw.shield));
  cpuBox->SetSelection(LevelIndex(CPULevels(), hw.cpu));
  armorBox->SetSelection(std::clamp<int>(hw.armor, 0, static_cast<int>(ArmorTypes().size()) - 1));
  turretBox->SetSelection(static_cast<int>(std::min<UWord>(hw.turret, 2)));
  scannersCheck->SetValue(hw.scanners);
  noNegEnergyCheck->SetValue(hw.nonegenergy);
  // Check box k shows field k, in the order kWeaponFields gives.
  for (int k = 0; k < 10; ++k) weaponChecks[k]->SetValue(hw.*kWeaponFields[k]);
  return true;
}

bool cHardware::Deinit() {
  // Destroying the panel also destroys its columns and every control inside them, so the child
  // pointers are only cleared here, not destroyed one by one.
  if (storePanel != nullptr) storePanel->Destroy();
  storePanel = nullptr;
  leftColumn = middleColumn = rightColumn = nullptr;
  energyBox = damageBox = shieldBox = cpuBox = armorBox = turretBox = nullptr;
  weaponsBox = nullptr;
  noNegEnergyCheck = scannersCheck = nullptr;
  for (wxCheckBox*& check : weaponChecks) check = nullptr;
  return true;
}

void cHardware::Resize() {
  if (storePanel == nullptr) return;
  wxSize client = ClientSize();
  // Applies the same width rule as Init, then reruns Layout so the columns follow the new panel
  // size.
  storePanel->SetSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
  Layout(*this);
}

void cHardware::Update() {
  // Without a selected robot nothing is read or written, so both the working copy and the robot
  // stay unchanged.
  if (storePanel == nullptr || hardware == nullptr || !HasSelectedRobot()) return;
  HARDWARE& hw = *hardware;
  hw.energy = LevelValue(EnergyLevels(), energyBox);
  hw.damage = LevelValue(DamageLevels(), damageBox);
  hw.shield = LevelValue(ShieldLevels(), shieldBox);
  hw.cpu = LevelValue(CPULevels(), cpuBox);
  // A box with no selection is stored as 0, which is the first armor type or the Line turret.
  hw.armor = std::max(armorBox->GetSelection(), 0);
  hw.turret = static_cast<UWord>(std::max(turretBox->GetSelection(), 0));
  hw.scanners = scannersCheck->GetValue();
  hw.nonegenergy = noNegEnergyCheck->GetValue();
  for (int k = 0; k < 10; ++k) hw.*kWeaponFields[k] = weaponChecks[k]->GetValue();
  // The whole working copy replaces the robot's hardware, not only the field that changed.
  Robot& bot = TheArena.GetRobot(static_cast<UWord>(SelectedRobot));
  bot.SetHardware(hw);
  char stamp[64];
  // The stamp is formatted into the 64-byte buffer and recorded as the robot's hardware date.
  FormatDateStamp(stamp);
  bot.SetHardwareDate(stamp);
  // Only the column (cost, class, status row) changes. It is repainted through
  // the paint event: drawing it at once would clear the whole window, and on
  // GTK 3 that wipes the store's controls from the screen.
  if (MainFrame != nullptr) {
    wxSize client = ClientSize();
    // Only the column's rectangle is invalidated, with background erase, so the store panel is
    // left alone.
    MainFrame->RefreshRect(wxRect(client.GetWidth() - kColumnWidth, 0, kColumnWidth, client.GetHeight()),
                           true);
  }
}

void cHardware::Redraw(wxDC& dc) {
  wxSize client = ClientSize();
  // x0 is the left edge of the side column, and all the text is placed relative to it.
  const int W = client.GetWidth(), H = client.GetHeight(), x0 = W - kColumnWidth;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  // Clear fills the whole DC with the white background before the column text is drawn.
  dc.Clear();
  if (titleFont != nullptr) dc.SetFont(*titleFont);
  dc.DrawText("Hardware Store", x0 + 20, 10);
  if (textFont != nullptr) dc.SetFont(*textFont);
  // Without a working copy the cost reads 0, which ClassText reports as Little League.
  const unsigned long cost = hardware != nullptr ? HardwareCost(*hardware, 0) : 0;
  char line[64];
  // snprintf keeps the text within the 64-byte buffer.
  std::snprintf(line, sizeof line, "Hardware Cost: %ld", static_cast<long>(cost));
  dc.DrawText(line, x0 + 10, 40);
  dc.DrawText(ClassText(cost), x0 + 10, 54);
  // The status row spans the column from x0 to W at the foot of height H.
  DrawStatusRowAtFoot(dc, x0, W, H);
}
