/*
 * Reads command input files through POSIX descriptors under a byte limit, and parses option
 * numbers, robot file names and stems. ReadInputFile and CanOpen both use fstat to refuse
 * directories, since opening a directory read-only can succeed. ReadInputFile refuses an oversized
 * regular file by its size before reading and streams anything else in 64 KiB chunks against the
 * same limit. ParseNumber is the strict decimal parser that CommandLine uses for its Number
 * options.
 */
#include "cli/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

std::string TooLarge(const std::string& path, std::size_t maxBytes, const char* what) {
  return path + " is too large for " + what + " (more than " + std::to_string(maxBytes) + " bytes)";
}

}  // namespace

ReadResult ReadInputFile(const std::string& path, std::size_t maxBytes, const char* what, std::string& text,
                         std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return ReadResult::kUnreadable;
  }
  struct stat st;
  // When fstat fails, both checks are skipped and the read loop alone enforces maxBytes.
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      error = "cannot read " + path + ": " + std::strerror(EISDIR);
      return ReadResult::kUnreadable;
    }
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
      ::close(fd);
      error = TooLarge(path, maxBytes, what);
      return ReadResult::kTooLarge;
    }
  }
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved before close, which may overwrite it.
      const int why = errno;
      ::close(fd);
      error = "cannot read " + path + ": " + std::strerror(why);
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    // A total of exactly maxBytes is accepted. With maxBytes 100000, the first 65536-byte chunk is
    // kept, and a second chunk makes 131072, so reading stops and the partial text is discarded.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      text.clear();
      error = TooLarge(path, maxBytes, what);
      return ReadResult::kTooLarge;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::kRead;
}

int ExitStatusOf(ReadResult result) { return result == ReadResult::kTooLarge ? 1 : 2; }

bool CanOpen(const std::string& path, std::string* why) {
  // O_NONBLOCK keeps the check from waiting on a FIFO that has no writer yet.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (why != nullptr) *why = std::strerror(errno);
    return false;
  }
  struct stat st;
  const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  if (folder && why != nullptr) *why = std::strerror(EISDIR);
  return !folder;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at == text.size()) return false;
  // Accumulated as a negative number, which reaches LLONG_MIN.
  long long v = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Digits are subtracted so that the total can reach LLONG_MIN, and this test refuses any step
    // past it. "-9223372036854775808" is accepted, while the same digits without the sign reach
    // LLONG_MIN and are then refused by the positive branch.
    if (v < (LLONG_MIN + digit) / 10) return false;
    v = v * 10 - digit;
  }
  if (!negative) {
    if (v == LLONG_MIN) return false;
    v = -v;
  }
  if (v < low || v > high) return false;
  value = v;
  return true;
}

bool IsRobotFileName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".bot";
}

std::string Stem(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string::size_type dot = name.find_last_of('.');
  // dot > 0 keeps a name that starts with a dot, such as ".bot", whole; "dir/a.b.bot" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}
