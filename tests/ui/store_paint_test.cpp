// The hardware store on the screen: after clicks on its radio boxes and check
// boxes every control is still drawn. The panel as the screen shows it after
// the clicks is compared with the panel repainted whole and with the panel
// before the clicks.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/utils.h>

#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIhard.h"

namespace {

// Lets the window be mapped and painted.
void Settle() {
  for (int i = 0; i < 10; ++i) {
    Pump();
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
}

wxImage Shot(wxWindow* window) {
  wxRect area = window->GetScreenRect();
  wxBitmap shot(area.GetWidth(), area.GetHeight());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
  }
  return shot.ConvertToImage();
}

long DifferentPixels(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize()) return -1;
  long n = 0;
  const unsigned char *p = a.GetData(), *q = b.GetData();
  for (long i = 0; i < static_cast<long>(a.GetWidth()) * a.GetHeight(); ++i)
    if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2]) ++n;
  return n;
}

void Click(wxWindow* control, wxEventType type, int selection) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(selection);
  control->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST_F(GameTest, EveryStoreControlIsStillDrawnAfterClicks) {
  std::string path = MakeRobotFile("Buyer", "wanderer.txt");
  ASSERT_TRUE(Start());
  if (wxWindow* splash = wxWindow::FindWindowByName("rsrcSplash")) splash->Destroy();
  MainFrame->SetSize(0, 0, 800, 600);
  prompter.fileAnswers = {path};
  Command(kCmdOpen);
  SelectedRobot = 0;
  Command(kStationHardwareStore);
  ASSERT_NE(HardwareStore.storePanel, nullptr);
  MainFrame->Raise();
  Settle();
  wxImage before = Shot(HardwareStore.storePanel);

  // A radio box and check boxes, as the player's clicks change them.
  HardwareStore.energyBox->SetSelection(2);
  Click(HardwareStore.energyBox, wxEVT_RADIOBOX, 2);
  Settle();
  HardwareStore.weaponChecks[2]->SetValue(!HardwareStore.weaponChecks[2]->GetValue());
  Click(HardwareStore.weaponChecks[2], wxEVT_CHECKBOX, HardwareStore.weaponChecks[2]->GetValue());
  Settle();
  HardwareStore.scannersCheck->SetValue(!HardwareStore.scannersCheck->GetValue());
  Click(HardwareStore.scannersCheck, wxEVT_CHECKBOX, HardwareStore.scannersCheck->GetValue());
  Settle();
  wxImage afterClicks = Shot(HardwareStore.storePanel);

  // The same panel drawn whole.
  MainFrame->Refresh(true);
  MainFrame->Update();
  Settle();
  wxImage repainted = Shot(HardwareStore.storePanel);
  ASSERT_TRUE(afterClicks.IsOk());
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  afterClicks.SaveFile(ArtefactFolder() + "/store_after_clicks.png", wxBITMAP_TYPE_PNG);
  repainted.SaveFile(ArtefactFolder() + "/store_repainted.png", wxBITMAP_TYPE_PNG);
  EXPECT_EQ(DifferentPixels(afterClicks, repainted), 0)
      << "see ui-artefacts/store_after_clicks.png and store_repainted.png";
  // Against the panel before the clicks only the three changed marks differ
  // (a blank panel differs almost everywhere).
  const long area = static_cast<long>(before.GetWidth()) * before.GetHeight();
  const long changed = DifferentPixels(before, afterClicks);
  EXPECT_GE(changed, 0);
  EXPECT_LT(changed, area / 100) << "see ui-artefacts/store_after_clicks.png";
}
