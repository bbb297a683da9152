/*
 * Finds the game's data files by trying a list of folders in order and returning the first match.
 * An optional override folder goes first. The "only" switch cuts the list down to that override,
 * so tests can make files go missing. Both live in file-level state that the setters change at any
 * time.
 */
#include "ui/datapath.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <vector>

namespace {

std::string gOverride;
bool gOnly = false;

std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  if (!gOverride.empty()) folders.push_back(gOverride);
  // In "only" mode the list holds just the override, or nothing at all when no override is set.
  if (gOnly) return folders;
  wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
  folders.push_back(exe.GetPath().ToStdString());
  // The installed layout: <prefix>/bin/gantrex with data in <prefix>/share/gantrex.
  wxFileName share(exe.GetPath(), wxEmptyString);
  share.RemoveLastDir();
  share.AppendDir("share");
  share.AppendDir("gantrex");
  folders.push_back(share.GetPath().ToStdString());
  folders.push_back(".");
  return folders;
}

}  // namespace

std::string DataPath(const std::string& name) {
  for (const std::string& folder : Folders()) {
    wxFileName file(folder, name);
    if (file.FileExists()) return file.GetFullPath().ToStdString();
  }
  // With "only" on, a missing file still gets a path inside the override. Any error message then
  // names the place the file was expected.
  if (gOnly && !gOverride.empty()) return wxFileName(gOverride, name).GetFullPath().ToStdString();
  // The bare name is used when nothing matched, so it resolves against the working directory.
  return name;
}

std::string DataFolderOverride() { return gOverride; }

void SetDataFolderOverride(const std::string& folder) { gOverride = folder; }

void SetDataFolderOnly(bool only) { gOnly = only; }
