// The drafting board: the selected robot's program in a source view (syntax
// colouring of the robot language, line numbers, a marker on the line of a
// compile error or of a failed instruction), beside a column with program
// information and the robot's five modification dates.
//
// Positions exchanged with the compiler are character offsets into the
// robot's source bytes as the compiler reads them (see ui/widgets/sourceview.h).
#pragma once

#include <wx/datetime.h>
#include <wx/fdrepdlg.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "core/language/sourceinfo.h"
#include "ui/stations/station.h"
#include "ui/widgets/sourceview.h"

class cEditor : public cStation {
 public:
  // cStation
  bool Create() override;
  void Destroy() override;
  bool Init() override;
  bool Deinit() override;  // commits modified text
  void Redraw(wxDC& dc) override;
  void Resize() override;
  void Update() override;  // commits modified text and clears the modified flag
  bool HasPendingEdits() const override { return IsTextModified(); }

  // Edit menu (act on the text control while it exists; do nothing otherwise).
  bool Exists() const { return sourceText != nullptr; }
  bool CanUndo() const;
  bool CanRedo() const;
  bool CanCut() const;
  bool CanCopy() const;
  bool CanPaste() const;
  bool HasSelection() const;
  bool IsTextModified() const;
  void Undo();
  void Redo();
  void Cut();
  void Copy();
  void Paste();
  void Clear();  // removes the selected text
  void SelectAll();

  // The control's whole text and its selection, as source bytes for the
  // compiler (the robot's own encoding).
  std::string GetSourceText() const;
  std::string GetSelectedSource() const;

  // Find and replace: the toolkit's modeless dialog over the main window
  // (replace: with the replace field); FindAgain repeats the last search down
  // or up, and opens the dialog when nothing was searched yet.
  void OpenFind(bool replace);
  void FindAgain(bool down);
  // What was searched for last, with the dialog's flags.
  wxFindReplaceData findData;
  wxFindReplaceDialog* findDialog = nullptr;

  // The label (or define) named by the token at a control position: its
  // definition is selected and shown. False when the token names none.
  bool GoToDefinition(long position);

  // Completion: offers the keywords, labels and defines that begin with the
  // word before the caret (two characters at least), as typing does.
  void OfferCompletion();
  // The sorted completion list: every operator and register keyword that is
  // a word, and the source's labels and defines.
  std::vector<std::string> CompletionWords();
  // Shows the call tip of the keyword at a control position (its stack
  // effect and meaning), or the problem underlined there; false when neither.
  bool ShowTipAt(long position);

  // The live check: after a pause in typing (kCheckDelayMs) the text is
  // compiled without messages and linted, and the problems are marked in the
  // margin and underlined. CheckNow does it at once.
  static constexpr int kCheckDelayMs = 600;
  void CheckNow();
  const std::vector<SourceProblem>& Problems() const { return problems; }
  bool autoCheck = true;                // the preference "editor/autocompile"
  std::unique_ptr<wxTimer> checkTimer;  // made by Create
  // The text's font size in points (the preference "editor/fontsize"); the
  // column keeps textFont's 8 points.
  int fontSize = 8;
  void SetFontSize(int points);

  // The compiler's messages. CompileError and CompileWarning show a modal box
  // ("Compile Error" / "Compile Warning"); after the error box the characters
  // from position to position + length are selected and their line marked,
  // when the text control exists. SelectCode selects and marks without a box.
  void CompileError(const std::string& text, long position, long length);
  void CompileWarning(const std::string& text);
  void SelectCode(long position, long length);
  // The line (from 1) of a source offset, as the error marker shows it.
  long LineOf(long position) const;

  // After a successful compile: the dates are read again and the column says
  // "Compiled without errors" until the text changes.
  void CompileSucceeded();
  // Repaints the information column (lengths, dates, status row).
  void RefreshColumn();
  bool compiled = false;

  // Offset conversion between source bytes and control positions.
  long SourceToControl(long offset) const;
  long ControlToSource(long position) const;

  // Shows the compiler's message boxes (text, caption); null uses the
  // installed prompter.
  using MessageBoxFn = void (*)(const wxString& text, const wxString& caption);
  static MessageBoxFn showMessage;
  // Says that a search found nothing (null: the installed prompter).
  static MessageBoxFn showNotFound;

  SourceView* sourceText = nullptr;
  wxFont* textFont = nullptr;
  wxFont* titleFont = nullptr;
  wxFont* headingFont = nullptr;

  wxDateTime sourceDate, codeDate, hardwareDate, iconDate, soundDate;
  bool sourceDateMissing = true, codeDateMissing = true, hardwareDateMissing = true, iconDateMissing = true,
       soundDateMissing = true;

 private:
  void Commit();
  void ReadDates();
  void BindControl();
  void OnFindEvent(wxFindDialogEvent& event);
  void MarkProblems();
  void RestartCheckTimer();

  std::vector<SourceProblem> problems;
};

extern cEditor DraftingBoard;
