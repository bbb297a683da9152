// Tournament roster files (.ros): plain text, one robot file path per line,
// in roster order; no header, no count, no other fields.
#pragma once

#include <string>
#include <vector>

// Appends the roster file's entries to `entries`, one per line. Both line-end
// forms (a line feed, a carriage return and a line feed) are taken; a last
// line without a line end is taken whole; an empty line is an empty entry.
// Lines are read whole whatever their length. Returns false, with `entries`
// unchanged and no message, when the file cannot be opened or read.
bool ReadRoster(const char* path, std::vector<std::string>& entries);

// Writes the entries in order, each followed by a line end, replacing any
// old file. A file that cannot be created or written is reported with Error
// naming the path, and false is returned.
bool WriteRoster(const char* path, const std::vector<std::string>& entries);
