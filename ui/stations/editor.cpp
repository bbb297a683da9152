#include "ui/stations/editor.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "core/arena/globals.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "ui/prompter.h"
#include "ui/session.h"
#include "ui/stations/statuspanel.h"
#include "ui/stations/textconv.h"

cEditor DraftingBoard;

namespace {

constexpr wxWindowID kSourceTextId = 7999;

wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

// The keyword sets of the colouring, from the language's one keyword list.
struct KeywordSets {
  std::unordered_set<std::string> operators, registers;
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
  static const KeywordSets sets;
  return sets;
}

// The compiler's character classes.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }
bool EndsToken(char c) { return IsSpace(c) || c == ';' || c == ','; }

int TokenStyle(std::string token) {
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (token.find(':') != std::string::npos) return cEditor::kStyleLabel;
  if (!token.empty()) {
    unsigned char c0 = static_cast<unsigned char>(token[0]);
    if (std::isdigit(c0)) return cEditor::kStyleNumber;
    if ((c0 == '-' || c0 == '+') && token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])))
      return cEditor::kStyleNumber;
  }
  const KeywordSets& k = Keywords();
  if (k.operators.count(token)) return cEditor::kStyleOperator;
  if (k.registers.count(token)) return cEditor::kStyleRegister;
  if (token.size() > 1 && token.back() == '\'' && k.registers.count(token.substr(0, token.size() - 1)))
    return cEditor::kStyleAddress;
  return cEditor::kStyleDefault;
}

bool IsDefine(const char* s, std::size_t n, std::size_t i) {
  static const char kWord[] = "#!!define";
  if (i + 9 >= n) return false;
  for (int k = 0; k < 9; ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != kWord[k]) return false;
  return IsSpace(s[i + 9]);
}

void ShowCompilerBox(const std::string& text, const char* caption) {
  wxString message = BytesToWx(text.c_str());
  if (cEditor::showMessage != nullptr)
    cEditor::showMessage(message, caption);
  else
    CurrentPrompter().Message(MainFrame, message, caption, wxOK | wxICON_EXCLAMATION);
}

}  // namespace

cEditor::MessageBoxFn cEditor::showMessage = nullptr;

// ---------------------------------------------------------------------------
// Station operations.

