// The few things the core asks of a view: what picture a robot slot shows,
// the explosion of a robot that died, a repaint, the window title and a pause
// for the debugger. The GUI installs an ArenaView; without one (the
// command-line tool, the tests) every call does nothing.
#pragma once

#include "core/word.h"

class ArenaView {
 public:
  virtual ~ArenaView() = default;
  // Slot `robot` shows these 3072 icon bytes (32 rows of 32 RGB pixels), or
  // its default picture for null. The view copies the bytes.
  virtual void SetIcon(Word robot, const unsigned char* pixels) { (void)robot, (void)pixels; }
  // Robot `robot` has just died; pixels is its death picture or null.
  virtual void ExplodeRobot(Word robot, const unsigned char* pixels) { (void)robot, (void)pixels; }
  // The arena's robots have changed; repaint everything.
  virtual void RedrawArena() {}
  // The window title becomes "Gantrex II: " followed by text.
  virtual void SetTitle(const char* text) { (void)text; }
  // A robot under the debugger asks to stop the battle.
  virtual void PauseBattle() {}
};

namespace view {

namespace detail {
inline ArenaView& SilentView() {
  static ArenaView silent;
  return silent;
}
inline ArenaView*& Installed() {
  static ArenaView* installed = nullptr;
  return installed;
}
}  // namespace detail

// Installs a view (nullptr: the silent default) and returns the previous one.
// The caller keeps ownership.
inline ArenaView* SetArenaView(ArenaView* v) {
  ArenaView* previous = detail::Installed();
  detail::Installed() = v;
  return previous;
}
inline ArenaView& Current() {
  ArenaView* v = detail::Installed();
  return v != nullptr ? *v : detail::SilentView();
}

inline void SetIcon(Word robot, const unsigned char* pixels) { Current().SetIcon(robot, pixels); }
inline void ExplodeRobot(Word robot, const unsigned char* pixels) { Current().ExplodeRobot(robot, pixels); }
inline void RedrawArena() { Current().RedrawArena(); }
inline void SetTitle(const char* text) { Current().SetTitle(text); }
inline void PauseBattle() { Current().PauseBattle(); }

}  // namespace view
