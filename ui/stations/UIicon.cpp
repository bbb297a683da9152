/*
 * Runs the icon editor page. The selected robot's icons are edited one at a time as a 32x32 array
 * of colours, shown enlarged on a grid and painted from a 256-entry palette. A numbered strip of
 * icon places with a scroll bar runs along the bottom, and a role list sits beside the palette.
 * Init builds the scroll bar and role list, lays out the grid, palette and strip, and loads icon
 * 0. Click handles hits on the palette, the strip and the grid, and any painting, role change or
 * clipboard edit sets modified. StoreIcon writes pending edits into the robot when another place
 * is picked, on Update, and on Deinit, which then destroys both controls.
 */
#include "ui/stations/UIicon.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/imagpng.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/arena/globals.h"
#include "core/documents/icon.h"
#include "core/messages.h"
#include "ui/prompter.h"
#include "ui/session.h"
#include "ui/stations/UIarena.h"

cIcon IconFactory;

// Index k is role flag value k and is used as the role list's selection; LoadIcon shows flags
// above 6 as no selection.
const char* const IconAttribs[7] = {"Normal",    "Shields Down", "Shields Up", "Shields Hit",
                                    "Robot Hit", "Collision",    "Death"};

namespace {

// Sixteen entries at a 12-pixel pitch give 192 pixels; the trailing gap is left off, which makes
// 191.
constexpr int kPaletteSide = 191;

wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

// Copies the 3072 raw RGB bytes (32 rows of 96) into a new image. When transparent is set, pure
// white pixels are masked so the strip background shows through.
wxBitmap IconBitmap(const unsigned char* bytes, bool transparent) {
  wxImage image(32, 32, false);
  std::memcpy(image.GetData(), bytes, kIconBytes);
  if (transparent) image.SetMaskColour(255, 255, 255);
  return wxBitmap(image);
}

void Repaint() {
  // Invalidates the whole client area with background erase.
  if (MainFrame != nullptr) MainFrame->Refresh(true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Palette and pixels.

void cIcon::FillPalette() {
  // Entries 0 to 215 form a 6x6x6 colour cube that runs from white down to black in steps of 51.
  // Entries 216 to 255 are four ramps of ten (red, green, blue, grey) that run from 252 down to 0
  // in steps of 28. For example, entry 37 gives r=1, g=0, b=1, which is (204, 255, 204).
  for (int k = 0; k < 256; ++k) {
    wxColour c;
    if (k < 216) {
      int r = k / 36, g = (k / 6) % 6, b = k % 6;
      c.Set(255 - 51 * r, 255 - 51 * g, 255 - 51 * b);
    } else {
      int ramp = (k - 216) / 10;
      int v = 252 - 28 * ((k - 216) % 10);
      switch (ramp) {
        case 0:
          c.Set(v, 0, 0);
          break;
        case 1:
          c.Set(0, v, 0);
          break;
        case 2:
          c.Set(0, 0, v);
          break;
        default:
          c.Set(v, v, v);
          break;
      }
    }
    // Entry k lands in column k % 16 and row k / 16. Entry 37 sits in column 5, row 2, the same
    // index Click computes from a mouse position.
    palette[k % 16][k / 16] = c;
  }
}

void cIcon::PaintPaletteEntry(int column, int row) {
  if (paletteImage == nullptr) return;
  const wxColour& c = palette[column][row];
  // 11x11 squares at a 12-pixel pitch leave one-pixel lines of the image's black fill between
  // entries.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x)
      paletteImage->SetRGB(12 * column + x, 12 * row + y, c.Red(), c.Green(), c.Blue());
}

void cIcon::PixelsToBytes(unsigned char* bytes) const {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Row-major, with 96 bytes per row: pixel (x, y) starts at byte 3x + 96y, so pixel (1, 2)
      // starts at byte 195.
      unsigned char* p = bytes + 3 * x + 96 * y;
      p[0] = pixels[x][y].Red();
      p[1] = pixels[x][y].Green();
      p[2] = pixels[x][y].Blue();
    }
}

void cIcon::BytesToPixels(const unsigned char* bytes) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const unsigned char* p = bytes + 3 * x + 96 * y;
      pixels[x][y].Set(p[0], p[1], p[2]);
    }
}