bool cEditor::Create() {
  if (textFont == nullptr)
    textFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (headingFont == nullptr)
    headingFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  if (titleFont == nullptr)
    titleFont = new wxFont(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  return textFont != nullptr && headingFont != nullptr && titleFont != nullptr && textFont->IsOk() &&
         headingFont->IsOk() && titleFont->IsOk();
}

void cEditor::Destroy() {
  delete textFont;
  textFont = nullptr;
  delete headingFont;
  headingFont = nullptr;
  delete titleFont;
  titleFont = nullptr;
}

bool cEditor::Init() {
  sourceText = new wxStyledTextCtrl(MainFrame, kSourceTextId, wxPoint(0, 0), wxSize(100, 100),
                                    wxBORDER_SUNKEN | wxWANTS_CHARS | wxVSCROLL | wxHSCROLL);
  ConfigureControl();
  Robot* bot = SelectedBot();
  const char* source = bot != nullptr ? bot->GetSource() : nullptr;
  std::size_t n = source != nullptr ? std::char_traits<char>::length(source) : 0;
  latin1Source = source != nullptr && !IsUtf8(source, n);
  sourceText->SetText(BytesToWx(source));
  // New lines follow the line ends the source already has.
  if (source != nullptr && std::string(source, n).find("\r\n") != std::string::npos)
    sourceText->SetEOLMode(wxSTC_EOL_CRLF);
  else
    sourceText->SetEOLMode(wxSTC_EOL_LF);
  sourceText->EmptyUndoBuffer();
  wxSize client = ClientSize();
  sourceText->SetSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
  sourceText->SetSavePoint();
  sourceText->SetFocus();
  ReadDates();
  compiled = false;
  return true;
}

void cEditor::ConfigureControl() {
  wxStyledTextCtrl& t = *sourceText;
  if (textFont != nullptr) t.StyleSetFont(wxSTC_STYLE_DEFAULT, *textFont);
  t.StyleClearAll();
  t.SetWrapMode(wxSTC_WRAP_NONE);
  t.SetUseTabs(true);
  t.SetTabWidth(8);
  t.StyleSetForeground(kStyleComment, wxColour(0, 128, 0));
  t.StyleSetItalic(kStyleComment, true);
  t.StyleSetForeground(kStyleNumber, wxColour(160, 80, 0));
  t.StyleSetForeground(kStyleOperator, wxColour(0, 0, 192));
  t.StyleSetBold(kStyleOperator, true);
  t.StyleSetForeground(kStyleRegister, wxColour(150, 30, 200));
  t.StyleSetForeground(kStyleAddress, wxColour(150, 30, 200));
  t.StyleSetUnderline(kStyleAddress, true);
  t.StyleSetForeground(kStyleLabel, wxColour(160, 0, 0));
  t.StyleSetBold(kStyleLabel, true);
  t.StyleSetForeground(kStyleDefine, wxColour(0, 112, 112));
  t.StyleSetBold(kStyleDefine, true);
  t.SetLexer(wxSTC_LEX_CONTAINER);
  t.Bind(wxEVT_STC_STYLENEEDED, [this](wxStyledTextEvent& event) { OnStyleNeeded(event); });
  // Line numbers in margin 0, the error marker in margin 1.
  t.SetMarginType(0, wxSTC_MARGIN_NUMBER);
  t.SetMarginWidth(0, t.TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
  t.SetMarginType(1, wxSTC_MARGIN_SYMBOL);
  t.SetMarginWidth(1, 14);
  t.SetMarginMask(1, 1 << kErrorMarker);
  t.MarkerDefine(kErrorMarker, wxSTC_MARK_ARROW, wxColour(160, 0, 0), wxColour(230, 40, 40));
  t.MarkerDefine(kErrorLineMarker, wxSTC_MARK_BACKGROUND, wxColour(255, 200, 200), wxColour(255, 215, 215));
  t.SetMarginWidth(2, 0);
  // Any edit clears the markers of an earlier error.
  t.Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
    if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) &&
        sourceText != nullptr) {
      sourceText->MarkerDeleteAll(kErrorMarker);
      sourceText->MarkerDeleteAll(kErrorLineMarker);
      // The column's lengths follow the typing; the text is no longer the
      // one compiled.
      compiled = false;
      RefreshColumn();
    }
    event.Skip();
  });
}

void cEditor::ReadDates() {
  Robot* bot = SelectedBot();
  struct Entry {
    const char* text;
    wxDateTime* date;
    bool* missing;
  } entries[] = {
      {bot ? bot->GetSourceDate() : "", &sourceDate, &sourceDateMissing},
      {bot ? bot->GetCodeDate() : "", &codeDate, &codeDateMissing},
      {bot ? bot->GetHardwareDate() : "", &hardwareDate, &hardwareDateMissing},
      {bot ? bot->GetIconDate() : "", &iconDate, &iconDateMissing},
      {bot ? bot->GetSoundDate() : "", &soundDate, &soundDateMissing},
  };
  for (Entry& e : entries) {
    wxString text = wxString::FromUTF8(e.text != nullptr ? e.text : "");
    wxString::const_iterator end;
    *e.date = wxDateTime();
    *e.missing = !e.date->ParseRfc822Date(text, &end) || !e.date->IsValid();
  }
}

void cEditor::RefreshColumn() {
  if (MainFrame == nullptr) return;
  wxSize client = ClientSize();
  MainFrame->RefreshRect(wxRect(client.GetWidth() - kColumnWidth, 0, kColumnWidth, client.GetHeight()),
                         false);
}

