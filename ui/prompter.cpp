/*
 * Provides the default Prompter, which shows real wx dialogs, and a global pointer that every
 * question goes through. The pointer starts at the built-in instance. SetPrompter swaps in a
 * replacement owned by the caller and returns the one it replaced. CurrentPrompter dereferences
 * the pointer, which is never null.
 */
#include "ui/prompter.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {
Prompter gToolkitPrompter;
Prompter* gPrompter = &gToolkitPrompter;
}  // namespace

int Prompter::Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
  wxMessageDialog box(parent, text, caption, style);
  return box.ShowModal();
}

wxString Prompter::File(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                        const wxString& initial) {
  // Splits the starting point into a folder and a file name. For example, "robots/a.txt" opens in
  // "robots" with "a.txt" filled in, and an empty text leaves both empty.
  wxFileName start(initial);
  wxFileDialog dialog(parent, message, start.GetPath(), start.GetFullName(), wildcard, style);
  if (dialog.ShowModal() != wxID_OK) return wxEmptyString;
  return dialog.GetPath();
}

bool Prompter::Text(wxWindow* parent, const wxString& prompt, const wxString& caption, const wxString& value,
                    wxString* answer) {
  wxTextEntryDialog dialog(parent, prompt, caption, value, wxOK | wxCANCEL | wxCENTRE);
  // On cancel, *answer is left as it was.
  if (dialog.ShowModal() != wxID_OK) return false;
  *answer = dialog.GetValue();
  return true;
}

int Prompter::Modal(wxDialog& dialog) { return dialog.ShowModal(); }

Prompter* SetPrompter(Prompter* prompter) {
  // When the built-in prompter was installed, the call returns nullptr rather than its address.
  // Passing that back to SetPrompter restores the built-in one.
  Prompter* previous = gPrompter == &gToolkitPrompter ? nullptr : gPrompter;
  gPrompter = prompter != nullptr ? prompter : &gToolkitPrompter;
  return previous;
}

Prompter& CurrentPrompter() { return *gPrompter; }