void cIcon::ImageToPixels(const wxImage& source) {
  // An image that is not valid leaves the current pixels untouched.
  if (!source.IsOk()) return;
  wxImage image = source;
  // Any other size is resampled to 32x32, which can change the proportions. Only red, green and
  // blue are read; alpha and masks are ignored.
  if (image.GetWidth() != 32 || image.GetHeight() != 32) image = image.Scale(32, 32, wxIMAGE_QUALITY_HIGH);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      pixels[x][y].Set(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// White is the blank colour for new, cleared and cut icons.
static void FillWhite(wxColour (&pixels)[32][32]) {
  for (auto& column : pixels)
    for (wxColour& c : column) c.Set(255, 255, 255);
}

// ---------------------------------------------------------------------------
// Station operations.

bool cIcon::Create() {
  // The toolkit puts a bitmap on the system clipboard as a PNG image (the
  // "image/png" target other programs read) and reads one back the same way:
  // without the PNG handler Copy offers nothing and Paste reads nothing.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  // Rebuilding the palette also discards any colours changed through the double-click dialog.
  FillPalette();
  if (paletteImage == nullptr) {
    paletteImage = new wxImage(kPaletteSide, kPaletteSide, true);  // black gaps
  }
  for (int column = 0; column < 16; ++column)
    for (int row = 0; row < 16; ++row) PaintPaletteEntry(column, row);
  if (textFont == nullptr)
    textFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (titleFont == nullptr)
    titleFont = new wxFont(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  if (gridPen == nullptr) gridPen = new wxPen(wxColour(127, 127, 255), 1, wxPENSTYLE_SOLID);
  if (centrePen == nullptr) centrePen = new wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID);
  if (dottedPen == nullptr) dottedPen = new wxPen(*wxBLACK, 1, wxPENSTYLE_DOT);
  // The editing buffer starts blank. The pens are not part of the returned check, except gridPen.
  FillWhite(pixels);
  return gridPen != nullptr && textFont != nullptr && titleFont != nullptr && textFont->IsOk() &&
         titleFont->IsOk();
}

// Every owned font, pen and image is freed and nulled so that a later Create rebuilds them.
void cIcon::Destroy() {
  delete textFont;
  textFont = nullptr;
  delete titleFont;
  titleFont = nullptr;
  delete gridPen;
  gridPen = nullptr;
  delete centrePen;
  centrePen = nullptr;
  delete dottedPen;
  dottedPen = nullptr;
  delete paletteImage;
  paletteImage = nullptr;
}

void cIcon::LayoutGrid(int cw, int ch) {
  (void)ch;
  // The grid side is the largest multiple of 32 that fits both the width left of the column and
  // the height above the strip. A space of 600 by 500 gives min(576, 480) = 480, with cells of 15
  // pixels.
  int side = std::min((cw - kColumnWidth) / 32 * 32, stripTop / 32 * 32);
  // A window narrower than the column or shorter than the strip gets no grid. cellSize is then 0,
  // which turns off grid drawing and painting.
  if (cw - kColumnWidth < 0 || stripTop < 0) side = 0;
  gridSize = std::max(side, 0);
  cellSize = gridSize / 32;
  // Centres the grid horizontally in the space left of the column and vertically above the strip.
  gridLeft = (cw - (gridSize + kColumnWidth)) / 2;
  gridTop = (stripTop - gridSize) / 2;
  paletteLeft = cw - 196;
  // The palette's place is 80 pixels down; a taller role list than the
  // toolkit's usual pushes it below the list.
  paletteTop = 80;
  if (attributeChoice != nullptr) paletteTop = std::max(80, 50 + attributeChoice->GetSize().GetHeight() + 4);
}

void cIcon::PlaceStrip(int cw, int ch) {
  // The strip width is rounded down to whole places of cellPitch. With a pitch of 40, a width of
  // 810 gives 20 places, 800 pixels wide, starting 5 pixels in.
  stripWidth = cellPitch * (cw / cellPitch);
  stripLeft = (cw - stripWidth) / 2;
  if (stripScroll == nullptr) return;
  Robot* bot = SelectedBot();
  // The range counts every icon plus the empty place for a new one, so a robot with 3 icons
  // scrolls over places 0 to 3.
  const int places = std::max(stripWidth / cellPitch, 1);
  const int range = (bot != nullptr ? bot->GetNumIcons() : 0) + 1;
  // firstShown is pulled back into range when the number of icons drops.
  firstShown = std::clamp(firstShown, 0, std::max(range - 1, 0));
  // The thumb is one place smaller than a page, and never smaller than 1.
  stripScroll->SetScrollbar(firstShown, std::max(places - 1, 1), range, places);
  const int h = stripScroll->GetBestSize().GetHeight();
  // The scroll bar spans the strip and sits 2 pixels above the bottom edge of the window.
  stripScroll->SetSize(stripLeft, ch - (h + 2), std::max(stripWidth, 1), h);
}

bool cIcon::Init() {
  wxSize client = ClientSize();
  const int cw = client.GetWidth(), ch = client.GetHeight();
  if (MainFrame != nullptr) {
    // The height of the strip's label row depends on the text font's character height.
    wxClientDC dc(MainFrame);
    if (textFont != nullptr) dc.SetFont(*textFont);
    charHeight = dc.GetCharHeight();
  }
  firstShown = 0;
  stripScroll = new wxScrollBar(MainFrame, kStripScrollId, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  // Every kind of scroll action goes to OnStripScroll, which moves firstShown and repaints.
  stripScroll->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) { OnStripScroll(e); });
  stripScroll->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) { OnStripScroll(e); });
  stripScroll->Bind(wxEVT_SCROLL_LINEUP, [this](wxScrollEvent& e) { OnStripScroll(e); });
  stripScroll->Bind(wxEVT_SCROLL_LINEDOWN, [this](wxScrollEvent& e) { OnStripScroll(e); });
  stripScroll->Bind(wxEVT_SCROLL_PAGEUP, [this](wxScrollEvent& e) { OnStripScroll(e); });
  stripScroll->Bind(wxEVT_SCROLL_PAGEDOWN, [this](wxScrollEvent& e) { OnStripScroll(e); });
  // PlaceStrip needs the scroll bar to exist. stripTop is computed afterwards from the bar's best
  // height.
  PlaceStrip(cw, ch);
  const int h = stripScroll->GetBestSize().GetHeight();
  // 38 pixels cover the icon frames (drawn from 3 to 36 below stripTop) and place the index label
  // at 38; the scroll bar's height is added below that.
  stripHeight = charHeight + 38 + h;
  stripTop = ch - stripHeight;
  LayoutGrid(cw, ch);

  wxString choices[7];
  for (int k = 0; k < 7; ++k) choices[k] = IconAttribs[k];
  attributeChoice = new wxComboBox(MainFrame, kAttributeChoiceId, wxString(), wxPoint(cw - 190, 50),
                                   wxDefaultSize, 7, choices, wxCB_READONLY);
  LayoutGrid(cw, ch);  // the palette goes below the list
  currentIcon = 0;
  // Starts on icon 0. Loading is not an edit, so modified is cleared afterwards.
  LoadIcon(0);
  modified = false;
  return true;
}

