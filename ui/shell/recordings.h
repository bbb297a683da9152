// Battle recordings in the game: the recording of every battle is kept as it
// starts (its robots, teams and random state, as gantrex-cli battle --record
// writes them), so that File > Save Recording can write the last battle's;
// File > Open Recording (or a .gxr file named on the command line or dropped
// on the window) shows a recording in the arena's replay mode; File > Export
// Animation writes the recording shown as an animated GIF; and
// `gantrex --export-gif` does that for scripts without showing a window.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct Recording;

// Forgets the last battle's recording (the game starts without one).
void ForgetLastBattle();
// Keeps the recording of the battle that has started since the last call, if
// any. The main loop calls it before and after each chronon.
void CaptureNewBattle();
// Whether File > Save Recording has something to save: the recording shown,
// or the last battle's once it is over.
bool HaveRecordingToSave();
// The recording of the battle in the arena now (kept as it started), or null.
const Recording* CurrentBattleRecording();
// Shows a recording in the arena's replay mode, titled "Replay of NAME"; an
// error box says why when it cannot.
bool ShowRecording(const Recording& recording, const std::string& name);

// The File commands.
void OpenRecording();
void SaveRecording();
void ExportAnimationCommand();
void CloseRecording();

// Reads a recording file and shows it in the arena's replay mode; an error
// box says why when it cannot (nothing else changes).
bool OpenRecordingFile(const wxString& path);
// Whether a path names a recording (by its extension .gxr).
bool IsRecordingPath(const wxString& path);

// `gantrex --export-gif OUT.gif [--from C] [--to C] [--every N] [--zoom Z]
// RECORDING`: true when the command line asks for it (args are argv[1..]).
bool IsExportGifCommand(const std::vector<std::string>& args);
// Runs it without a window: 0 when the file is written, 1 when the recording
// is refused or the animation cannot be written, 2 for a wrong command line
// or a recording that cannot be read; the reason goes to standard error.
int RunExportGif(const std::vector<std::string>& args);
