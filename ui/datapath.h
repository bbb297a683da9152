// Where the game finds its data files (the dialog resources, the splash and
// default robot pictures, the help book): the program's installed data folder
// first, then the working directory, so the game starts from wherever it is
// launched.
#pragma once

#include <string>

// The path of the data file `name`: the first of the data folders that holds
// it, else `name` itself (relative to the working directory), so that a
// failure names the file.
std::string DataPath(const std::string& name);

// The folders searched, in order: the override (if set), the folder of the
// executable, the installed data folder (<prefix>/share/gantrex), the working
// directory (".").
std::string DataFolderOverride();
// Puts `folder` first in the search (an empty text removes it). Tests use it
// to start the game on their own data.
void SetDataFolderOverride(const std::string& folder);
// With `only` true the search stops after the override: nothing is found in
// the executable's or the working folder (tests of missing files).
void SetDataFolderOnly(bool only);
