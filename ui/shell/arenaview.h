// Connects the core's calls towards a view (a robot's picture, an explosion,
// a repaint, the title, the debugger's pause) to the arena station and the
// main window.
#pragma once

void InstallArenaView();