void cIcon::LoadIcon(long index) {
  Robot* bot = SelectedBot();
  // An index past the stored icons falls to the else branch and gives a blank icon.
  if (bot != nullptr && bot->IsIcon(static_cast<Word>(index))) {
    BytesToPixels(bot->GetIcon(static_cast<Word>(index)));
    UWord flags = bot->GetIconFlags(static_cast<Word>(index));
    if (attributeChoice != nullptr)
      attributeChoice->SetSelection(flags <= 6 ? static_cast<int>(flags) : wxNOT_FOUND);
  } else {
    FillWhite(pixels);
    // The first icon of a robot without icons starts with no role chosen; a
    // new icon after others starts as "Normal".
    if (attributeChoice != nullptr) attributeChoice->SetSelection(index == 0 ? wxNOT_FOUND : 0);
  }
}

void cIcon::StoreIcon() {
  Robot* bot = SelectedBot();
  if (bot == nullptr) return;
  unsigned char bytes[kIconBytes];
  PixelsToBytes(bytes);
  // With no role chosen, the role passed to the robot is wxNOT_FOUND.
  int role = attributeChoice != nullptr ? attributeChoice->GetSelection() : wxNOT_FOUND;
  // When currentIcon is the empty place, the icon is appended and becomes the last stored one.
  if (bot->IsIcon(currentIcon))
    bot->SetIcon(currentIcon, bytes, role);
  else
    bot->AddIcon(bytes, role);
  char stamp[64];
  FormatDateStamp(stamp);
  bot->SetIconDate(stamp);
  modified = false;
  wxSize client = ClientSize();
  // Placing the strip again grows the scroll range by one after an append.
  PlaceStrip(client.GetWidth(), client.GetHeight());
}

