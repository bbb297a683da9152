// The main window's toolbar: open a robot, start or stop the battle, replay
// it, the speed, the zoom (in, out, fit) and the debugger. Each tool is a
// command of the command table (same id, same enabling rule); the speed is a
// choice that follows CombatSpeed.
#pragma once

class wxFrame;
class wxToolBar;

constexpr int kSpeedChoiceId = 8900;

// Makes the toolbar of the frame.
wxToolBar* BuildToolBar(wxFrame* frame);
// The speed choice shows CombatSpeed and the start tool says Start or Stop.
void SyncToolBar();
