// The system clipboard is one per X display, and test programs run side by
// side on the same display: a test that copies or pastes holds this lock (an
// advisory file lock in the artefact folder) for its whole run, so that
// another program's test cannot take the clipboard from it midway.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

std::string ArtefactFolder();

class ClipboardLock {
 public:
  ClipboardLock() {
    fd_ = open((ArtefactFolder() + "/clipboard.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~ClipboardLock() {
    if (fd_ >= 0) close(fd_);  // closing gives the lock back
  }
  ClipboardLock(const ClipboardLock&) = delete;
  ClipboardLock& operator=(const ClipboardLock&) = delete;

 private:
  int fd_ = -1;
};
