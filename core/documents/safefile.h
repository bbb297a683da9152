// Files that are replaced whole or not at all. A new version is written
// completely into a new file beside the old one and only then renamed over
// it, so a failed write (a full disk, a folder that cannot be written)
// leaves the old file as it was and no half-written file in its place.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// A new file beside path, opened for binary writing, that did not exist
// before ("x": never an existing file): path + ".tmp", or ".tmp1" ...
// ".tmp99" when that is taken. It is locked (flock) until it is closed; a
// file of one of these names that nobody holds locked is left over from a
// write that was killed and is removed first. It is created as any new file
// is, with the permissions the user's file-creation mask gives, or with
// *keepMode when given (the permission bits of the file it will replace).
// nullptr (errno set) when none can be made.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& tempPath,
                                 const mode_t* keepMode = nullptr);

// The file a path names once every symbolic link on its last part is
// followed, as editors write through a link to its target: a link to a
// missing file gives that file's path, and a relative target is taken from
// the link's folder. Gives up (the path as it stands) after 40 links.
std::string FollowLinks(std::string path);

// Writes bytes to path through a temporary file beside it. False, with path
// untouched and no temporary file left, when anything fails; `why` then
// holds the system's reason.
bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why);
