#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/messages.h"

void GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself.
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

bool StdoutWritten(const char* what) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int why = errno;
  if (flushed && std::ferror(stdout) == 0) return true;
  int reason = flushed ? 0 : why;
  // The stream may have dropped what it failed to write, and its reason with
  // it: one more byte to the broken output asks the system again.
  if (reason == 0 && ::write(fileno(stdout), "\n", 1) < 0) reason = errno;
  std::fprintf(stderr, "error: cannot write %s: %s\n", what, std::strerror(reason != 0 ? reason : EIO));
  std::fflush(stderr);
  return false;
}

std::string ErrorLine(const std::string& text) {
  std::size_t start = 0;
  if (text.compare(0, 6, "Error:") == 0) {
    start = 6;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return "error: " + VisibleText(text.substr(start)) + "\n";
}

std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[64];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ldh %02ldm", s / 3600, s / 60 % 60);
  else if (s >= 60)
    std::snprintf(text, sizeof text, "%ldm %02lds", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lds", s);
  return text;
}
