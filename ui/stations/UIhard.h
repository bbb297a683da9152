// The hardware store: one radio box or check box per choice of the selected
// robot's HARDWARE, committed into the robot at every change, beside a column
// with the price and the robot class of the current choice.
#pragma once

#include <wx/font.h>

#include "ui/stations/station.h"

struct HARDWARE;
class wxCheckBox;
class wxPanel;
class wxRadioBox;
class wxStaticBox;

// Window ids of the store's controls; the main window routes radio box
// selections 8199..8204 and check box clicks 8299..8310 to cHardware::Update.
enum {
  kStorePanelId = 8099,
  kLeftColumnId = 8100,
  kMiddleColumnId = 8101,
  kRightColumnId = 8102,
  kEnergyBoxId = 8199,
  kDamageBoxId = 8200,
  kShieldBoxId = 8201,
  kCpuBoxId = 8202,
  kArmorBoxId = 8203,
  kTurretBoxId = 8204,
  kNoNegEnergyId = 8299,
  kScannersId = 8300,
  kFirstWeaponId = 8301,  // Bullets .. Reflectors: 8301..8310
  kWeaponsBoxId = 8399,
};

class cHardware : public cStation {
 public:
  bool Create() override;
  void Destroy() override;
  bool Init() override;
  bool Deinit() override;
  void Redraw(wxDC& dc) override;
  void Resize() override;
  // Reads every control into `hardware`, stores it in the selected robot with
  // a new hardware date, and redraws the column.
  void Update() override;

  // "Robot class: ..." for a hardware cost.
  static const char* ClassText(unsigned long cost);

  wxFont* textFont = nullptr;
  wxFont* titleFont = nullptr;
  wxPanel* storePanel = nullptr;
  wxPanel* leftColumn = nullptr;
  wxPanel* middleColumn = nullptr;
  wxPanel* rightColumn = nullptr;
  wxRadioBox* energyBox = nullptr;
  wxRadioBox* damageBox = nullptr;
  wxRadioBox* shieldBox = nullptr;
  wxRadioBox* cpuBox = nullptr;
  wxRadioBox* armorBox = nullptr;
  wxRadioBox* turretBox = nullptr;
  wxStaticBox* weaponsBox = nullptr;
  wxCheckBox* noNegEnergyCheck = nullptr;
  wxCheckBox* scannersCheck = nullptr;
  // Bullets, Flamethrower, Laser, Missiles, Grenades, Feedback Gun, Mines,
  // Glueballs, Paintballs, Reflectors.
  wxCheckBox* weaponChecks[10] = {};
  // The working copy of the robot's hardware (made by Create): the controls
  // are read into it and it is written to the robot.
  HARDWARE* hardware = nullptr;
};

extern cHardware HardwareStore;