void cEditor::CompileSucceeded() {
  ReadDates();
  compiled = true;
  RefreshColumn();
}

bool cEditor::Deinit() {
  if (sourceText != nullptr) {
    if (sourceText->IsModified()) Commit();
    sourceText->Destroy();
    sourceText = nullptr;
  }
  return true;
}

void cEditor::Update() {
  if (sourceText != nullptr && sourceText->IsModified()) {
    Commit();
    sourceText->SetSavePoint();
  }
}

void cEditor::Commit() {
  Robot* bot = SelectedBot();
  if (bot == nullptr || sourceText == nullptr) return;
  std::string bytes = GetSourceText();
  bot->SetSource(bytes.c_str());
  sourceDate = wxDateTime::Now();
  char stamp[64];
  FormatDateStamp(stamp);
  bot->SetSourceDate(stamp);
  sourceDateMissing = false;
}

void cEditor::Resize() {
  if (sourceText == nullptr) return;
  wxSize client = ClientSize();
  sourceText->SetSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
}

void cEditor::Redraw(wxDC& dc) {
  wxSize client = ClientSize();
  const int W = client.GetWidth(), H = client.GetHeight(), x0 = W - kColumnWidth;
  if (textFont != nullptr) dc.SetFont(*textFont);
  const int ch = dc.GetCharHeight();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  dc.Clear();
  if (titleFont != nullptr) dc.SetFont(*titleFont);
  dc.DrawText("Drafting Board", x0 + 20, 10);
  if (headingFont != nullptr) dc.SetFont(*headingFont);
  dc.DrawText("Program Information", x0 + 5, 40);
  dc.DrawText("Modification Dates", x0 + 5, 11 * ch + 40);
  if (textFont != nullptr) dc.SetFont(*textFont);
  Robot* bot = SelectedBot();
  char line[256];
  long lines = 0, characters = 0;
  if (sourceText != nullptr) {
    lines = sourceText->GetLineCount();
    characters = sourceText->CountCharacters(0, sourceText->GetLength());
  }
  std::snprintf(line, sizeof line, "Software Length: %ld/%ld", lines, characters);
  dc.DrawText(line, x0 + 10, 2 * ch + 40);
  std::snprintf(line, sizeof line, "Code Length: %ld", bot ? static_cast<long>(bot->GetCodeLength()) : 0L);
  dc.DrawText(line, x0 + 10, 3 * ch + 40);
  std::snprintf(line, sizeof line, "Number of icons: %ld", bot ? static_cast<long>(bot->GetNumIcons()) : 0L);
  dc.DrawText(line, x0 + 10, 4 * ch + 40);
  std::snprintf(line, sizeof line, "Number of sounds: %ld",
                bot ? static_cast<long>(bot->GetNumSounds()) : 0L);
  dc.DrawText(line, x0 + 10, 5 * ch + 40);
  if (compiled) {
    // The sign of a successful compile, until the text changes.
    dc.SetTextForeground(wxColour(0, 128, 0));
    dc.DrawText("Compiled without errors", x0 + 10, 7 * ch + 40);
    dc.SetTextForeground(*wxBLACK);
  }
  struct DateLine {
    const char* label;
    const wxDateTime& date;
    bool missing;
  } dates[] = {
      {"Software: ", sourceDate, sourceDateMissing},     {"Code:     ", codeDate, codeDateMissing},
      {"Hardware: ", hardwareDate, hardwareDateMissing}, {"Icons:    ", iconDate, iconDateMissing},
      {"Sounds:   ", soundDate, soundDateMissing},
  };
  int row = 13;
  for (const DateLine& d : dates) {
    wxString text = wxString(d.label) + (d.missing ? wxString("unmodified") : d.date.Format("%x %X"));
    dc.DrawText(text, x0 + 10, row * ch + 40);
    ++row;
  }
  DrawStatusRowAtFoot(dc, x0, W, H);
}

