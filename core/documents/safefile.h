// Files that are replaced whole or not at all. A new version is written
// completely into a new file beside the old one and only then renamed over
// it, so a failed write (a full disk, a folder that cannot be written)
// leaves the old file as it was and no half-written file in its place.
#pragma once

#include <cstdio>
#include <string>

// A new file beside path, opened for binary writing, that did not exist
// before ("x": never an existing file): path + ".tmp", or ".tmp1" ... when
// that is taken. It is created as any new file is, so the file that replaces
// the old one has the permissions the user's file-creation mask gives.
// nullptr (errno set) when none can be made.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& tempPath);

// Writes bytes to path through a temporary file beside it. False, with path
// untouched and no temporary file left, when anything fails; `why` then
// holds the system's reason.
bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why);
