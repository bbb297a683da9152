/*
 * Shows and edits a program's source text in a styled text control, colouring it with a
 * hand-written scanner instead of a built-in lexer. The control asks for colours whole lines at a
 * time; StyleRange scans those bytes and stores, as each line's state, the brace-comment depth at
 * that line's start, so a later pass can resume at any line without rescanning from the top.
 * Source bytes that are not valid UTF-8 are treated as Latin-1; the flag chosen at load converts
 * texts and offsets between source and control units. Markers, squiggle indicators and a margin of
 * per-line counts show errors, warnings and execution heat, and find and replace wrap around the
 * text.
 */
#include "ui/widgets/sourceview.h"

#include <wx/fdrepdlg.h>
#include <wx/font.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/language/keywords.h"
#include "ui/stations/textconv.h"

namespace {

// The keyword sets of the colouring, from the language's one keyword list.
struct KeywordSets {
  std::unordered_set<std::string> operators, registers;
  // Each entry adds its keyword and its synonym; a null in either is skipped.
  KeywordSets() {
    for (const KeywordEntry& e : keywords::kOperators) {
      if (e.keyword != nullptr) operators.insert(e.keyword);
      if (e.synonym != nullptr) operators.insert(e.synonym);
    }
    for (const KeywordEntry& e : keywords::kRegisters) {
      if (e.keyword != nullptr) registers.insert(e.keyword);
      if (e.synonym != nullptr) registers.insert(e.synonym);
    }
  }
};
const KeywordSets& Keywords() {
  // Built once, on first use, then shared by every call.
  static const KeywordSets sets;
  return sets;
}

// The compiler's character classes.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }
// A token runs until whitespace, a semicolon or a comma, so "a,b" is two tokens.
bool EndsToken(char c) { return IsSpace(c) || c == ';' || c == ','; }

int TokenStyle(std::string token) {
  // The token is a copy, lowered here so that keyword lookup ignores case.
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A colon anywhere wins, so a token with a trailing colon is a label even if it also starts with
  // a digit.
  if (token.find(':') != std::string::npos) return SourceView::kStyleLabel;
  if (!token.empty()) {
    unsigned char c0 = static_cast<unsigned char>(token[0]);
    if (std::isdigit(c0)) return SourceView::kStyleNumber;
    // A sign counts as part of a number only when a digit follows: "-3" is a number, "-x" is not.
    if ((c0 == '-' || c0 == '+') && token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])))
      return SourceView::kStyleNumber;
  }
  const KeywordSets& k = Keywords();
  if (k.operators.count(token)) return SourceView::kStyleOperator;
  if (k.registers.count(token)) return SourceView::kStyleRegister;
  // A register name followed by an apostrophe, such as r' for a register r, is styled as an
  // address.
  if (token.size() > 1 && token.back() == '\'' && k.registers.count(token.substr(0, token.size() - 1)))
    return SourceView::kStyleAddress;
  return SourceView::kStyleDefault;
}

bool IsDefine(const char* s, std::size_t n, std::size_t i) {
  static const char kWord[] = "#!!define";
  // Needs the character after the nine-character word to exist, so that the whitespace check below
  // stays inside the range.
  if (i + 9 >= n) return false;
  for (int k = 0; k < 9; ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != kWord[k]) return false;
  return IsSpace(s[i + 9]);
}

}  // namespace

