#include "core/documents/safefile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::FILE* CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp" + (attempt == 0 ? std::string() : std::to_string(attempt));
    std::FILE* f = std::fopen(tempPath.c_str(), "wbx");
    if (f != nullptr) return f;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why) {
  // Only a file is ever replaced: a folder of that name stays a folder.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = "it is not a file";
    return false;
  }
  std::string tempPath;
  std::FILE* file = CreateTemporaryBeside(path, tempPath);
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  int error = ok ? 0 : errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::remove(tempPath.c_str());
    why = error != 0 ? std::strerror(error) : "the file could not be written";
  }
  return ok;
}
