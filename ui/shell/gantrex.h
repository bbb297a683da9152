// The game's message sink: every message of the system becomes a modal box
// over the main window, with the captions, buttons and icons below; a robot
// error offers to show the faulty instruction on the drafting board.
//
//   kind            caption          buttons                 icon
//   note            "Note"           OK                      information
//   error           "Error"          OK                      error
//   robot message   "Robot Message"  OK                      information
//   robot error     "Error"          Yes and No (No default) error
#pragma once

#include "core/messages.h"

class GuiMessageSink : public MessageSink {
 public:
  void Notify(const std::string& text) override;
  void Error(const std::string& text) override;
  void RobotPrint(const std::string& text) override;
  void RobotError(const std::string& text, int robot, Word instruction) override;
  void CompileError(const std::string& text, long position, long length) override;
  void CompileWarning(const std::string& text) override;
  void SelectCode(long position, long length) override;
  void Beep() override;
};

// Installs the game's sink (and the compiler boxes of the drafting board) and
// returns the previous sink.
MessageSink* InstallGuiMessageSink();

// The Yes answer to a robot error: the faulty robot becomes the selected one,
// the battle stops (the arena at once, the scoring when the chronon returns to
// the main loop: see BattleStopRequested), the drafting board is shown (initialised afresh even when
// it is already current) and the faulty instruction is selected in it.
void GoToRobotError(int robot, Word instruction);
