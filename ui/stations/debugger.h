// The debugger station, meant to follow one robot's program during a battle.
// It takes part in start-up like every station and answers every station
// operation, but shows nothing and changes nothing yet.
#pragma once

#include "ui/stations/station.h"

class wxWindow;

class cDebugger : public cStation {
 public:
  bool Create() override { return true; }
  void Destroy() override {}
  bool Init() override { return true; }
  // Destroys the debugger's window when there is one.
  bool Deinit() override;
  void Redraw(wxDC&) override {}
  void Resize() override {}
  void Update() override {}

  // Nothing makes these yet; the fifth is the debugger's window.
  void* robot = nullptr;
  void* cpu = nullptr;
  void* code = nullptr;
  void* stack = nullptr;
  wxWindow* window = nullptr;
  void* registers = nullptr;
};

extern cDebugger Debugger;

// A robot's program asks the debugger to stop the battle (the debug operator
// of the arena's debuggee). The battle goes on: there is no debugger yet.
void PauseBattle();
