// A robot program in a code editor control: the robot language's colouring,
// line numbers, a margin for markers (a breakpoint, the word being run, a
// compile error, a warning) and, when asked, a heat margin (the instructions
// executed per line). The drafting board edits in one; the debugger
// shows the running program in another.
//
// The text is the robot's source bytes: UTF-8, or Latin-1 in an old file.
// Positions exchanged with the compiler are offsets into those bytes; the
// control counts its own positions. SourceToControl and ControlToSource
// convert, so that a Latin-1 source still selects the right characters.
#pragma once

#include <wx/stc/stc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/debug/profile.h"

class wxFont;

class SourceView : public wxStyledTextCtrl {
 public:
  // font: the text font (the control's default when null).
  SourceView(wxWindow* parent, wxWindowID id, const wxFont* font, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);

  // The colouring styles of the robot language.
  enum Style {
    kStyleDefault = 0,
    kStyleComment,  // { ... } (nested) and # to the end of the line
    kStyleNumber,
    kStyleOperator,  // operator keywords
    kStyleRegister,  // register keywords (value form)
    kStyleAddress,   // register address form: the keyword with an apostrophe
    kStyleLabel,     // label definitions (a token with a colon)
    kStyleDefine,    // "#!!define" and its name
  };

  // Marker ids. The symbol markers show in the marker margin; the line
  // markers colour the whole line behind the text.
  static constexpr int kErrorMarker = 0;        // arrow: a compile error or a failed instruction
  static constexpr int kErrorLineMarker = 1;    // the error's line, light red
  static constexpr int kWarningMarker = 2;      // a warning (lint), amber
  static constexpr int kBreakpointMarker = 3;   // a breakpoint, red circle
  static constexpr int kCurrentWordMarker = 4;  // the word about to run, arrow
  static constexpr int kCurrentLineMarker = 5;  // the current word's line, light yellow
  // The markers the marker margin shows.
  static constexpr int kMarginMask =
      (1 << kErrorMarker) | (1 << kWarningMarker) | (1 << kBreakpointMarker) | (1 << kCurrentWordMarker);
  // Underlines (indicators): a compile error, a warning.
  static constexpr int kErrorIndicator = wxSTC_INDIC_CONTAINER;
  static constexpr int kWarningIndicator = wxSTC_INDIC_CONTAINER + 1;
  // Margins: line numbers, then the markers, then the heat (hidden until
  // ShowHeat has counts to show).
  static constexpr int kNumberMargin = 0;
  static constexpr int kMarkerMargin = 1;
  static constexpr int kHeatMargin = 2;
  // The heat margin's styles, coolest first: kHeatStyle + HeatLevel(...).
  static constexpr int kHeatStyle = 40;
  static constexpr int kHeatLevels = 4;

  // Replaces the text with these source bytes (null: empty), new lines
  // following the line ends the source has; the undo history is emptied and
  // the text counts as unmodified.
  void SetSource(const char* bytes);
  // The whole text and the selection as source bytes (the source's own
  // encoding: Latin-1 while every character fits, else UTF-8).
  std::string GetSource();
  std::string GetSelectedSource() const;
  bool IsLatin1() const { return latin1; }

  // Offset conversion between source bytes and control positions.
  long SourceToControl(long offset) const;
  long ControlToSource(long position) const;

  // Selects the source bytes from offset to offset + length and shows them.
  void SelectSource(long offset, long length);
  // Marks the line of a control position with the error arrow and colour
  // (the earlier error's marks go) and scrolls it into view.
  void MarkErrorAt(long position);
  void ClearErrorMarks();

  // Underlines control positions from to to with an indicator; Clear
  // removes every underline of one.
  void Underline(int indicator, long from, long to);
  void ClearUnderlines(int indicator);
  // True when the indicator underlines the control position.
  bool IsUnderlined(int indicator, long position);

  // The token at a control position as the compiler cuts tokens (up to
  // whitespace, ';' or ','), with its extent; empty between tokens.
  wxString TokenAt(long position, long* start = nullptr, long* end = nullptr);

  // Finds `what` after the selection (down) or before it, wrapping around the
  // text once, and selects it. flags: wxFR_MATCHCASE, wxFR_WHOLEWORD.
  bool Find(const wxString& what, int flags, bool down);
  // Replaces the selection with `with` when it is a match of `what`, then
  // finds the next match; false when there is none.
  bool ReplaceAndFind(const wxString& what, const wxString& with, int flags);
  // Replaces every match, as one step to undo; the number replaced.
  int ReplaceAll(const wxString& what, const wxString& with, int flags);

  // The heat margin: on each line listed (1-based) the instructions executed
  // there, on a background as hot as its share of the hottest line's count;
  // the lines not listed show nothing. An empty list hides the margin.
  void ShowHeat(const std::vector<LineCount>& lines);
  // The shade of a count: 0 (under a 64th of the hottest) to kHeatLevels - 1
  // (at least half of it).
  static int HeatLevel(uint64_t count, uint64_t hottest);

  // Colours the text from start to end (control positions); the control asks
  // for it as the text is shown.
  void StyleRange(int start, int end);

 private:
  void OnStyleNeeded(wxStyledTextEvent& event);
  // Highlights the comment brace at the caret and its partner.
  void OnUpdateUi(wxStyledTextEvent& event);
  // Searches the target range for `what`; the match's start or -1.
  int SearchTarget(const wxString& what, int flags, int from, int to);

  // True when the source was not valid UTF-8 and was read as Latin-1; then a
  // byte of the source may be two bytes in the control.
  bool latin1 = false;
};