SourceView::SourceView(wxWindow* parent, wxWindowID id, const wxFont* font, const wxPoint& position,
                       const wxSize& size)
    : wxStyledTextCtrl(parent, id, position, size, wxBORDER_SUNKEN | wxWANTS_CHARS | wxVSCROLL | wxHSCROLL) {
  if (font != nullptr) StyleSetFont(wxSTC_STYLE_DEFAULT, *font);
  // StyleClearAll copies the default style, with its font, to every style, so it must come before
  // the individual styles below, or it would wipe them.
  StyleClearAll();
  SetWrapMode(wxSTC_WRAP_NONE);
  SetUseTabs(true);
  SetTabWidth(8);
  StyleSetForeground(kStyleComment, wxColour(0, 128, 0));
  StyleSetItalic(kStyleComment, true);
  StyleSetForeground(kStyleNumber, wxColour(160, 80, 0));
  StyleSetForeground(kStyleOperator, wxColour(0, 0, 192));
  StyleSetBold(kStyleOperator, true);
  StyleSetForeground(kStyleRegister, wxColour(150, 30, 200));
  StyleSetForeground(kStyleAddress, wxColour(150, 30, 200));
  StyleSetUnderline(kStyleAddress, true);
  StyleSetForeground(kStyleLabel, wxColour(160, 0, 0));
  StyleSetBold(kStyleLabel, true);
  StyleSetForeground(kStyleDefine, wxColour(0, 112, 112));
  StyleSetBold(kStyleDefine, true);
  // With the container lexer the control sends STYLENEEDED events, and OnStyleNeeded supplies the
  // colours.
  SetLexer(wxSTC_LEX_CONTAINER);
  Bind(wxEVT_STC_STYLENEEDED, &SourceView::OnStyleNeeded, this);
  // Line numbers, then the markers.
  SetMarginType(kNumberMargin, wxSTC_MARGIN_NUMBER);
  // The width of "_99999" fits five-digit line numbers with a little padding.
  SetMarginWidth(kNumberMargin, TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
  SetMarginType(kMarkerMargin, wxSTC_MARGIN_SYMBOL);
  SetMarginWidth(kMarkerMargin, 14);
  SetMarginMask(kMarkerMargin, kMarginMask);
  MarkerDefine(kErrorMarker, wxSTC_MARK_ARROW, wxColour(160, 0, 0), wxColour(230, 40, 40));
  MarkerDefine(kErrorLineMarker, wxSTC_MARK_BACKGROUND, wxColour(255, 200, 200), wxColour(255, 215, 215));
  MarkerDefine(kWarningMarker, wxSTC_MARK_SHORTARROW, wxColour(150, 100, 0), wxColour(250, 190, 40));
  MarkerDefine(kBreakpointMarker, wxSTC_MARK_CIRCLE, wxColour(120, 0, 0), wxColour(210, 30, 30));
  MarkerDefine(kCurrentWordMarker, wxSTC_MARK_ARROW, wxColour(0, 0, 0), wxColour(250, 230, 40));
  MarkerDefine(kCurrentLineMarker, wxSTC_MARK_BACKGROUND, wxColour(255, 250, 190), wxColour(255, 250, 190));
  // The heat margin: counts right-aligned on shaded backgrounds.
  SetMarginType(kHeatMargin, wxSTC_MARGIN_RTEXT);
  // The heat margin stays hidden until ShowHeat has counts to show.
  SetMarginWidth(kHeatMargin, 0);
  const wxColour heat[kHeatLevels] = {wxColour(225, 232, 245), wxColour(255, 236, 170),
                                      wxColour(255, 180, 100), wxColour(235, 95, 75)};
  for (int level = 0; level < kHeatLevels; ++level) {
    StyleSetBackground(kHeatStyle + level, heat[level]);
    StyleSetForeground(kHeatStyle + level, *wxBLACK);
  }
  IndicatorSetStyle(kErrorIndicator, wxSTC_INDIC_SQUIGGLE);
  IndicatorSetForeground(kErrorIndicator, wxColour(220, 0, 0));
  IndicatorSetStyle(kWarningIndicator, wxSTC_INDIC_SQUIGGLE);
  IndicatorSetForeground(kWarningIndicator, wxColour(220, 150, 0));
  // Matching comment braces.
  StyleSetBackground(wxSTC_STYLE_BRACELIGHT, wxColour(190, 240, 190));
  StyleSetBold(wxSTC_STYLE_BRACELIGHT, true);
  StyleSetBackground(wxSTC_STYLE_BRACEBAD, wxColour(255, 190, 190));
  StyleSetBold(wxSTC_STYLE_BRACEBAD, true);
  Bind(wxEVT_STC_UPDATEUI, &SourceView::OnUpdateUi, this);
}

void SourceView::SetSource(const char* bytes) {
  std::size_t n = bytes != nullptr ? std::char_traits<char>::length(bytes) : 0;
  // Text that is not valid UTF-8 is read as Latin-1, and GetSource writes it back the same way.
  latin1 = bytes != nullptr && !IsUtf8(bytes, n);
  SetText(BytesToWx(bytes));
  // New lines follow the line ends the source already has.
  if (bytes != nullptr && std::string(bytes, n).find("\r\n") != std::string::npos)
    SetEOLMode(wxSTC_EOL_CRLF);
  else
    SetEOLMode(wxSTC_EOL_LF);
  // Clearing the undo history keeps an undo from returning to the previous document; the save
  // point marks the loaded text as unmodified.
  EmptyUndoBuffer();
  SetSavePoint();
}

std::string SourceView::GetSource() { return WxToBytes(GetText(), latin1); }

std::string SourceView::GetSelectedSource() const {
  bool asLatin1 = latin1;
  // GetSelectedText is not const, hence the cast.
  return WxToBytes(const_cast<SourceView*>(this)->GetSelectedText(), asLatin1);
}

// The control holds its text as UTF-8 and counts positions in those bytes. A
// UTF-8 source therefore has the same offsets; a Latin-1 source has one byte
// per character, so its offset is a character count.
// (The control's queries are not const.)
long SourceView::SourceToControl(long offset) const {
  SourceView& self = const_cast<SourceView&>(*this);
  const long length = self.GetLength();
  if (offset <= 0) return 0;
  if (!latin1) return std::min(offset, length);
  // Example: in the Latin-1 source "éa" the "a" is at offset 1, but in the control "é" takes two
  // UTF-8 bytes, so PositionRelative(0, 1) answers 2.
  long position = self.PositionRelative(0, static_cast<int>(offset));
  // Past the end PositionRelative answers 0.
  if (position == 0 || position > length) return length;
  return position;
}

long SourceView::ControlToSource(long position) const {
  SourceView& self = const_cast<SourceView&>(*this);
  position = std::max(0L, std::min<long>(position, self.GetLength()));
  if (!latin1) return position;
  // The inverse of SourceToControl: counting the characters before control position 2 in the
  // example gives back offset 1.
  return self.CountCharacters(0, static_cast<int>(position));
}

void SourceView::SelectSource(long offset, long length) {
  if (offset < 0) offset = 0;
  if (length < 0) length = 0;
  // The end is computed in source units before conversion, so a multi-byte character inside the
  // range is fully selected.
  long from = SourceToControl(offset), to = SourceToControl(offset + length);
  SetSelection(static_cast<int>(from), static_cast<int>(to));
  EnsureCaretVisible();
}

void SourceView::MarkErrorAt(long position) {
  ClearErrorMarks();
  // The position is in control units; a source offset has to pass through SourceToControl first.
  int line = LineFromPosition(static_cast<int>(position));
  MarkerAdd(line, kErrorMarker);
  MarkerAdd(line, kErrorLineMarker);
  EnsureVisible(line);
}

void SourceView::ClearErrorMarks() {
  MarkerDeleteAll(kErrorMarker);
  MarkerDeleteAll(kErrorLineMarker);
}

void SourceView::Underline(int indicator, long from, long to) {
  if (to <= from) return;
  // The fill applies to whichever indicator is current, so it is selected first.
  SetIndicatorCurrent(indicator);
  IndicatorFillRange(static_cast<int>(from), static_cast<int>(to - from));
}

void SourceView::ClearUnderlines(int indicator) {
  SetIndicatorCurrent(indicator);
  IndicatorClearRange(0, GetLength());
}

bool SourceView::IsUnderlined(int indicator, long position) {
  // IndicatorAllOnFor answers a bit mask with one bit per indicator present at the position.
  return (IndicatorAllOnFor(static_cast<int>(position)) & (1 << indicator)) != 0;
}

int SourceView::HeatLevel(uint64_t count, uint64_t hottest) {
  // Example with hottest 1000: 500 gets the top level, 125 level 2, 16 level 1 (16 × 64 = 1024),
  // and 15 level 0.
  if (count * 2 >= hottest) return kHeatLevels - 1;
  if (count * 8 >= hottest) return 2;
  if (count * 64 >= hottest) return 1;
  return 0;
}

void SourceView::ShowHeat(const std::vector<LineCount>& lines) {
  MarginTextClearAll();
  uint64_t hottest = 0;
  for (const LineCount& l : lines) hottest = std::max(hottest, l.words);
  // The maximum is taken first; an empty list clears the counts and hides the margin.
  if (lines.empty()) {
    SetMarginWidth(kHeatMargin, 0);
    return;
  }
  for (const LineCount& l : lines) {
    // Line numbers in the list start at 1; any outside the text are skipped.
    const int line = static_cast<int>(l.line) - 1;
    if (line < 0 || line >= GetLineCount()) continue;
    MarginSetText(line, wxString::Format("%llu", static_cast<unsigned long long>(l.words)));
    MarginSetStyle(line, kHeatStyle + HeatLevel(l.words, hottest));
  }
  // Room for the widest count and a little more.
  const std::string widest = "_" + std::to_string(hottest) + "_";
  SetMarginWidth(kHeatMargin, TextWidth(kHeatStyle, widest));
}

wxString SourceView::TokenAt(long position, long* start, long* end) {
  const long length = GetLength();
  position = std::max(0L, std::min(position, length));
  long from = position, to = position;
  while (from > 0 && !EndsToken(static_cast<char>(GetCharAt(static_cast<int>(from - 1))))) --from;
  while (to < length && !EndsToken(static_cast<char>(GetCharAt(static_cast<int>(to))))) ++to;
  if (start != nullptr) *start = from;
  if (end != nullptr) *end = to;
  return GetTextRange(static_cast<int>(from), static_cast<int>(to));
}

// ---------------------------------------------------------------------------
// Find and replace.

namespace {
// Only case and whole-word matching are mapped here; the direction is passed to Find on its own.
int SearchFlags(int flags) {
  int stc = 0;
  if (flags & wxFR_MATCHCASE) stc |= wxSTC_FIND_MATCHCASE;
  if (flags & wxFR_WHOLEWORD) stc |= wxSTC_FIND_WHOLEWORD;
  return stc;
}
}  // namespace

// A target whose end lies before its start searches backwards; the answer is the match position,
// or -1.
int SourceView::SearchTarget(const wxString& what, int flags, int from, int to) {
  SetSearchFlags(SearchFlags(flags));
  SetTargetStart(from);
  SetTargetEnd(to);
  return SearchInTarget(what);
}

bool SourceView::Find(const wxString& what, int flags, bool down) {
  if (what.empty()) return false;
  const int length = GetLength();
  int found;
  if (down) {
    // Starting at the selection's end skips the current match, so repeated calls advance, and a
    // miss wraps to the text's start.
    found = SearchTarget(what, flags, GetSelectionEnd(), length);
    if (found < 0) found = SearchTarget(what, flags, 0, length);
  } else {
    // A target that runs backwards finds the last match.
    found = SearchTarget(what, flags, GetSelectionStart(), 0);
    // Upwards, a miss wraps to the text's end.
    if (found < 0) found = SearchTarget(what, flags, length, 0);
  }
  if (found < 0) return false;
  SetSelection(GetTargetStart(), GetTargetEnd());
  EnsureCaretVisible();
  return true;
}

bool SourceView::ReplaceAndFind(const wxString& what, const wxString& with, int flags) {
  const int start = GetSelectionStart(), end = GetSelectionEnd();
  // The selection is replaced only if it is exactly one match, so a selection the user moved
  // elsewhere is left untouched.
  if (end > start && SearchTarget(what, flags, start, end) == start && GetTargetEnd() == end) {
    ReplaceTarget(with);
    // Control positions count UTF-8 bytes, so the new selection's length is measured in those
    // bytes.
    SetSelection(start, start + static_cast<int>(with.utf8_str().length()));
  }
  return Find(what, flags, true);
}

int SourceView::ReplaceAll(const wxString& what, const wxString& with, int flags) {
  if (what.empty()) return 0;
  int count = 0, from = 0;
  // Grouping the loop makes all the replacements a single undo step.
  BeginUndoAction();
  for (;;) {
    if (SearchTarget(what, flags, from, GetLength()) < 0) break;
    const int replaced = ReplaceTarget(with);
    // The next search starts after the inserted text, so a replacement that contains the pattern
    // is not matched again.
    from = GetTargetStart() + replaced;
    ++count;
  }
  EndUndoAction();
  return count;
}

// ---------------------------------------------------------------------------
// Comment braces: the one at the caret (or just before it) and its partner.

void SourceView::OnUpdateUi(wxStyledTextEvent& event) {
  // Skipping lets the control and any other handlers still see the event.
  event.Skip();
  int caret = GetCurrentPos(), brace = -1;
  // A brace just before the caret takes precedence over one just after it.
  if (caret > 0 && (GetCharAt(caret - 1) == '{' || GetCharAt(caret - 1) == '}')) brace = caret - 1;
  if (brace < 0 && (GetCharAt(caret) == '{' || GetCharAt(caret) == '}')) brace = caret;
  // Only braces styled as comment are matched, so a brace with any other style clears the
  // highlight.
  if (brace < 0 || GetStyleAt(brace) != kStyleComment) {
    BraceHighlight(wxSTC_INVALID_POSITION, wxSTC_INVALID_POSITION);
    return;
  }
  const int partner = BraceMatch(brace);
  if (partner == wxSTC_INVALID_POSITION)
    BraceBadLight(brace);
  else
    BraceHighlight(brace, partner);
}

// ---------------------------------------------------------------------------
// Colouring: the compiler's first pass, read for colours. Each line's state is
// the brace-comment depth at its start.

void SourceView::OnStyleNeeded(wxStyledTextEvent& event) {
  int line = LineFromPosition(GetEndStyled());
  // Styling restarts at the start of the line holding the first unstyled position, because line
  // states are only known at line starts.
  int start = PositionFromLine(line);
  int endLine = LineFromPosition(event.GetPosition());
  int end = GetLineEndPosition(endLine);
  // The range ends at the next line's start, so the line end is styled as well and the following
  // line receives its state.
  if (endLine + 1 < GetLineCount()) end = PositionFromLine(endLine + 1);
  StyleRange(start, end);
}

void SourceView::StyleRange(int start, int end) {
  if (end <= start) return;
  wxCharBuffer raw = GetTextRangeRaw(start, end);
  const char* s = raw.data();
  const std::size_t n = raw.length();
  int line = LineFromPosition(start);
  unsigned long depth = line > 0 ? static_cast<unsigned long>(GetLineState(line)) : 0;
  std::vector<char> styles(n, kStyleDefault);
  bool lineComment = false;
  std::size_t i = 0;
  // Moves past one character; at a line end the next line's state is the
  // depth reached.
  auto step = [&](int style) {
    if (style != kStyleDefault) styles[i] = static_cast<char>(style);
    char c = s[i++];
    // A CR LF pair ends one line, at its LF; the stored depth is capped so that it fits an int.
    if (c == '\n' || (c == '\r' && (i >= n || s[i] != '\n')))
      SetLineState(++line, static_cast<int>(std::min(depth, 1000000ul)));
  };
  while (i < n) {
    char c = s[i];
    if (lineComment) {
      // A '#' comment ends at LF, CR or VT, and that ending character keeps the default style.
      bool ends = c == '\n' || c == '\r' || c == '\v';
      if (ends) lineComment = false;
      step(ends ? kStyleDefault : kStyleComment);
    } else if (c == '{') {
      ++depth;
      step(kStyleComment);
    } else if (c == '}') {
      bool closes = depth > 0;
      if (closes) --depth;
      // A '}' with no open comment leaves the depth at zero and keeps the default style.
      step(closes ? kStyleComment : kStyleDefault);
    } else if (depth > 0) {
      // Whitespace inside a comment keeps the default style, so the comment background does not
      // run across line ends.
      step(IsSpace(c) ? kStyleDefault : kStyleComment);
    } else if (c == '#' && IsDefine(s, n, i)) {
      // A define is styled as the keyword, then the name, then a value coloured like an ordinary
      // token.
      for (int k = 0; k < 9; ++k) step(kStyleDefine);
      while (i < n && IsSpace(s[i])) step(kStyleDefault);
      while (i < n && !IsSpace(s[i])) step(kStyleDefine);
      while (i < n && IsSpace(s[i])) step(kStyleDefault);
      std::size_t valueStart = i;
      while (i < n && !IsSpace(s[i])) ++i;
      int style = TokenStyle(std::string(s + valueStart, i - valueStart));
      for (std::size_t k = valueStart; k < i; ++k) styles[k] = static_cast<char>(style);
    } else if (c == '#') {
      // A '#' that does not begin a define comments out the rest of the line.
      lineComment = true;
      step(kStyleComment);
    } else if (IsSpace(c)) {
      step(kStyleDefault);
    } else {
      std::size_t tokenStart = i;
      while (i < n && !EndsToken(s[i])) ++i;
      int style = TokenStyle(std::string(s + tokenStart, i - tokenStart));
      for (std::size_t k = tokenStart; k < i; ++k) styles[k] = static_cast<char>(style);
      if (i < n) step(kStyleDefault);  // the character that ended the token goes with it
    }
  }
  StartStyling(start);
  // One style byte for each text byte, written starting from the range's start.
  SetStyleBytes(static_cast<int>(n), styles.data());
}
