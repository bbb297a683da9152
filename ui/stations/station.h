// The interface of the stations (the switchable work areas of the main
// window). Each divides the client area into a work area on the left and a
// column kColumnWidth (200) pixels wide at the right edge.
//
// A station lives in its own file under ui/stations/ and includes only the
// core, ui/session.h (and the prompter and data path beside it), ui/widgets/
// and this interface, never ui/shell/: the shell knows every station, a
// station knows none of the shell. The shell makes it current through
// SwitchStation and reaches it through these calls; see the command table in
// ui/shell/commands.cpp for how a new station is added.
#pragma once

class wxDC;

class cStation {
 public:
  virtual ~cStation() = default;
  virtual bool Create() = 0;          // once, at start-up
  virtual void Destroy() = 0;         // once, by Exit
  virtual bool Init() = 0;            // becoming current; false refuses the switch
  virtual bool Deinit() = 0;          // before another station becomes current, and by Exit
  virtual void Redraw(wxDC& dc) = 0;  // whenever the main window is painted
  virtual void Resize() = 0;          // whenever the main window changes size
  virtual void Update() = 0;          // by Save: put pending edits into the robot
  // Whether the station holds edits that Update would put into the robot
  // (typed text, painted pixels). Save is enabled by them, and quitting hands
  // them to the robot before it asks about unsaved robots.
  virtual bool HasPendingEdits() const { return false; }
};
