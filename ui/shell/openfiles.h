// Files handed to the game from outside: named on its command line (as a
// desktop's file manager starts it: `gantrex FILE.bot ...`) or dropped on its
// main window.
#pragma once

#include <wx/arrstr.h>
#include <wx/dnd.h>

// Opens robot files as File > Open does, each in the next free arena slot,
// and selects the last one opened. The arena station becomes current first.
// While a battle is in progress, or when the arena has no free slot left, the
// files not yet opened are refused with a message; a file that does not load
// is reported by the loader and the others still open. Returns the number of
// files opened. A recording (.gxr) among them is shown in the arena's replay
// mode instead (the first one; the other files are not opened); robot files
// end a replay shown.
int OpenFiles(const wxArrayString& paths);

// Opens the robot file `path` in the next free arena slot and selects it.
bool OpenRobotFile(const wxString& path);

// The main window's drop target: files dropped on it are opened (once the drop
// has finished, so that any message box comes after it).
class FileDropTarget : public wxFileDropTarget {
 public:
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;
};
