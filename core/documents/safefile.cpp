/*
 * Writes a file's new contents into a numbered temporary beside it, then renames that over the
 * target, so the target holds either the old or the new version. CreateTemporaryBeside first
 * deletes unlocked temporaries of the same names. It then creates the first free name exclusively
 * and holds an flock on it while open, which is how a later sweep tells a live write from a killed
 * one. ReplaceFileWith runs this sequence and removes the temporary on failure. FollowLinks
 * resolves links on the last path part, up to 40 hops.
 */
#include "core/documents/safefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr int kTemporaryNames = 100;

std::string TemporaryName(const std::string& path, int n) {
  // For "doc", n 0 gives "doc.tmp" and n 5 gives "doc.tmp5".
  return path + ".tmp" + (n == 0 ? std::string() : std::to_string(n));
}

// A temporary of ours that nobody holds locked was left by a killed write.
void RemoveStaleTemporaries(const std::string& path) {
  for (int n = 0; n < kTemporaryNames; ++n) {
    const std::string name = TemporaryName(path, n);
    // O_NONBLOCK keeps a FIFO of that name from blocking the open; O_NOFOLLOW refuses a link.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Getting the lock means no open writer holds one, so only an abandoned regular file is
    // unlinked.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(name.c_str());
    ::close(fd);
  }
}

}  // namespace

std::FILE* CreateTemporaryBeside(const std::string& path, std::string& tempPath, const mode_t* keepMode) {
  RemoveStaleTemporaries(path);
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    tempPath = TemporaryName(path, attempt);
    std::FILE* f = std::fopen(tempPath.c_str(), "wbx");
    if (f != nullptr) {
      ::flock(fileno(f), LOCK_EX | LOCK_NB);
      if (keepMode != nullptr && ::fchmod(fileno(f), *keepMode) != 0) {
        const int why = errno;
        std::fclose(f);
        std::remove(tempPath.c_str());
        errno = why;
        return nullptr;
      }
      return f;
    }
    // EEXIST moves on to the next number; any other error ends the search.
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    const std::string to(target, static_cast<std::size_t>(n));
    const std::size_t slash = path.find_last_of('/');
    // "dir/a" linking to "b" becomes "dir/b"; an absolute target replaces the whole path.
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
  return path;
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
  // A close error is kept only when the write succeeded, so the first errno is the one reported.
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
