// The icon factory and the system clipboard: a painted 32x32 icon copied with
// Copy is offered as an image another program can read, comes back with
// Paste, and an image copied by another program pastes. xclip stands for the
// other program (scripts/setup installs it).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/arena/globals.h"
#include "clipboard_lock.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIicon.h"

namespace {

bool HaveXclip() { return wxExecute("sh -c 'command -v xclip >/dev/null'", wxEXEC_SYNC) == 0; }

// Runs a shell command while the game keeps answering the X server (the
// clipboard's owner must serve the other program's request); false when it
// does not end within the timeout or fails.
bool RunServing(const std::string& command, int timeoutMs = 5000) {
  wxProcess* process = new wxProcess;
  bool ended = false;
  int status = -1;
  process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& event) {
    ended = true;
    status = event.GetExitCode();
  });
  long pid = wxExecute(wxString::FromUTF8(("sh -c '" + command + "'").c_str()), wxEXEC_ASYNC, process);
  if (pid <= 0) {
    delete process;
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  while (!ended && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended) {
    process->Detach();
    wxProcess::Kill(static_cast<int>(pid), wxSIGKILL);
    return false;
  }
  delete process;
  return status == 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void PaintTestPattern() {
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) IconFactory.pixels[x][y].Set(8 * x, 8 * y, (x + y) % 2 ? 255 : 0);
  IconFactory.SetModified();
}

void ExpectTestPattern(const char* where) {
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y)
      ASSERT_EQ(IconFactory.pixels[x][y], wxColour(8 * x, 8 * y, (x + y) % 2 ? 255 : 0))
          << where << " at " << x << "," << y;
}

}  // namespace

class ClipboardTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (!HaveXclip()) GTEST_SKIP() << "xclip is not installed (scripts/setup installs it)";
    // The game itself must make the clipboard's image format work, whatever
    // other tests of this program have set up before.
    wxImage::RemoveHandler("PNG file");
    std::string path = MakeRobotFile("Painter", "wanderer.txt");
    ASSERT_TRUE(Start());
    prompter.fileAnswers = {path};
    Command(kCmdOpen);
    SelectedRobot = 0;
    Command(kStationIconFactory);
    ASSERT_EQ(CurrentStation, kStationIconFactory);
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr) << "the game registers the PNG format";
  }
  void TearDown() override {
    if (xclipPid > 0) wxProcess::Kill(static_cast<int>(xclipPid), wxSIGTERM);
    GameTest::TearDown();
  }
  long xclipPid = 0;
  ClipboardLock clipboard;  // taken before SetUp, given back after TearDown
};

TEST_F(ClipboardTest, CopiedIconIsAnImageOtherProgramsReadAndPasteBringsItBack) {
  PaintTestPattern();
  Command(kCmdCopy);
  std::string targets = Scratch("targets.txt");
  ASSERT_TRUE(RunServing("xclip -selection clipboard -t TARGETS -o > " + targets));
  EXPECT_NE(ReadText(targets).find("image/png"), std::string::npos) << ReadText(targets);

  std::string png = Scratch("copied.png");
  ASSERT_TRUE(RunServing("xclip -selection clipboard -t image/png -o > " + png));
  wxImage copied;
  ASSERT_TRUE(copied.LoadFile(png, wxBITMAP_TYPE_PNG));
  ASSERT_EQ(copied.GetWidth(), 32);
  ASSERT_EQ(copied.GetHeight(), 32);
  EXPECT_EQ(wxColour(copied.GetRed(31, 2), copied.GetGreen(31, 2), copied.GetBlue(31, 2)),
            wxColour(248, 16, 255));

  Command(kCmdClear);
  EXPECT_EQ(IconFactory.pixels[31][2], wxColour(255, 255, 255));
  ASSERT_TRUE(MenuEnabled(kCmdPaste));
  Command(kCmdPaste);
  ExpectTestPattern("after Copy, Clear, Paste");
}

TEST_F(ClipboardTest, ImageCopiedByAnotherProgramPastes) {
  wxImage image(32, 32);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) image.SetRGB(x, y, 8 * x, 8 * y, (x + y) % 2 ? 255 : 0);
  std::string png = Scratch("other.png");
  ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
  // xclip owns the clipboard until the test ends.
  xclipPid =
      wxExecute(wxString::FromUTF8(("xclip -quiet -selection clipboard -t image/png -i " + png).c_str()),
                wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
  ASSERT_GT(xclipPid, 0);
  // Wait until xclip has the clipboard.
  bool offered = false;
  for (int i = 0; i < 200 && !offered; ++i) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    offered = i % 10 == 9 && cIcon::CanPaste();
  }
  ASSERT_TRUE(offered) << "the other program's image is not offered";
  Command(kCmdPaste);
  ExpectTestPattern("after the other program's copy");
  EXPECT_TRUE(IconFactory.modified);
}
