// Animations of recorded battles: the chronons from..to of the battle a
// replay shows, every Nth, drawn by the arena view's own drawing code at a
// zoom, written as an animated GIF that loops. The file is written whole or
// not at all (a failed export leaves no partial file and an existing file as
// it was).
#pragma once

#include <cstdint>
#include <string>

class ReplayPlayer;

struct AnimationSettings {
  uint32_t from = 0;           // the first chronon shown (0: the start)
  uint32_t to = UINT32_MAX;    // the last (beyond the end: the end)
  uint32_t every = 1;          // one frame every this many chronons
  int zoom = 1;                // pixels per arena unit, 1 to kMaxAnimationZoom
  int frameMilliseconds = 40;  // how long each frame shows
};

constexpr int kMaxAnimationZoom = 4;
// More frames than this make a file nobody wants to share; the export says
// so and writes nothing.
constexpr uint32_t kMaxAnimationFrames = 5000;

// Writes the animation of the battle `player` shows to path; the player is
// left showing the chronon it showed before. False with the reason (a
// sentence without the file's name).
bool ExportAnimation(ReplayPlayer& player, const AnimationSettings& settings, const std::string& path,
                     std::string& why);

// The arena as the view draws it now, `zoom` pixels per unit, as PNG bytes
// written to path whole or not at all. False with the reason.
bool ExportArenaFrame(int zoom, const std::string& path, std::string& why);
