/*
 * Keeps the selected robot's source in a text control on the left of the main frame, and draws a
 * column at the right with the program's lengths and modification dates. Init builds the control
 * and loads the robot's source, Update copies any edit back into the robot, and Deinit commits
 * unsaved text before destroying the control. Each edit restarts a one-shot timer; when it fires,
 * CheckNow checks the whole text and MarkProblems underlines what it found, and those same
 * problems feed the call tips. The compiler reports through CompileError and CompileWarning.
 * Completion, going to a definition and find and replace all work on the same control.
 */
#include "ui/stations/editor.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "core/arena/globals.h"
#include "core/language/keywords.h"
#include "core/language/sourceinfo.h"
#include "core/language/wordhelp.h"
#include "core/messages.h"
#include "ui/prompter.h"
#include "ui/session.h"
#include "ui/stations/statuspanel.h"
#include "ui/stations/textconv.h"
#include "ui/widgets/sourceview.h"

// The station's global object. Its fonts, timer, font size and find state outlive each Init and
// Deinit; the text control does not.
cEditor DraftingBoard;

namespace {

constexpr wxWindowID kSourceTextId = 7999;

// Without a main frame the size is zero, so Init and Resize clamp it to keep the control at least
// one pixel wide.
wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

// When a hook is set in showNotFound it takes the message in place of the prompter's dialog.
void ShowNotFound(const wxString& what) {
  const wxString text = "\"" + what + "\" was not found.";
  if (cEditor::showNotFound != nullptr)
    cEditor::showNotFound(text, "Find");
  else
    CurrentPrompter().Message(MainFrame, text, "Find", wxOK | wxICON_INFORMATION);
}

void ShowCompilerBox(const std::string& text, const char* caption) {
  // Compiler text comes as bytes and is converted with BytesToWx, not read as UTF-8.
  wxString message = BytesToWx(text.c_str());
  if (cEditor::showMessage != nullptr)
    cEditor::showMessage(message, caption);
  else
    CurrentPrompter().Message(MainFrame, message, caption, wxOK | wxICON_EXCLAMATION);
}

}  // namespace

// Both hooks start null, so messages go to the prompter until something sets them.
cEditor::MessageBoxFn cEditor::showMessage = nullptr;
cEditor::MessageBoxFn cEditor::showNotFound = nullptr;

// ---------------------------------------------------------------------------
// Station operations.

bool cEditor::Create() {
  // Create may run more than once; each font is made only when it is missing and is kept until
  // Destroy.
  if (textFont == nullptr)
    textFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  if (headingFont == nullptr)
    headingFont = new wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  if (titleFont == nullptr)
    titleFont = new wxFont(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true);
  // The timer is made and bound once, and it outlives the control. Its only job is to run CheckNow
  // when a pause in typing ends.
  if (!checkTimer) {
    checkTimer = std::make_unique<wxTimer>();
    checkTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckNow(); });
  }
  // Succeeds only when all three fonts exist and are usable.
  return textFont != nullptr && headingFont != nullptr && titleFont != nullptr && textFont->IsOk() &&
         headingFont->IsOk() && titleFont->IsOk();
}

// Only the fonts go; the timer stays, and a later Create makes the fonts again.
void cEditor::Destroy() {
  delete textFont;
  textFont = nullptr;
  delete headingFont;
  headingFont = nullptr;
  delete titleFont;
  titleFont = nullptr;
}

bool cEditor::Init() {
  // A new control is built on each Init, as a child of the main frame; Deinit destroys it.
  sourceText = new SourceView(MainFrame, kSourceTextId, textFont, wxPoint(0, 0), wxSize(100, 100));
  // The text font is made at 8 points, so only a different chosen size needs restyling.
  if (fontSize != 8) SetFontSize(fontSize);
  BindControl();
  Robot* bot = SelectedBot();
  sourceText->SetSource(bot != nullptr ? bot->GetSource() : nullptr);
  // Problems found in an earlier text are dropped; the timer started here checks the new one after
  // kCheckDelayMs.
  problems.clear();
  if (autoCheck) RestartCheckTimer();
  wxSize client = ClientSize();
  // The control takes the width left of the column, clamped to 1 so a small frame never gives a
  // negative size.
  sourceText->SetSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
  sourceText->SetFocus();
  ReadDates();
  // The column's compiled mark appears only after CompileSucceeded.
  compiled = false;
  return true;
}

