#include "core/tournament/roster.h"

#include <cstdio>

#include "core/messages.h"

bool ReadRoster(const char* path, std::vector<std::string>& entries) {
  if (path == nullptr) return false;
  // Binary mode: the carriage return of a CR LF line end is seen and removed
  // here on every platform.
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::vector<std::string> read;
  std::string line;
  bool pending = false;  // characters read since the last line end
  auto take = [&](int c) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      read.push_back(line);
      line.clear();
      pending = false;
    } else {
      line.push_back(static_cast<char>(c));
      pending = true;
    }
  };
  // A byte-order mark that an editor put at the start of the file is not
  // part of the first path.
  int start[3] = {EOF, EOF, EOF};
  start[0] = std::fgetc(file);
  if (start[0] == 0xEF) start[1] = std::fgetc(file);
  if (start[1] == 0xBB) start[2] = std::fgetc(file);
  if (!(start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF))
    for (int c : start)
      if (c != EOF) take(c);
  int c;
  while ((c = std::fgetc(file)) != EOF) take(c);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  if (pending) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    read.push_back(line);
  }
  entries.insert(entries.end(), read.begin(), read.end());
  return true;
}

bool WriteRoster(const char* path, const std::vector<std::string>& entries) {
  if (path == nullptr) return false;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    Error("Unable to create roster file %s", path);
    return false;
  }
  bool ok = true;
  // Reading drops a byte-order mark at the start of the file: a first entry
  // that begins with those bytes is written after one, so that it reads back
  // whole.
  if (!entries.empty() && entries[0].compare(0, 3, "\xEF\xBB\xBF") == 0 &&
      std::fputs("\xEF\xBB\xBF", file) == EOF)
    ok = false;
  // Each entry is written whole: a NUL read from a roster file stays in its
  // entry and must not cut the rest of the line off.
  for (const std::string& entry : entries) {
    if (std::fwrite(entry.data(), 1, entry.size(), file) != entry.size() || std::fputc('\n', file) == EOF) {
      ok = false;
      break;
    }
  }
  if (std::fclose(file) != 0) ok = false;
  if (!ok) Error("Unable to write roster file %s", path);
  return ok;
}
