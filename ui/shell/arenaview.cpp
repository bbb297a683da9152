/*
 * Forwards the core's view calls to the global arena functions through one file-scope
 * GuiArenaView, which InstallArenaView registers with view::SetArenaView.
 */
#include "ui/shell/arenaview.h"

#include "core/view.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/debugger.h"

namespace {

class GuiArenaView : public ArenaView {
 public:
  void SetIcon(Word robot, const unsigned char* pixels) override { ::SetIcon(robot, pixels); }
  void ExplodeRobot(Word robot, const unsigned char* pixels) override { ::ExplodeRobot(robot, pixels); }
  void RedrawArena() override {
    // With a main window the repaint is only owed through OweFrame; without one, the arena is
    // redrawn at once.
    if (TheMainWindow() != nullptr)
      TheMainWindow()->OweFrame();
    else
      ::RedrawArena();
  }
  void SetTitle(const char* text) override { ::SetTitle(text); }
  void PauseBattle() override { ::PauseBattle(); }
};

GuiArenaView gView;

}  // namespace

void InstallArenaView() { view::SetArenaView(&gView); }