bool cIcon::Deinit() {
  // Edits are stored before the controls are destroyed, because StoreIcon reads the role list.
  if (modified) StoreIcon();
  // Calls the global ::SetIcon with the selected robot's number and its icon 0, after any edit has
  // been stored.
  if (Robot* bot = SelectedBot()) ::SetIcon(SelectedRobot, bot->GetIcon(0));
  if (stripScroll != nullptr) stripScroll->Destroy();
  stripScroll = nullptr;
  if (attributeChoice != nullptr) attributeChoice->Destroy();
  attributeChoice = nullptr;
  return true;
}

void cIcon::Update() {
  if (modified) StoreIcon();
}

void cIcon::Resize() {
  wxSize client = ClientSize();
  const int cw = client.GetWidth(), ch = client.GetHeight();
  // stripHeight from Init is kept, so the strip keeps its height and follows the bottom edge.
  stripTop = ch - stripHeight;
  LayoutGrid(cw, ch);
  // LayoutGrid reads stripTop and the role list's height, and PlaceStrip then fits the strip to
  // the new width.
  if (attributeChoice != nullptr) attributeChoice->Move(cw - 190, 50);
  PlaceStrip(cw, ch);
}

void cIcon::OnStripScroll(wxScrollEvent& event) {
  // Negative positions become 0; the position is not checked against the range here.
  firstShown = std::max(event.GetPosition(), 0);
  Repaint();
}

void cIcon::SetModified() { modified = true; }

// ---------------------------------------------------------------------------
// Drawing.

void cIcon::DrawCell(wxDC& dc, int x, int y) {
  const wxColour& c = pixels[x][y];
  dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
  // Cells are inset by one pixel so the grid lines around them stay visible.
  dc.DrawRectangle(gridLeft + x * cellSize + 1, gridTop + y * cellSize + 1, cellSize - 1, cellSize - 1);
}

void cIcon::DrawColourMark(wxDC& dc, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // The 13x13 outline surrounds the chosen entry's 11x11 square and the gaps around it. Click
  // erases the old mark in black before drawing the new one in white.
  dc.DrawRectangle(paletteLeft + 12 * (currentColour % 16), paletteTop + 12 * (currentColour / 16), 13, 13);
}