// Each of the robot's five date strings is parsed as an RFC 822 date. A string that fails to
// parse, or gives an invalid date, is marked missing, and Redraw shows it as "unmodified". With no
// robot, every string is empty, so all five dates are missing.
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
    // The call needs the end position but nothing reads it. The date is reset first, so a failed
    // parse leaves no old value behind.
    wxString::const_iterator end;
    *e.date = wxDateTime();
    *e.missing = !e.date->ParseRfc822Date(text, &end) || !e.date->IsValid();
  }
}

// Only the column strip is invalidated, without erasing, so the text control is not repainted.
void cEditor::RefreshColumn() {
  if (MainFrame == nullptr) return;
  wxSize client = ClientSize();
  MainFrame->RefreshRect(wxRect(client.GetWidth() - kColumnWidth, 0, kColumnWidth, client.GetHeight()),
                         false);
}

void cEditor::CompileSucceeded() {
  // A compile changes the robot's code and other dates, so they are read again before the column
  // is redrawn.
  ReadDates();
  compiled = true;
  RefreshColumn();
}

bool cEditor::Deinit() {
  // The timer is stopped so that no check fires against a control that is about to go.
  if (checkTimer) checkTimer->Stop();
  if (findDialog != nullptr) {
    findDialog->Destroy();
    findDialog = nullptr;
  }
  if (sourceText != nullptr) {
    // Unsaved edits are committed before the control is destroyed, so the robot keeps them.
    if (sourceText->IsModified()) Commit();
    sourceText->Destroy();
    sourceText = nullptr;
  }
  return true;
}

void cEditor::Update() {
  // Each call copies pending edits into the robot, then sets a save point. IsModified stays false
  // until the next edit, so a batch of edits is committed once.
  if (sourceText != nullptr && sourceText->IsModified()) {
    Commit();
    sourceText->SetSavePoint();
  }
}

// Without a robot or a control nothing is copied. Otherwise the robot gets the text and a fresh
// source date stamp, and the column's software date becomes now.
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

// The column starts at x0 = W - kColumnWidth. Rows sit at multiples of the text font's character
// height plus 40. For example, with ch = 12, "Modification Dates" is drawn at y 172 and the first
// date at y 196.
void cEditor::Redraw(wxDC& dc) {
  wxSize client = ClientSize();
  const int W = client.GetWidth(), H = client.GetHeight(), x0 = W - kColumnWidth;
  if (textFont != nullptr) dc.SetFont(*textFont);
  // The row height is measured with the text font, before the title and heading fonts replace it.
  const int ch = dc.GetCharHeight();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBackground(*wxWHITE_BRUSH);
  // Transparent text leaves no boxes behind the words; Clear paints the whole DC with the white
  // background brush.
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
  // Lines over characters, for example "Software Length: 12/340"; without a control, 0/0.
  std::snprintf(line, sizeof line, "Software Length: %ld/%ld", lines, characters);
  dc.DrawText(line, x0 + 10, 2 * ch + 40);
  // Without a selected robot, the code, icon and sound counts show 0.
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
  // The dates are held by reference, so each redraw shows the members' current values.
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
    // A missing date reads "unmodified"; any other is formatted as the locale's date and time.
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
// The selection is empty when its start and end coincide.
bool cEditor::HasSelection() const {
  return sourceText != nullptr && sourceText->GetSelectionStart() != sourceText->GetSelectionEnd();
}
bool cEditor::IsTextModified() const { return sourceText != nullptr && sourceText->IsModified(); }
// Each command is guarded by its Can… check, so without a control it does nothing.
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
  // Replacing the selection with empty text deletes it; with nothing selected, nothing happens.
  if (HasSelection()) sourceText->ReplaceSelection(wxString());
}
void cEditor::SelectAll() {
  if (sourceText != nullptr) sourceText->SetSelection(0, sourceText->GetLength());
}

