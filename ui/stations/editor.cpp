#include "ui/stations/editor.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/arena/globals.h"
#include "core/messages.h"
#include "ui/prompter.h"
#include "ui/session.h"
#include "ui/stations/statuspanel.h"
#include "ui/stations/textconv.h"
#include "ui/widgets/sourceview.h"

cEditor DraftingBoard;

namespace {

constexpr wxWindowID kSourceTextId = 7999;

wxSize ClientSize() { return MainFrame != nullptr ? MainFrame->GetClientSize() : wxSize(0, 0); }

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
  sourceText = new SourceView(MainFrame, kSourceTextId, textFont, wxPoint(0, 0), wxSize(100, 100));
  // Any edit clears the markers of an earlier error.
  sourceText->Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
    if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) &&
        sourceText != nullptr) {
      sourceText->ClearErrorMarks();
      // The column's lengths follow the typing; the text is no longer the
      // one compiled.
      compiled = false;
      RefreshColumn();
    }
    event.Skip();
  });
  Robot* bot = SelectedBot();
  sourceText->SetSource(bot != nullptr ? bot->GetSource() : nullptr);
  wxSize client = ClientSize();
  sourceText->SetSize(std::max(client.GetWidth() - kColumnWidth, 1), std::max(client.GetHeight(), 1));
  sourceText->SetFocus();
  ReadDates();
  compiled = false;
  return true;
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
  return sourceText != nullptr ? sourceText->GetSource() : std::string();
}

std::string cEditor::GetSelectedSource() const {
  return sourceText != nullptr ? sourceText->GetSelectedSource() : std::string();
}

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
  sourceText->SelectSource(position, length);
  sourceText->MarkErrorAt(SourceToControl(std::max(position, 0L)));
}
