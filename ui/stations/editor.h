// The drafting board: the selected robot's program in a source view (syntax
// colouring of the robot language, line numbers, a marker on the line of a
// compile error or of a failed instruction), beside a column with program
// information and the robot's five modification dates.
//
// Positions exchanged with the compiler are character offsets into the
// robot's source bytes as the compiler reads them (see ui/widgets/sourceview.h).
#pragma once

#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/string.h>

#include <string>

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
};

extern cEditor DraftingBoard;