void cIcon::Redraw(wxDC& dc) {
  wxSize client = ClientSize();
  const int cw = client.GetWidth();
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  dc.Clear();
  if (titleFont != nullptr) dc.SetFont(*titleFont);
  dc.DrawText("Icon Factory", cw - 173, 10);
  // The palette is placed one pixel inside the black border drawn next.
  if (paletteImage != nullptr) dc.DrawBitmap(wxBitmap(*paletteImage), paletteLeft + 1, paletteTop + 1, false);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(paletteLeft, paletteTop, paletteLeft + 192, paletteTop);
  dc.DrawLine(paletteLeft, paletteTop + 192, paletteLeft + 192, paletteTop + 192);
  dc.DrawLine(paletteLeft, paletteTop, paletteLeft, paletteTop + 192);
  dc.DrawLine(paletteLeft + 192, paletteTop, paletteLeft + 192, paletteTop + 193);
  DrawColourMark(dc, *wxWHITE);
  dc.SetPen(*wxBLACK_PEN);
  // The vertical line separates the grid area from the column, and the horizontal line marks the
  // top of the strip.
  dc.DrawLine(cw - kColumnWidth, 0, cw - kColumnWidth, stripTop);
  dc.DrawLine(0, stripTop, cw, stripTop);

  // The strip: every icon and the empty place after the last one.
  Robot* bot = SelectedBot();
  const int count = bot != nullptr ? bot->GetNumIcons() : 0;
  if (textFont != nullptr) dc.SetFont(*textFont);
  // Draws from firstShown up to the empty place after the last icon, but no more than stripWidth /
  // cellPitch + 1 places.
  for (int i = firstShown; i <= count && i - firstShown <= stripWidth / cellPitch; ++i) {
    const int x = (i - firstShown) * cellPitch + stripLeft, y0 = stripTop;
    // The current place gets a solid frame and the others a dotted one.
    dc.SetPen(i == currentIcon ? *wxBLACK_PEN : (dottedPen != nullptr ? *dottedPen : *wxBLACK_PEN));
    dc.DrawLine(x + 3, y0 + 3, x + 36, y0 + 3);
    dc.DrawLine(x + 3, y0 + 36, x + 36, y0 + 36);
    dc.DrawLine(x + 3, y0 + 3, x + 3, y0 + 36);
    dc.DrawLine(x + 36, y0 + 3, x + 36, y0 + 36);
    char index[16];
    std::snprintf(index, sizeof index, "%d", i);
    dc.DrawText(index, x + 15, y0 + 38);
    // Stored icons are drawn with white masked; the empty place shows only its frame and number.
    if (bot != nullptr && bot->IsIcon(i))
      dc.DrawBitmap(IconBitmap(bot->GetIcon(i), true), x + 4, y0 + 4, true);
  }

  if (cellSize > 0) {
    for (int k = 0; k <= 32; ++k) {
      dc.SetPen(k == 16 && centrePen != nullptr ? *centrePen
                                                : (gridPen != nullptr ? *gridPen : *wxBLACK_PEN));
      dc.DrawLine(gridLeft, gridTop + k * cellSize, gridLeft + gridSize, gridTop + k * cellSize);
      dc.DrawLine(gridLeft + k * cellSize, gridTop, gridLeft + k * cellSize, gridTop + gridSize);
    }
    // The centre lines are drawn again because later grid lines cross them and would cover them.
    if (centrePen != nullptr) {
      dc.SetPen(*centrePen);
      dc.DrawLine(gridLeft, gridTop + 16 * cellSize, gridLeft + gridSize, gridTop + 16 * cellSize);
      dc.DrawLine(gridLeft + 16 * cellSize, gridTop, gridLeft + 16 * cellSize, gridTop + gridSize);
    }
    // Cells are filled after the lines, and each cell is inset so the lines stay visible between
    // them.
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 32; ++y) DrawCell(dc, x, y);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (gridPen != nullptr) dc.SetPen(*gridPen);
    // A circle 20 cells across, from cell 6 to cell 26, centred on the middle of the icon.
    dc.DrawEllipse(gridLeft + 6 * cellSize, gridTop + 6 * cellSize, 20 * cellSize, 20 * cellSize);
  }
}

// ---------------------------------------------------------------------------
// Mouse.

void cIcon::Click(wxMouseEvent& event) {
  const int x = event.GetX(), y = event.GetY();
  // The strict comparisons exclude the border line itself. The entry is row * 16 + column, so a
  // click 30 pixels right of and 25 pixels below the corner picks row 2, column 2, which is entry
  // 34.
  if (paletteLeft < x && x < paletteLeft + 192 && paletteTop < y && y < paletteTop + 192) {
    int entry = ((y - paletteTop) / 12) * 16 + (x - paletteLeft) / 12;
    if (MainFrame != nullptr) {
      wxClientDC dc(MainFrame);
      DrawColourMark(dc, *wxBLACK);
      currentColour = entry;
      // Drawing straight into a client DC moves the mark without a full repaint.
      DrawColourMark(dc, *wxWHITE);
    } else {
      currentColour = entry;
    }
  }
  // The hit band runs from 2 pixels below the strip's top line to charHeight + 34 pixels below it.
  if (stripLeft < x && x < stripLeft + stripWidth && stripTop + 2 < y && y < stripTop + charHeight + 34) {
    Robot* bot = SelectedBot();
    const int k = (x - stripLeft) / cellPitch + firstShown;
    // k may equal GetNumIcons, which is the empty place. Places beyond it, and the current place,
    // are ignored.
    if (bot != nullptr && k <= bot->GetNumIcons() && k != currentIcon) {
      // The icon being left is stored first, so switching places never loses edits.
      if (modified) StoreIcon();
      currentIcon = k;
      if (bot->IsIcon(k)) {
        LoadIcon(k);
      } else {
        FillWhite(pixels);
        // A fresh place starts as Normal here, unlike LoadIcon, which gives index 0 no role.
        if (attributeChoice != nullptr) attributeChoice->SetSelection(0);
      }
      Repaint();
    }
  }
  if (gridLeft < x && x < gridLeft + gridSize && gridTop < y && y < gridTop + gridSize && cellSize > 0) {
    // Integer division maps a position to a cell: with 15-pixel cells, a point 47 pixels into the
    // grid falls in column 3.
    const int cx = (x - gridLeft) / cellSize, cy = (y - gridTop) / cellSize;
    if (cx < 32 && cy < 32) {
      pixels[cx][cy] = palette[currentColour % 16][currentColour / 16];
      if (MainFrame != nullptr) {
        wxClientDC dc(MainFrame);
        // Only the painted cell is redrawn, not the whole window.
        DrawCell(dc, cx, cy);
      }
      modified = true;
    }
  }
}