// ---------------------------------------------------------------------------
// Edit commands.

bool cEditor::CanUndo() const { return sourceText != nullptr && sourceText->CanUndo(); }
bool cEditor::CanRedo() const { return sourceText != nullptr && sourceText->CanRedo(); }
bool cEditor::CanCut() const { return sourceText != nullptr && sourceText->CanCut(); }
bool cEditor::CanCopy() const { return sourceText != nullptr && sourceText->CanCopy(); }
bool cEditor::CanPaste() const { return sourceText != nullptr && sourceText->CanPaste(); }
bool cEditor::HasSelection() const {
  return sourceText != nullptr && sourceText->GetSelectionStart() != sourceText->GetSelectionEnd();
}
bool cEditor::IsTextModified() const { return sourceText != nullptr && sourceText->IsModified(); }
void cEditor::Undo() {
  if (CanUndo()) sourceText->Undo();
}
void cEditor::Redo() {
  if (CanRedo()) sourceText->Redo();
}
void cEditor::Cut() {
  if (CanCut()) sourceText->Cut();
}
void cEditor::Copy() {
  if (CanCopy()) sourceText->Copy();
}
void cEditor::Paste() {
  if (CanPaste()) sourceText->Paste();
}
void cEditor::Clear() {
  if (HasSelection()) sourceText->ReplaceSelection(wxString());
}
void cEditor::SelectAll() {
  if (sourceText != nullptr) sourceText->SetSelection(0, sourceText->GetLength());
}

std::string cEditor::GetSourceText() const {
  if (sourceText == nullptr) return std::string();
  bool latin1 = latin1Source;
  std::string bytes = WxToBytes(sourceText->GetText(), latin1);
  const_cast<cEditor*>(this)->latin1Source = latin1;
  return bytes;
}

std::string cEditor::GetSelectedSource() const {
  if (sourceText == nullptr) return std::string();
  bool latin1 = latin1Source;
  return WxToBytes(sourceText->GetSelectedText(), latin1);
}

// ---------------------------------------------------------------------------
// Offsets. The control holds its text as UTF-8 and counts positions in those
// bytes. A UTF-8 source therefore has the same offsets; a Latin-1 source has
// one byte per character, so its offset is a character count.

long cEditor::SourceToControl(long offset) const {
  if (sourceText == nullptr) return offset;
  const long length = sourceText->GetLength();
  if (offset <= 0) return 0;
  if (!latin1Source) return std::min(offset, length);
  long position = sourceText->PositionRelative(0, static_cast<int>(offset));
  // Past the end PositionRelative answers 0.
  if (position == 0 || position > length) return length;
  return position;
}

long cEditor::ControlToSource(long position) const {
  if (sourceText == nullptr) return position;
  position = std::max(0L, std::min<long>(position, sourceText->GetLength()));
  if (!latin1Source) return position;
  return sourceText->CountCharacters(0, static_cast<int>(position));
}

// ---------------------------------------------------------------------------
// The compiler's messages.

void cEditor::CompileError(const std::string& text, long position, long length) {
  ShowCompilerBox("Line " + std::to_string(LineOf(position)) + ": " + text, "Compile Error");
  SelectCode(position, length);
}

long cEditor::LineOf(long position) const {
  if (position < 0) position = 0;
  if (sourceText != nullptr)
    return sourceText->LineFromPosition(static_cast<int>(SourceToControl(position))) + 1;
  Robot* bot = SelectedBot();
  const char* source = bot != nullptr ? bot->GetSource() : nullptr;
  long line = 1;
  // Line ends as the compiler counts them: LF, CR LF or a lone CR.
  for (long i = 0; source != nullptr && i < position && source[i] != '\0'; ++i)
    if (source[i] == '\n' || (source[i] == '\r' && source[i + 1] != '\n')) ++line;
  return line;
}

