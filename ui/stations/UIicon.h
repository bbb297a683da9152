// The icon factory: the selected robot's 32x32 icons, one at a time enlarged
// on a grid of cells, painted with a 256-colour palette; a role list for the
// icon being edited; a strip of all icons plus an empty place for a new one;
// Cut, Copy, Paste and Clear through the clipboard as a bitmap.
//
// An edited icon is stored into the robot (with a new icon date) when another
// strip place is picked, when the station is left, and when the robot is
// saved while the station is current.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cstdint>

#include "ui/stations/station.h"

class wxComboBox;
class wxMouseEvent;
class wxScrollBar;
class wxScrollEvent;

enum {
  kStripScrollId = 8499,
  kAttributeChoiceId = 8699,
};

// The role texts, indexed by an icon's role flags.
extern const char* const IconAttribs[7];

class cIcon : public cStation {
 public:
  bool Create() override;
  void Destroy() override;
  bool Init() override;
  bool Deinit() override;  // stores a modified icon
  void Redraw(wxDC& dc) override;
  void Resize() override;
  // Stores the icon being edited when it is modified, so that saving the robot
  // while the icon factory is current saves it too.
  void Update() override;
  bool HasPendingEdits() const override { return modified; }

  // Left button down, and motion with a button held: picks a palette colour,
  // a strip place or paints a grid cell.
  void Click(wxMouseEvent& event);
  // Left double click on the palette: edits that colour in the colour dialog.
  void Doubleclick(wxMouseEvent& event);
  // The role in the list was changed.
  void SetModified();

  // Edit menu.
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  // Whether the clipboard holds a bitmap (Paste's enabling rule).
  static bool CanPaste();

  // The icon being edited as robot icon bytes (3072, rows of red, green,
  // blue) and back.
  void PixelsToBytes(unsigned char* bytes) const;
  void BytesToPixels(const unsigned char* bytes);
  // Copies an image of any size into `pixels`, scaled to 32x32 when needed.
  void ImageToPixels(const wxImage& image);

  wxFont* titleFont = nullptr;
  int32_t charHeight = 0;
  wxColour palette[16][16];  // [column][row]
  int32_t currentColour = 0;
  wxImage* paletteImage = nullptr;
  wxComboBox* attributeChoice = nullptr;
  int32_t paletteLeft = 0, paletteTop = 80;
  wxColour pixels[32][32];  // [x][y]
  wxPen* gridPen = nullptr;
  wxPen* centrePen = nullptr;
  int32_t gridSize = 0, cellSize = 0, gridLeft = 0, gridTop = 0;
  wxScrollBar* stripScroll = nullptr;
  wxFont* textFont = nullptr;
  wxPen* dottedPen = nullptr;
  int32_t stripHeight = 0, stripWidth = 0, stripLeft = 0, stripTop = 0;
  int32_t cellPitch = 40;
  int32_t firstShown = 0;
  int32_t currentIcon = 0;
  bool modified = false;

 private:
  void FillPalette();
  void PaintPaletteEntry(int column, int row);
  void LayoutGrid(int cw, int ch);
  void PlaceStrip(int cw, int ch);
  void StoreIcon();
  void LoadIcon(long index);
  void OnStripScroll(wxScrollEvent& event);
  void DrawCell(wxDC& dc, int x, int y);
  void DrawColourMark(wxDC& dc, const wxColour& colour);
};

extern cIcon IconFactory;
