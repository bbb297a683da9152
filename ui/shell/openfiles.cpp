/*
 * Opens files handed in from outside the menus: robots are loaded through the tournament manager
 * into free arena slots, and a recording goes to the replay instead. Drops are deferred to the
 * event loop, so the drop finishes before any message box appears.
 */
#include "ui/shell/openfiles.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>

#include "core/arena/globals.h"
#include "core/messages.h"
#include "core/tournament/tournament.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/shell/recordings.h"
#include "ui/stations/UIarena.h"

namespace {

std::string NameOf(const wxString& path) { return std::string(wxFileName(path).GetFullName().utf8_str()); }

}  // namespace

bool OpenRobotFile(const wxString& path) {
  wxBusyCursor busy;
  // fn_str converts the path to the file system's encoding before the loader sees it.
  const bool opened = TournamentManager.OpenRobot(std::string(path.fn_str()).c_str());
  if (opened) RememberRobotFile(path);
  // The last arena slot is selected whether or not this file opened; in an empty arena that gives
  // -1.
  SelectedRobot = static_cast<long>(TheArena.GetNumRobots()) - 1;
  TheMainWindow()->RepaintAll();
  return opened;
}

int OpenFiles(const wxArrayString& paths) {
  if (paths.empty() || MainFrame == nullptr) return 0;
  if (TournamentManager.GetBattleState()) {
    Error("Stop the battle before opening %s.", NameOf(paths[0]).c_str());
    return 0;
  }
  // Robots are opened in the arena, as by File > Open.
  SwitchStation(kStationArena);
  // The arena station may refuse to initialise, and then nothing is opened.
  if (CurrentStation != kStationArena) return 0;
  int opened = 0;
  // A recording is shown in the arena's replay; one at a time.
  for (const wxString& path : paths)
    if (IsRecordingPath(path)) return OpenRecordingFile(path) ? 1 : 0;
  if (UIArena.IsReplaying()) UIArena.StopReplay();
  for (const wxString& path : paths) {
    if (TheArena.GetNumRobots() >= TheArena.GetMaxRobots()) {
      Error("The arena is full: close a robot to make room for %s.", NameOf(path).c_str());
      break;
    }
    if (OpenRobotFile(path)) ++opened;
  }
  return opened;
}

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
  // The paths are captured by value, since the argument does not outlive this call.
  wxTheApp->CallAfter([paths] { OpenFiles(paths); });
  return true;
}
