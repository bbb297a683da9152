/*
 * Builds the main window's toolbar with 24-pixel icons drawn in code, plus the robot picture
 * loaded from the game's data when it is found. The speed choice raises the same menu commands as
 * the Arena menu. SyncToolBar must then be called to keep the choice and the Start/Stop tool in
 * line with CombatSpeed and the battle state.
 */
#include "ui/shell/toolbar.h"

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <string>

#include "core/tournament/tournament.h"
#include "ui/datapath.h"
#include "ui/session.h"
#include "ui/shell/commands.h"

namespace {

constexpr int kSize = 24;

// The speed items in menu order.
constexpr int kSpeedCommands[] = {kCmdFastest, kCmdFast, kCmdNormal, kCmdSlow, kCmdSlower, kCmdSlowest};
// Kept in the same order as kSpeedCommands; the choice's index picks the command.
const char* const kSpeedNames[] = {"Fastest", "Fast", "Normal", "Slow", "Slower", "Slowest"};

// Selects a white, 32-bit bitmap into dc for drawing. Finish must follow, to deselect it and make
// the white transparent.
wxBitmap Blank(wxMemoryDC& dc) {
  wxBitmap bitmap(kSize, kSize, 32);
  bitmap.UseAlpha();
  dc.SelectObject(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  return bitmap;
}

// White becomes transparent, so the tool sits on the toolbar's colour.
wxBitmap Finish(wxMemoryDC& dc, wxBitmap& bitmap) {
  // The bitmap is deselected before being converted, so the image holds what was drawn.
  dc.SelectObject(wxNullBitmap);
  wxImage image = bitmap.ConvertToImage();
  image.SetMaskColour(255, 255, 255);
  return wxBitmap(image);
}

// The game's own picture of a robot (the first arena slot's default picture).
wxBitmap RobotPicture() {
  const std::string path = DataPath("def0.bmp");
  wxImage image;
  // The file is scaled to 24 x 24 with nearest-neighbour sampling. If it is missing or unreadable,
  // a drawn circle is used instead.
  if (!path.empty() && wxFileName::FileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_BMP)) {
    image.Rescale(kSize, kSize, wxIMAGE_QUALITY_NEAREST);
    return wxBitmap(image);
  }
  wxMemoryDC dc;
  wxBitmap bitmap = Blank(dc);
  dc.SetBrush(wxBrush(wxColour(90, 90, 160)));
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawCircle(12, 12, 9);
  return Finish(dc, bitmap);
}

// Gives each draw function a fresh blank bitmap and returns the finished icon.
wxBitmap Drawn(void (*draw)(wxDC&)) {
  wxMemoryDC dc;
  wxBitmap bitmap = Blank(dc);
  draw(dc);
  return Finish(dc, bitmap);
}

void DrawStart(wxDC& dc) {
  const wxPoint play[] = {{6, 4}, {20, 12}, {6, 20}};
  dc.SetBrush(wxBrush(wxColour(20, 150, 40)));
  dc.SetPen(wxPen(wxColour(0, 90, 20)));
  dc.DrawPolygon(3, play);
}
void DrawStop(wxDC& dc) {
  dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
  dc.SetPen(wxPen(wxColour(120, 0, 0)));
  dc.DrawRectangle(5, 5, 14, 14);
}
void DrawReplay(wxDC& dc) {
  dc.SetPen(wxPen(wxColour(30, 60, 170), 3));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // The arc runs from (19,12) to (12,19) around the centre (12,12), a radius of 7.
  dc.DrawArc(19, 12, 12, 19, 12, 12);  // three quarters of a circle
  const wxPoint head[] = {{15, 3}, {22, 9}, {14, 12}};
  dc.SetBrush(wxBrush(wxColour(30, 60, 170)));
  dc.SetPen(wxPen(wxColour(30, 60, 170)));
  dc.DrawPolygon(3, head);
}
void Lens(wxDC& dc) {
  dc.SetPen(wxPen(*wxBLACK, 2));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawCircle(10, 10, 7);
  dc.DrawLine(15, 15, 22, 22);
}
void DrawZoomIn(wxDC& dc) {
  Lens(dc);
  dc.DrawLine(6, 10, 15, 10);
  dc.DrawLine(10, 6, 10, 15);
}
void DrawZoomOut(wxDC& dc) {
  Lens(dc);
  dc.DrawLine(6, 10, 15, 10);
}
void DrawFit(wxDC& dc) {
  dc.SetPen(wxPen(*wxBLACK, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(3, 3, 18, 18);
  dc.SetPen(wxPen(wxColour(20, 120, 20), 2));
  dc.DrawLine(7, 7, 17, 17);
  dc.DrawLine(17, 7, 7, 17);
}
void DrawDebugger(wxDC& dc) {
  dc.SetPen(wxPen(*wxBLACK, 2));
  dc.SetBrush(wxBrush(wxColour(170, 40, 40)));
  dc.DrawEllipse(7, 6, 10, 14);
  for (int y : {9, 13, 17}) {
    dc.DrawLine(3, y, 7, y);
    dc.DrawLine(17, y, 21, y);
  }
}

}  // namespace

wxToolBar* BuildToolBar(wxFrame* frame) {
  wxToolBar* bar = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  bar->SetToolBitmapSize(wxSize(kSize, kSize));
  bar->AddTool(kCmdOpen, "Open", RobotPicture(), "Open a robot (Alt+O)");
  bar->AddSeparator();
  bar->AddTool(kCmdStartBattle, "Start", Drawn(DrawStart), "Start the battle (Alt+B)");
  bar->AddTool(kCmdReplayBattle, "Replay", Drawn(DrawReplay), "Replay the last battle (Ctrl+B)");
  wxChoice* speed = new wxChoice(bar, kSpeedChoiceId);
  for (const char* name : kSpeedNames) speed->Append(name);
  speed->SetToolTip("The battle's speed");
  speed->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
    const int i = event.GetSelection();
    if (i < 0 || i >= 6) return;
    wxCommandEvent command(wxEVT_MENU, kSpeedCommands[i]);
    // Sends the speed's menu command to the main frame, so a toolbar change takes the same path as
    // the Arena menu item.
    if (MainFrame != nullptr) MainFrame->GetEventHandler()->ProcessEvent(command);
  });
  bar->AddControl(speed, "Speed");
  bar->AddSeparator();
  bar->AddTool(kCmdZoomIn, "Zoom In", Drawn(DrawZoomIn), "Zoom in");
  bar->AddTool(kCmdZoomOut, "Zoom Out", Drawn(DrawZoomOut), "Zoom out");
  bar->AddCheckTool(kCmdZoomFit, "Fit", Drawn(DrawFit), wxNullBitmap, "Fit the arena to the window");
  bar->AddSeparator();
  bar->AddCheckTool(kCmdUseDebugger, "Debugger", Drawn(DrawDebugger), wxNullBitmap, "Use the debugger");
  // The debugger tool is added but starts disabled.
  bar->EnableTool(kCmdUseDebugger, false);
  bar->Realize();
  // Runs after Realize, so the new choice and Start tool are found and match the current state.
  SyncToolBar();
  return bar;
}

void SyncToolBar() {
  wxToolBar* bar = MainFrame != nullptr ? MainFrame->GetToolBar() : nullptr;
  if (bar == nullptr) return;
  if (wxChoice* speed = dynamic_cast<wxChoice*>(bar->FindControl(kSpeedChoiceId))) {
    int chosen = wxNOT_FOUND;
    for (int i = 0; i < 6; ++i)
      if (SpeedOfCommand(kSpeedCommands[i]) == CombatSpeed) chosen = i;
    // No selection is set when CombatSpeed matches none of the six items. The choice is changed
    // only when it differs.
    if (speed->GetSelection() != chosen) speed->SetSelection(chosen);
  }
  const bool battle = TournamentManager.GetBattleState() != 0;
  const wxString help = battle ? "Stop the battle (Alt+B)" : "Start the battle (Alt+B)";
  // The tool's help text stands for the state shown. The bitmap is redrawn only when a battle
  // starts or stops, not on every sync.
  if (bar->GetToolShortHelp(kCmdStartBattle) != help) {
    bar->SetToolShortHelp(kCmdStartBattle, help);
    bar->SetToolNormalBitmap(kCmdStartBattle, Drawn(battle ? DrawStop : DrawStart));
  }
}
