// Every question the game puts to the player goes through the installed
// Prompter: message boxes, file and text entry dialogs, and the program's own
// modal dialogs. The game uses the toolkit's modal boxes; the tests install a
// prompter that answers them without a human.
#pragma once

#include <wx/string.h>

class wxDialog;
class wxWindow;

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A modal message box with the toolkit's style flags (wxOK, wxYES_NO,
  // wxNO_DEFAULT, wxICON_...); returns wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL.
  virtual int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style);
  // A file dialog with the toolkit's style flags (wxFD_OPEN, wxFD_SAVE, ...),
  // opening on `initial` (a path, a file name or empty); returns the chosen
  // path, or an empty text when the player cancels.
  virtual wxString File(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                        const wxString& initial = wxString());
  // A text entry dialog with OK and Cancel, centred; false on Cancel.
  virtual bool Text(wxWindow* parent, const wxString& prompt, const wxString& caption, const wxString& value,
                    wxString* answer);
  // Shows one of the program's own dialogs modally and returns its end code.
  virtual int Modal(wxDialog& dialog);
};

// Installs a prompter (nullptr: the toolkit's dialogs) and returns the previous
// one; the caller keeps ownership.
Prompter* SetPrompter(Prompter* prompter);
Prompter& CurrentPrompter();