void cEditor::CompileWarning(const std::string& text) { ShowCompilerBox(text, "Compile Warning"); }

void cEditor::SelectCode(long position, long length) {
  if (sourceText == nullptr) return;
  if (position < 0) position = 0;
  if (length < 0) length = 0;
  long from = SourceToControl(position), to = SourceToControl(position + length);
  sourceText->SetSelection(static_cast<int>(from), static_cast<int>(to));
  sourceText->EnsureCaretVisible();
  MarkLineAt(from);
}

void cEditor::MarkLineAt(long controlPosition) {
  sourceText->MarkerDeleteAll(kErrorMarker);
  sourceText->MarkerDeleteAll(kErrorLineMarker);
  int line = sourceText->LineFromPosition(static_cast<int>(controlPosition));
  sourceText->MarkerAdd(line, kErrorMarker);
  sourceText->MarkerAdd(line, kErrorLineMarker);
  sourceText->EnsureVisible(line);
}

// ---------------------------------------------------------------------------
// Syntax colouring: the compiler's first pass, read for colours. Each line's
// state is the brace-comment depth at its start.

void cEditor::OnStyleNeeded(wxStyledTextEvent& event) {
  if (sourceText == nullptr) return;
  int line = sourceText->LineFromPosition(sourceText->GetEndStyled());
  int start = sourceText->PositionFromLine(line);
  int endLine = sourceText->LineFromPosition(event.GetPosition());
  int end = sourceText->GetLineEndPosition(endLine);
  if (endLine + 1 < sourceText->GetLineCount()) end = sourceText->PositionFromLine(endLine + 1);
  StyleRange(start, end);
}

void cEditor::StyleRange(int start, int end) {
  wxStyledTextCtrl& t = *sourceText;
  if (end <= start) return;
  wxCharBuffer raw = t.GetTextRangeRaw(start, end);
  const char* s = raw.data();
  const std::size_t n = raw.length();
  int line = t.LineFromPosition(start);
  unsigned long depth = line > 0 ? static_cast<unsigned long>(t.GetLineState(line)) : 0;
  std::vector<char> styles(n, kStyleDefault);
  bool lineComment = false;
  std::size_t i = 0;
  // Moves past one character; at a line end the next line's state is the
  // depth reached.
  auto step = [&](int style) {
    if (style != kStyleDefault) styles[i] = static_cast<char>(style);
    char c = s[i++];
    if (c == '\n' || (c == '\r' && (i >= n || s[i] != '\n')))
      t.SetLineState(++line, static_cast<int>(std::min(depth, 1000000ul)));
  };
  while (i < n) {
    char c = s[i];
    if (lineComment) {
      bool ends = c == '\n' || c == '\r' || c == '\v';
      if (ends) lineComment = false;
      step(ends ? kStyleDefault : kStyleComment);
    } else if (c == '{') {
      ++depth;
      step(kStyleComment);
    } else if (c == '}') {
      bool closes = depth > 0;
      if (closes) --depth;
      step(closes ? kStyleComment : kStyleDefault);
    } else if (depth > 0) {
      step(IsSpace(c) ? kStyleDefault : kStyleComment);
    } else if (c == '#' && IsDefine(s, n, i)) {
      for (int k = 0; k < 9; ++k) step(kStyleDefine);
      while (i < n && IsSpace(s[i])) step(kStyleDefault);
      while (i < n && !IsSpace(s[i])) step(kStyleDefine);
      while (i < n && IsSpace(s[i])) step(kStyleDefault);
      std::size_t valueStart = i;
      while (i < n && !IsSpace(s[i])) ++i;
      int style = TokenStyle(std::string(s + valueStart, i - valueStart));
      for (std::size_t k = valueStart; k < i; ++k) styles[k] = static_cast<char>(style);
    } else if (c == '#') {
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
  t.StartStyling(start);
  t.SetStyleBytes(static_cast<int>(n), styles.data());
}
