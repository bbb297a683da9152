// The program's own dialogs. Each is a named dialog resource (an XRC file in
// the data folder) registered at start-up and instantiated by name; code
// reaches a control by its name. The classes give the resources their
// behaviour.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxBitmap;
class wxTextCtrl;

// Registers the bitmap resource "bitmap13" (the splash picture splash1.bmp);
// false when the picture cannot be read.
bool RegisterSplashBitmap();
// Registers one dialog resource (<name>.xrc from the data folder); false when
// it cannot be read.
bool RegisterDialogResource(const char* name);
// The seven resources after the splash, in start-up order.
void RegisterDialogResources();
// Forgets every registered resource (tests start the game more than once).
void UnregisterDialogResources();

// The end codes and control ids the dialogs share.
enum {
  kIdOK = 5100,
  kIdCancel = 5101,
  kIdSave = 5103,  // also Revert in the revert query
  kIdDontSave = 5104,
  kIdAboutOK = 109,
  kIdSelectRobots = 111,
  kIdSplashButton = 1001,
  kIdTournamentType = 6009,
  kIdRosterAdd = 118,
  kIdRosterRemove = 119,
  kIdRosterDone = 120,
  kIdRosterSave = 121,
  kIdRosterLoad = 122,
};

// A dialog made from a resource. It ends through EndDialog, which also works
// while the dialog is not shown modally (a test answering it directly).
class ResourceDialog : public wxDialog {
 public:
  // Loads the resource into this (empty) dialog; false if it is not registered.
  bool Load(wxWindow* parent, const char* resource);
  void EndDialog(int code);
  // Sets the label of the static text named `control`; false if there is none.
  bool SetControlText(const char* control, const wxString& text);
};

// A question box whose answer is the id of the pressed button (ids 0 to 5999).
// The close box counts as Cancel (5101), also in boxes without a Cancel
// button; Escape counts as Cancel only where there is one. Enter answers with
// the focused button, else with the resource's default button: the safe
// answer (Save in the save questions, Cancel in the revert question), which
// also has the focus when the box opens.
class ButtonDialog : public ResourceDialog {
 public:
  ButtonDialog(wxWindow* parent, const char* resource);
  bool IsLoaded() const { return loaded_; }

 private:
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool loaded_;
  wxDECLARE_EVENT_TABLE();
};

// The splash: shown without being modal; the first key press, mouse button
// release or click destroys it.
class SplashDialog : public ResourceDialog {
 public:
  explicit SplashDialog(wxWindow* parent);
  bool IsLoaded() const { return loaded_; }

 private:
  void Dismiss();
  void OnKey(wxKeyEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnButton(wxCommandEvent& event);
  bool loaded_;
  bool dismissed_ = false;
  wxDECLARE_EVENT_TABLE();
};

// The tournament type: 0 Complete, 1 Basic, 2 Team, 3 Testing, 4 Round Robin,
// 5 Group. Ends with Select Robots (111) or Cancel (5101).
class TournamentDialog : public ResourceDialog {
 public:
  explicit TournamentDialog(wxWindow* parent);
  bool IsLoaded() const { return loaded_; }
  int type = 0;

  // The description shown for a type.
  static const char* Description(int type);

 private:
  void OnType(wxCommandEvent& event);
  void OnSelect(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool loaded_;
  wxDECLARE_EVENT_TABLE();
};

// The list of robot files of a tournament, kept in roster files (.ros). Ends
// only with Done (5100): its close box and Escape do nothing.
class RosterDialog : public ResourceDialog {
 public:
  explicit RosterDialog(wxWindow* parent);
  bool IsLoaded() const { return loaded_; }
  // The number of list entries when Done was pressed.
  int count = 0;
  // Copies of the list entries, in list order.
  std::vector<std::string> GetRobots() const;

 private:
  void OnAdd(wxCommandEvent& event);
  void OnRemove(wxCommandEvent& event);
  void OnSaveList(wxCommandEvent& event);
  void OnLoadList(wxCommandEvent& event);
  void OnDone(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool loaded_;
  wxDECLARE_EVENT_TABLE();
};

// The tournament's numbers. Ends with OK (5100) or Cancel (5101); the close
// box and Escape count as Cancel.
class TournamentParamsDialog : public ResourceDialog {
 public:
  TournamentParamsDialog(wxWindow* parent, int type);
  bool IsLoaded() const { return loaded_; }
  long GetSoloPerRound() const;
  long GetGroupPerRound() const;
  long GetGroupPerRobot() const;
  long GetWCSoloPerRound() const;
  long GetWCGroup() const;

 private:
  long Field(const char* name) const;
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool loaded_;
  wxDECLARE_EVENT_TABLE();
};

// The choices of an animation: the first and last chronon, one frame every
// so many chronons, the zoom; for a battle of `length` chronons, from 0 to
// its end at `zoom` at first. Ends with Export (5100) or Cancel (5101); the
// close box and Escape count as Cancel.
class AnimationDialog : public ResourceDialog {
 public:
  AnimationDialog(wxWindow* parent, unsigned long length, int zoom);
  bool IsLoaded() const { return loaded_; }
  // A field's whole number (0 to 4294967295); false when it holds anything
  // else. Fields: txtAnimationFrom, txtAnimationTo, txtAnimationEvery,
  // txtAnimationZoom.
  bool Read(const char* name, unsigned long* value) const;
  void SetField(const char* name, const wxString& value);

 private:
  wxTextCtrl* Control(const char* name) const;
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool loaded_;
  wxDECLARE_EVENT_TABLE();
};

// The ranked report of a tournament that has ended, shown in the game: the
// report's text, read-only in a fixed-width font, and OK (5100). Named
// "TournamentReport".
class ReportDialog : public wxDialog {
 public:
  ReportDialog(wxWindow* parent, const wxString& report);
  wxString GetReportText() const;

 private:
  wxTextCtrl* text_ = nullptr;
};

// The leading decimal number of a text (blanks, an optional sign, digits);
// 0 when there is none. A number beyond the range of long is cut to its limit.
long LeadingNumber(const wxString& text);