std::string cEditor::GetSourceText() const {
  return sourceText != nullptr ? sourceText->GetSource() : std::string();
}

std::string cEditor::GetSelectedSource() const {
  return sourceText != nullptr ? sourceText->GetSelectedSource() : std::string();
}

// Offsets in the source text and positions in the control may differ, so these two convert between
// them. Without a control, the value passes through unchanged.
long cEditor::SourceToControl(long offset) const {
  return sourceText != nullptr ? sourceText->SourceToControl(offset) : offset;
}

long cEditor::ControlToSource(long position) const {
  return sourceText != nullptr ? sourceText->ControlToSource(position) : position;
}

// ---------------------------------------------------------------------------
// The compiler's messages.

void cEditor::CompileError(const std::string& text, long position, long length) {
  ShowCompilerBox("Line " + std::to_string(LineOf(position)) + ": " + text, "Compile Error");
  SelectCode(position, length);
}

long cEditor::LineOf(long position) const {
  // A negative position counts from the start of the text.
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

// A warning names no place, so nothing is selected.
void cEditor::CompileWarning(const std::string& text) { ShowCompilerBox(text, "Compile Warning"); }

void cEditor::SelectCode(long position, long length) {
  if (sourceText == nullptr) return;
  sourceText->SelectSource(position, length);
  // The selection takes the position as given; only the error mark clamps it to at least 0.
  sourceText->MarkErrorAt(SourceToControl(std::max(position, 0L)));
}

// ---------------------------------------------------------------------------
// The comforts of the text control: the live check, completion, call tips,
// going to a definition, find and replace.

void cEditor::BindControl() {
  // BindControl runs once for each new control, from Init.
  SourceView& t = *sourceText;
  t.Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
    // Every handler skips its event so that the control's own handling still runs.
    event.Skip();
    // Only inserted or deleted text counts. Other modifications, such as styling or markers, pass
    // without clearing the marks.
    if (!(event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) ||
        sourceText == nullptr)
      return;
    // Any edit clears the marks of an earlier error; the live check marks
    // the text again after a pause.
    sourceText->ClearErrorMarks();
    if (autoCheck) RestartCheckTimer();
    // The column's lengths follow the typing; the text is no longer the one
    // compiled.
    compiled = false;
    RefreshColumn();
  });
  // When a separator is typed, the caret sits after it. For "jump " the caret is at 5 and end is
  // 4, the space, so the tip is asked at 3, the p. The end > 0 test needs a character before the
  // separator.
  t.Bind(wxEVT_STC_CHARADDED, [this](wxStyledTextEvent& event) {
    event.Skip();
    if (sourceText == nullptr) return;
    const int key = event.GetKey();
    if (key == ' ' || key == '\t' || key == '\n' || key == '\r') {
      // A finished keyword shows what it does.
      const long end = sourceText->GetCurrentPos() - 1;
      if (end > 0) ShowTipAt(end - 1);
      return;
    }
    OfferCompletion();
  });
  // The control inserts the chosen word after this event, so the tip waits until then. It is shown
  // at the word's start.
  t.Bind(wxEVT_STC_AUTOCOMP_SELECTION, [this](wxStyledTextEvent& event) {
    event.Skip();
    const long start = event.GetPosition();
    sourceText->CallAfter([this, start] {
      if (sourceText != nullptr) ShowTipAt(start);
    });
  });
  // After 600 ms of rest the mouse shows the tip under it. A position of -1, meaning off the text,
  // shows nothing.
  t.SetMouseDwellTime(600);
  t.Bind(wxEVT_STC_DWELLSTART, [this](wxStyledTextEvent& event) {
    event.Skip();
    if (sourceText != nullptr && event.GetPosition() >= 0) ShowTipAt(event.GetPosition());
  });
  t.Bind(wxEVT_STC_DWELLEND, [this](wxStyledTextEvent& event) {
    event.Skip();
    if (sourceText != nullptr && sourceText->CallTipActive()) sourceText->CallTipCancel();
  });
  // Ctrl+click on a label goes to its definition (once the control has put
  // the caret there).
  t.Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    event.Skip();
    if (!event.ControlDown() || sourceText == nullptr) return;
    const long position = sourceText->PositionFromPoint(event.GetPosition());
    sourceText->CallAfter([this, position] {
      if (sourceText != nullptr) GoToDefinition(position);
    });
  });
  // These settings match OfferCompletion. Matching ignores case because the prefix is lowered. The
  // list is separated by spaces, which is why CompletionWords leaves out names that contain one.
  // Text after the caret is kept when a word is chosen.
  t.AutoCompSetIgnoreCase(true);
  t.AutoCompSetAutoHide(true);
  t.AutoCompSetDropRestOfWord(false);
  t.AutoCompSetSeparator(' ');
  t.AutoCompSetMaxHeight(10);
}

