// The GUI tests' entry: the toolkit is started once, with the game's own
// application object, and each test then runs the game's start-up and Exit.
// Needs an X display (scripts/test starts Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "ui/shell/app.h"

namespace {

// How many times a test program starts again when the toolkit cannot start
// (on a loaded machine, the connection to the X server now and then fails).
constexpr int kStartTries = 3;

// Runs this program again with its original arguments; returns only when that
// cannot be done or the tries are used up.
void StartAgain(char** originalArgv) {
  const char* tried = std::getenv("GX_UI_START_TRIES");
  const int tries = tried ? std::atoi(tried) : 1;
  if (tries >= kStartTries) return;
  setenv("GX_UI_START_TRIES", std::to_string(tries + 1).c_str(), 1);
  std::fprintf(stderr, "test_ui: starting again (%d of %d)\n", tries + 1, kStartTries);
  std::fflush(stderr);
  usleep(500 * 1000);
  execv("/proc/self/exe", originalArgv);
}

}  // namespace

int main(int argc, char** argv) {
  // gtest takes its own options out of argv: keep the command line as given.
  std::vector<char*> originalArgv(argv, argv + argc + 1);
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "test_ui needs an X display: run it under Xvfb (scripts/test does)\n");
    return 1;
  }
  // The configuration store lives in the home folder: the tests get their own.
  // Each test program gets its own, so that tests may run side by side.
  std::string home = ArtefactFolder() + "/home-" + std::to_string(static_cast<long>(getpid()));
  wxFileName::Mkdir(home, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  // Caches (the font cache above all) are shared by all test programs: made
  // afresh for each, they would cost seconds per test.
  std::string cache = ArtefactFolder() + "/cache";
  wxFileName::Mkdir(cache, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  setenv("NO_AT_BRIDGE", "1", 1);

  wxApp::SetInstance(new GantrexApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  // Toolkit log messages go to the terminal, never into a box: set before the
  // start, so that a failing start says why, and again after it, since a
  // successful start replaces the log target with one that shows boxes.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "test_ui: the toolkit cannot start\n");
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    StartAgain(originalArgv.data());
    return 1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr);
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
  return result;
}
