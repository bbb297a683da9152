#include "ui/stations/debugger.h"

#include <wx/window.h>

cDebugger Debugger;

bool cDebugger::Deinit() {
  if (window != nullptr) {
    window->Destroy();
    window = nullptr;
  }
  return true;
}

void PauseBattle() {}