void cEditor::RestartCheckTimer() {
  // StartOnce restarts the count, so each edit pushes the check back and it runs only once typing
  // pauses.
  if (checkTimer) checkTimer->StartOnce(kCheckDelayMs);
}

void cEditor::SetFontSize(int points) {
  // The size is kept even without a control, and Init applies it to the next one.
  fontSize = points;
  if (sourceText == nullptr) return;
  // Every style takes the new size; the colours stay.
  for (int style = 0; style <= wxSTC_STYLE_LASTPREDEFINED; ++style) sourceText->StyleSetSize(style, points);
  // The line-number margin is resized to the width of the sample text in its own style, so it
  // follows the font.
  sourceText->SetMarginWidth(SourceView::kNumberMargin,
                             sourceText->TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
  RefreshColumn();
}

void cEditor::CheckNow() {
  // Stopping the timer means a direct call is not repeated when a pending tick fires.
  if (checkTimer) checkTimer->Stop();
  if (sourceText == nullptr) return;
  problems = CheckSource(sourceText->GetSource().c_str());
  MarkProblems();
}

// The old warning markers and both kinds of underline are cleared before the new problems are
// drawn.
void cEditor::MarkProblems() {
  SourceView& t = *sourceText;
  t.MarkerDeleteAll(SourceView::kWarningMarker);
  t.ClearUnderlines(SourceView::kErrorIndicator);
  t.ClearUnderlines(SourceView::kWarningIndicator);
  for (const SourceProblem& p : problems) {
    if (p.position < 0) continue;  // a message that names no place
    long from = t.SourceToControl(p.position);
    long to = t.SourceToControl(p.position + std::max(p.length, 0L));
    // A place without length underlines the character there (at the end of
    // the text, the one before).
    if (to <= from) {
      if (from < t.GetLength())
        to = from + 1;
      else
        from = std::max(0L, (to = t.GetLength()) - 1);
    }
    t.Underline(p.error ? SourceView::kErrorIndicator : SourceView::kWarningIndicator, from, to);
    // The margin marker goes on the line where the underline starts.
    const int line = t.LineFromPosition(static_cast<int>(from));
    t.MarkerAdd(line, p.error ? SourceView::kErrorMarker : SourceView::kWarningMarker);
  }
}

// Keywords and synonyms that start with a letter, plus every name the source defines. The list is
// rebuilt from the whole text on each keystroke, then sorted and cleared of duplicates.
std::vector<std::string> cEditor::CompletionWords() {
  std::vector<std::string> words;
  auto isWord = [](const char* k) {
    return k != nullptr && std::isalpha(static_cast<unsigned char>(k[0])) != 0;
  };
  for (const KeywordEntry& e : keywords::kOperators)
    for (const char* k : {e.keyword, e.synonym})
      if (isWord(k)) words.push_back(k);
  for (const KeywordEntry& e : keywords::kRegisters)
    for (const char* k : {e.keyword, e.synonym})
      if (isWord(k)) words.push_back(k);
  if (sourceText != nullptr) {
    const std::string source = sourceText->GetSource();
    for (const SourceName& n : SourceNames(source.c_str(), source.size()))
      if (!n.name.empty() && n.name.find(' ') == std::string::npos) words.push_back(n.name);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

void cEditor::OfferCompletion() {
  // A list already showing is left alone.
  if (sourceText == nullptr || sourceText->AutoCompActive()) return;
  SourceView& t = *sourceText;
  const long caret = t.GetCurrentPos();
  // Colour what was just typed: nothing is offered in a comment.
  t.Colourise(0, static_cast<int>(caret));
  if (caret > 0 && t.GetStyleAt(static_cast<int>(caret - 1)) == SourceView::kStyleComment) return;
  long start = 0;
  const wxString token = t.TokenAt(caret, &start, nullptr);
  const wxString prefix = token.Left(static_cast<size_t>(caret - start));
  // Only the part of the token before the caret counts. It must have at least two characters and
  // none of the marks in ":'#{}", and its first character must be an ASCII letter.
  if (prefix.length() < 2 || prefix.find_first_of(":'#{}") != wxString::npos) return;
  const wxUniChar first = prefix[0];
  if (!first.IsAscii() || !std::isalpha(static_cast<unsigned char>(first.GetValue()))) return;
  const std::string lowered = prefix.Lower().ToStdString();
  wxString list;
  for (const std::string& w : CompletionWords()) {
    // Words are matched against the lowered prefix. A word already typed in full is not offered.
    if (w.compare(0, lowered.size(), lowered) != 0 || w == lowered) continue;
    if (!list.empty()) list += ' ';
    list += wxString::FromUTF8(w.c_str());
  }
  // The prefix length tells the control how many typed characters the choice replaces.
  if (!list.empty()) t.AutoCompShow(static_cast<int>(prefix.length()), list);
}

// Returns whether a tip is shown. A problem from the last check wins over word help. Its range
// includes both ends and covers at least one character, so a problem with no length still shows at
// its place.
bool cEditor::ShowTipAt(long position) {
  if (sourceText == nullptr) return false;
  SourceView& t = *sourceText;
  // A problem underlined here says what is wrong.
  for (const SourceProblem& p : problems) {
    if (p.position < 0) continue;
    const long from = t.SourceToControl(p.position), to = t.SourceToControl(p.position + p.length);
    if (position >= from && position <= std::max(to, from + 1)) {
      t.CallTipShow(static_cast<int>(position), BytesToWx(p.text.c_str()));
      return true;
    }
  }
  // Inside a comment, no word help is shown.
  if (t.GetStyleAt(static_cast<int>(position)) == SourceView::kStyleComment) return false;
  long start = 0;
  const wxString token = t.TokenAt(position, &start, nullptr);
  const std::string tip = WordHelpTip(token.ToStdString());
  if (tip.empty()) return false;
  // The tip is placed at the token's start, not at the mouse.
  t.CallTipShow(static_cast<int>(start), wxString::FromUTF8(tip.c_str()));
  return true;
}

bool cEditor::GoToDefinition(long position) {
  if (sourceText == nullptr) return false;
  SourceView& t = *sourceText;
  // The token is lowered before it is compared with the defined names.
  wxString token = t.TokenAt(position).Lower();
  // On a definition itself, its name.
  if (token.Contains(":")) token = token.BeforeLast(':');
  // A token ending in an apostrophe has no definition to go to.
  if (token.EndsWith("'")) return false;
  const std::string name = token.ToStdString();
  if (name.empty()) return false;
  const std::string source = t.GetSource();
  const std::vector<SourceName> names = SourceNames(source.c_str(), source.size());
  // A define wins over a label of the same name, as in the compiler.
  const SourceName* found = nullptr;
  // The first name that matches is kept unless a define follows it. For example, with a label x at
  // 10 and a define x at 50, the define at 50 is selected.
  for (const SourceName& n : names)
    if (n.name == name && (found == nullptr || (n.define && !found->define))) found = &n;
  if (found == nullptr) return false;
  t.SelectSource(static_cast<long>(found->position), static_cast<long>(found->length));
  // The selection is scrolled into view.
  t.EnsureVisible(t.LineFromPosition(t.GetSelectionStart()));
  return true;
}

void cEditor::OpenFind(bool replace) {
  if (sourceText == nullptr) return;
  // The selected text is what to look for.
  const wxString selected = sourceText->GetSelectedText();
  // A selection that spans lines is not taken as the search text.
  if (!selected.empty() && !selected.Contains("\n")) findData.SetFindString(selected);
  // The replace style is fixed when a dialog is created, so a dialog of the other kind is
  // destroyed and built again.
  if (findDialog != nullptr &&
      (findDialog->GetWindowStyle() & wxFR_REPLACEDIALOG) != (replace ? wxFR_REPLACEDIALOG : 0)) {
    findDialog->Destroy();
    findDialog = nullptr;
  }
  if (findDialog == nullptr) {
    // A new dialog starts searching downwards.
    if (!(findData.GetFlags() & wxFR_DOWN)) findData.SetFlags(findData.GetFlags() | wxFR_DOWN);
    findDialog = new wxFindReplaceDialog(MainFrame, &findData, replace ? "Replace" : "Find",
                                         replace ? wxFR_REPLACEDIALOG : 0);
    findDialog->Bind(wxEVT_FIND, &cEditor::OnFindEvent, this);
    findDialog->Bind(wxEVT_FIND_NEXT, &cEditor::OnFindEvent, this);
    findDialog->Bind(wxEVT_FIND_REPLACE, &cEditor::OnFindEvent, this);
    findDialog->Bind(wxEVT_FIND_REPLACE_ALL, &cEditor::OnFindEvent, this);
    findDialog->Bind(wxEVT_FIND_CLOSE, &cEditor::OnFindEvent, this);
  }
  // An existing dialog is shown again and brought to the front.
  findDialog->Show();
  findDialog->Raise();
}

void cEditor::FindAgain(bool down) {
  if (sourceText == nullptr) return;
  // With nothing searched yet, F3 opens the find dialog instead.
  if (findData.GetFindString().empty()) {
    OpenFind(false);
    return;
  }
  if (!sourceText->Find(findData.GetFindString(), findData.GetFlags(), down))
    ShowNotFound(findData.GetFindString());
}

void cEditor::OnFindEvent(wxFindDialogEvent& event) {
  const wxEventType type = event.GetEventType();
  // Closing destroys the dialog and clears the pointer, even without a control, and gives focus
  // back to the text.
  if (type == wxEVT_FIND_CLOSE) {
    if (findDialog != nullptr) findDialog->Destroy();
    findDialog = nullptr;
    if (sourceText != nullptr) sourceText->SetFocus();
    return;
  }
  if (sourceText == nullptr) return;
  const wxString what = event.GetFindString();
  const int flags = event.GetFlags();
  // F3 and Shift+F3 repeat this search.
  findData.SetFindString(what);
  findData.SetFlags(flags);
  // Any other event type counts as found, so it shows no message.
  bool found = true;
  if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
    found = sourceText->Find(what, flags, (flags & wxFR_DOWN) != 0);
  } else if (type == wxEVT_FIND_REPLACE) {
    found = sourceText->ReplaceAndFind(what, event.GetReplaceString(), flags);
  } else if (type == wxEVT_FIND_REPLACE_ALL) {
    // Replace All succeeds when at least one replacement was made.
    found = sourceText->ReplaceAll(what, event.GetReplaceString(), flags) > 0;
  }
  if (!found) ShowNotFound(what);
}
