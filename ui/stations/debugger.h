// The debugger: one robot of a single battle (the arena's debuggee, chosen
// with Arena > Use Debugger) followed word by word, forwards and back, in a
// window of its own beside the main window, whose arena stays visible at the
// stop.
//
// Arena > Use Debugger makes the selected robot the debuggee. When a battle
// starts with a debuggee (cArena::StartBattle calls Init), a DebugSession
// takes the battle: it stops before the debuggee's first word, and from then
// on the battle moves only by the debugger's commands (the idle loop runs no
// chronon while the debugger holds it). Each stop shows the source with the
// word about to run, the stack, the registers as the robot would read them
// (reading changes nothing), the interrupts and the defines and labels.
// Stopping the battle (cArena::StopBattle calls Deinit) or closing the
// window ends the session; closed, the battle goes on at the chosen speed.
//
// Keys: F5 continue (to a breakpoint, the debuggee's `debug` word, its death
// or the end), F10 next chronon, F11 one word; Shift with each goes back: to
// the previous breakpoint or `debug` stop, one chronon, one word.
#pragma once

#include <memory>
#include <set>

#include "core/debug/session.h"
#include "ui/stations/station.h"

class wxListCtrl;
class wxString;
class wxWindow;
class DebuggerWindow;
class SourceView;

class cDebugger : public cStation {
 public:
  cDebugger();
  ~cDebugger() override;
  bool Create() override { return true; }
  // Ends a session and destroys the window.
  void Destroy() override;
  // A battle has started with a debuggee: the session begins and the window
  // shows its first stop. True (a battle is never refused).
  bool Init() override;
  // The battle stops: the session ends and the window goes.
  bool Deinit() override;
  void Redraw(wxDC&) override {}
  void Resize() override {}
  void Update() override {}

  // Arena > Use Debugger: slot becomes the debuggee (-1: none).
  void UseRobot(long slot);
  // A session holds the battle: the idle loop runs no chronon.
  bool HoldsBattle() const { return session != nullptr; }
  DebugSession* GetSession() { return session.get(); }

  // The commands, as the keys and buttons give them; each shows its stop.
  enum Action { kContinue, kNextChronon, kStep, kBackContinue, kBackChronon, kBack };
  void Do(Action action);
  // Sets or clears the breakpoint on a source line (1-based); false when the
  // line has no code.
  bool ToggleBreakpoint(long line);
  // The lines that hold a breakpoint (kept for the next battle of the same
  // debuggee).
  const std::set<long>& BreakpointLines() const { return breakpointLines; }

  // The window's parts, for tests (null without a window). Lists: 0 stack,
  // 1 registers, 2 interrupts, 3 defines and labels.
  SourceView* GetSourceView() const;
  wxListCtrl* GetList(int which) const;
  wxString GetStopText() const;

  // The debuggee's `debug` word (PauseBattle): the window comes to the front.
  void Paused();

  // The debugger's window while a session runs (null otherwise).
  wxWindow* window = nullptr;

 private:
  friend class DebuggerWindow;
  // The session ends; the battle goes on without the debugger, the debuggee
  // stays chosen for the next battle.
  void EndSession();
  // The window is being destroyed: the session ends with it.
  void Forget(DebuggerWindow* gone);
  void ShowStop();
  // The first word compiled from a source line; -1 when none.
  Word AddressOfLine(long line) const;

  std::unique_ptr<DebugSession> session;
  std::set<long> breakpointLines;
  DebuggerWindow* frame = nullptr;
  Word debuggee = -1;
};

extern cDebugger Debugger;

// A robot's program asks the debugger to stop the battle (the debug operator
// of the arena's debuggee). The session has already stopped there; the
// debugger's window comes to the front.
void PauseBattle();