void cIcon::Doubleclick(wxMouseEvent& event) {
  const int x = event.GetX(), y = event.GetY();
  // Double clicks outside the palette border are ignored.
  if (!(paletteLeft < x && x < paletteLeft + 192 && paletteTop < y && y < paletteTop + 192)) return;
  currentColour = ((y - paletteTop) / 12) * 16 + (x - paletteLeft) / 12;
  const int column = currentColour % 16, row = currentColour / 16;
  wxColourData data;
  data.SetColour(palette[column][row]);
  wxColourDialog dialog(MainFrame, &data);
  // The dialog runs through the current prompter. If it is cancelled, the palette entry keeps its
  // colour.
  if (CurrentPrompter().Modal(dialog) == wxID_OK) {
    palette[column][row] = dialog.GetColourData().GetColour();
    // The changed entry is repainted into the palette image so Redraw shows it. Icon pixels
    // already painted keep their old colour.
    PaintPaletteEntry(column, row);
    Repaint();
  }
}

// ---------------------------------------------------------------------------
// Clipboard.

void cIcon::Copy() {
  if (!wxTheClipboard->Open()) return;
  unsigned char bytes[kIconBytes];
  PixelsToBytes(bytes);
  // The clipboard takes ownership of the data object. White is not masked here, so it is copied as
  // a colour.
  wxTheClipboard->SetData(new wxBitmapDataObject(IconBitmap(bytes, false)));
  wxTheClipboard->Close();
}

void cIcon::Cut() {
  if (!wxTheClipboard->Open()) return;
  unsigned char bytes[kIconBytes];
  PixelsToBytes(bytes);
  wxTheClipboard->SetData(new wxBitmapDataObject(IconBitmap(bytes, false)));
  wxTheClipboard->Close();
  // Clearing happens after the clipboard is closed, and the blank icon counts as an edit to be
  // stored.
  FillWhite(pixels);
  Repaint();
  modified = true;
}

void cIcon::Paste() {
  if (!wxTheClipboard->Open()) return;
  // Only bitmap data is accepted. Any other clipboard content leaves the icon unchanged, and the
  // clipboard is closed in either case.
  if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
    wxBitmapDataObject data;
    if (wxTheClipboard->GetData(data) && data.GetBitmap().IsOk()) {
      // Pasted images of other sizes are scaled to 32x32 by ImageToPixels.
      ImageToPixels(data.GetBitmap().ConvertToImage());
      Repaint();
      modified = true;
    }
  }
  wxTheClipboard->Close();
}

// A clear is stored like any other edit, on the next place switch, Update or Deinit.
void cIcon::Clear() {
  FillWhite(pixels);
  Repaint();
  modified = true;
}

bool cIcon::CanPaste() {
  // Opens and closes the clipboard on each call, and returns false when it cannot be opened.
  if (!wxTheClipboard->Open()) return false;
  bool bitmap = wxTheClipboard->IsSupported(wxDF_BITMAP);
  wxTheClipboard->Close();
  return bitmap;
}
