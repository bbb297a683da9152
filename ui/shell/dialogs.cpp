/*
 * Builds the program's dialogs from XRC resource files in the data folder and gives each one its
 * behaviour. Before any resource is read, PrepareResources registers fixed ids for the named
 * controls and installs an art provider that hands the splash picture to the resources. The
 * Register functions then load the picture and the resource files, and record the paths so that
 * UnregisterDialogResources can unload them again. Each dialog class loads its resource through
 * ResourceDialog::Load in its constructor, keeps whether that worked, and ends through EndDialog.
 * ReportDialog alone is built in code instead of from a resource.
 */
#include "ui/shell/dialogs.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/tournament/roster.h"
#include "ui/datapath.h"
#include "ui/prompter.h"
#include "ui/shell/wildcards.h"

namespace {

// The window ids of the resources' dialogs and controls. A resource names its
// controls; registering these pairs before the first resource is read gives
// every named control its id. (Static texts that share a name across
// resources have no events, so one id serves them all.)
struct NamedId {
  const char* name;
  int id;
};
// GetXRCID takes the given id only for a name it has not seen yet. So these pairs must be
// registered before any resource load or XRCID lookup meets the same names; a name looked up
// earlier keeps whatever id it got then.
constexpr NamedId kNamedIds[] = {
    {"rsrcSplash", 1000},          {"static2", kIdSplashButton},
    {"rsrcSaveFile", 6002},        {"rsrcForceSaveFile", 6006},
    {"rsrcRevertQuery", 6004},     {"rsrcAbout", 106},
    {"rsrcTournament", 6008},      {"rsrcDlgRoster", 6016},
    {"rsrcTournamentParams", 100}, {"SaveQuery", 6003},
    {"button3", kIdSave},          {"button4", kIdCancel},
    {"button5", kIdDontSave},      {"button2", kIdCancel},
    {"RevertQuery", 6007},         {"statictext8", 107},
    {"statictext9", 108},          {"statictext10", 110},
    {"button10", kIdAboutOK},      {"radiobox2", kIdTournamentType},
    {"txtDescribe", 6010},         {"btnSelect", kIdSelectRobots},
    {"btnCancel", kIdCancel},      {"statictext6", 6013},
    {"statictext7", 6014},         {"listbox10", 6017},
    {"btnAdd", kIdRosterAdd},      {"btnRemove", kIdRosterRemove},
    {"btnSave", kIdRosterSave},    {"btnLoad", kIdRosterLoad},
    {"btnDone", kIdRosterDone},    {"statictext2", 101},
    {"statictext3", 102},          {"statictext4", 103},
    {"txtBattlesPerSolo", 104},    {"txtBattlesPerGroup", 105},
    {"txtGroupsPerRobot", 106},    {"txtBattlesPerWCSolo", 109},
    {"txtWCGroupBattles", 110},    {"btnOK", kIdOK},
};

// These are the resources RegisterDialogResources loads, in this order. rsrcSplash is not among
// them: its picture is registered through RegisterSplashBitmap.
const char* const kDialogResources[] = {"rsrcSaveFile",         "rsrcAbout",          "rsrcRevertQuery",
                                        "rsrcForceSaveFile",    "rsrcDlgRoster",      "rsrcTournament",
                                        "rsrcTournamentParams", "rsrcExportAnimation"};

// Owned here. RegisterSplashBitmap replaces it and UnregisterDialogResources deletes it; while it
// is null the art provider has no splash picture to give.
wxBitmap* gSplashBitmap = nullptr;
// Paths of the resource files that loaded, each kept once, so that every one of them can be
// unloaded later.
std::vector<wxString> gLoadedFiles;

// Hands the registered bitmap resources to the resources that name them.
class ResourceBitmaps : public wxArtProvider {
 protected:
  // Resources ask the art provider for their bitmaps by id. Only bitmap13 is answered, and only
  // once the picture has loaded; wxNullBitmap lets the next provider in the stack try.
  wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize&) override {
    if (id == "bitmap13" && gSplashBitmap != nullptr) return *gSplashBitmap;
    return wxNullBitmap;
  }
};

// The body runs once per process, whichever entry point calls first. UnregisterDialogResources
// does not reset the flag, so the ids and the single pushed provider stay for a later start.
void PrepareResources() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  wxXmlResource::Get()->InitAllHandlers();
  for (const NamedId& named : kNamedIds) wxXmlResource::GetXRCID(named.name, named.id);
  wxArtProvider::Push(new ResourceBitmaps);
}

// Converts with the file-name encoding in both directions, so paths pass unchanged between wx
// controls and the roster and data-path code.
std::string ToPath(const wxString& text) { return std::string(text.fn_str()); }
wxString FromPath(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }

bool IsEscape(const wxKeyEvent& event) { return event.GetKeyCode() == WXK_ESCAPE; }

}  // namespace

// The art provider reads gSplashBitmap when a resource asks for its bitmap. The picture therefore
// has to be registered before the splash dialog is loaded if it is to appear.
bool RegisterSplashBitmap() {
  PrepareResources();
  std::string path = DataPath("splash1.bmp");
  if (!wxFileName::FileExists(FromPath(path))) return false;
  wxLogNull quiet;  // a broken picture only means no splash
  wxBitmap bitmap;
  if (!bitmap.LoadFile(FromPath(path), wxBITMAP_TYPE_ANY) || !bitmap.IsOk()) return false;
  // A repeated call frees the previous picture before storing the new copy.
  delete gSplashBitmap;
  gSplashBitmap = new wxBitmap(bitmap);
  return true;
}

// An earlier copy of the same file is unloaded first, so a second call reloads the resource
// instead of adding it twice. The path is recorded only once.
bool RegisterDialogResource(const char* name) {
  PrepareResources();
  wxString path = FromPath(DataPath(std::string(name) + ".xrc"));
  if (!wxFileName::FileExists(path)) return false;
  wxLogNull quiet;
  wxXmlResource::Get()->Unload(path);
  // On failure the path is not recorded, even though an earlier copy has already been unloaded.
  if (!wxXmlResource::Get()->Load(path)) return false;
  if (std::find(gLoadedFiles.begin(), gLoadedFiles.end(), path) == gLoadedFiles.end())
    gLoadedFiles.push_back(path);
  return true;
}

// Results are ignored here. A resource that failed to load shows up later, when a dialog's Load
// returns false.
void RegisterDialogResources() {
  for (const char* name : kDialogResources) RegisterDialogResource(name);
}

// The ids and the art provider from PrepareResources stay in place, so a later start only needs to
// register the files again.
void UnregisterDialogResources() {
  for (const wxString& path : gLoadedFiles) wxXmlResource::Get()->Unload(path);
  gLoadedFiles.clear();
  delete gSplashBitmap;
  gSplashBitmap = nullptr;
}

// The text is converted to the current multibyte encoding first. For example " 42abc" gives 42,
// "-7" gives -7 and "abc" gives 0.
long LeadingNumber(const wxString& text) {
  std::string s(text.mb_str());
  // 0 when there are no digits; beyond the range of long, its limit.
  return std::strtol(s.c_str(), nullptr, 10);
}

// ---------------------------------------------------------------------------

bool ResourceDialog::Load(wxWindow* parent, const char* resource) {
  // Control names must already be tied to their ids when LoadDialog creates the controls.
  PrepareResources();
  wxLogNull quiet;
  // Fails when the resource is not loaded or the name is unknown. The log is silenced so that
  // failure reaches the caller only as the return value.
  if (!wxXmlResource::Get()->LoadDialog(this, parent, resource)) return false;
  // The resource gives the size of the area inside the frame.
  SetClientSize(GetSize());
  return true;
}

// Outside a modal loop the dialog stays open, and only the stored return code records the answer;
// GetReturnCode reads it back.
void ResourceDialog::EndDialog(int code) {
  if (IsModal())
    EndModal(code);
  else
    SetReturnCode(code);
}

bool ResourceDialog::SetControlText(const char* control, const wxString& text) {
  // wxDynamicCast gives null both when no control has that name and when the control is not a
  // static text, so both cases return false.
  wxStaticText* label = wxDynamicCast(FindWindow(XRCID(control)), wxStaticText);
  if (label == nullptr) return false;
  label->SetLabel(text);
  return true;
}

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(ButtonDialog, ResourceDialog)
  EVT_BUTTON(wxID_ANY, ButtonDialog::OnButton)
  EVT_CLOSE(ButtonDialog::OnClose)
  EVT_CHAR_HOOK(ButtonDialog::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

ButtonDialog::ButtonDialog(wxWindow* parent, const char* resource) {
  // A missing resource does not stop construction; callers check IsLoaded before showing the box.
  loaded_ = Load(parent, resource);
  // The safe answer (the resource's default button) has the focus when the
  // box opens, so that Enter or Space cannot throw work away.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    // GetDefaultItem is the button the resource marks as default; with none, the focus is left
    // where wxWidgets puts it. Skip lets the normal dialog initialisation run as well.
    if (wxWindow* safe = GetDefaultItem()) safe->SetFocus();
    event.Skip();
  });
}

void ButtonDialog::OnButton(wxCommandEvent& event) {
  int id = event.GetId();
  // Only ids 0 to 5999 end the box, so Save (5103) ends it with 5103. Larger ids, like the 6000s
  // the resources give their dialogs, go on unhandled.
  if (id >= 0 && id <= 5999)
    EndDialog(id);
  else
    event.Skip();
}

// The close box ends with Cancel even when the resource has no Cancel button.
void ButtonDialog::OnClose(wxCloseEvent&) { EndDialog(kIdCancel); }

void ButtonDialog::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    // Enter answers with the button that has the focus, else with the
    // default (safe) button.
    wxWindow* focus = FindFocus();
    // The focus counts only when it is a button placed directly on this dialog. A focused text
    // field, or a button inside a nested panel, falls back to the default item.
    wxWindow* button =
        focus != nullptr && focus->GetParent() == this && wxDynamicCast(focus, wxButton) != nullptr
            ? focus
            : GetDefaultItem();
    // With no such button, or one whose id is outside 0 to 5999, Enter takes its normal path.
    if (button != nullptr && button->GetId() >= 0 && button->GetId() <= 5999) {
      EndDialog(button->GetId());
      return;
    }
    event.Skip();
    return;
  }
  if (!IsEscape(event)) {
    event.Skip();
    return;
  }
  // Escape is never skipped, so in a box without a Cancel control it does nothing at all.
  if (FindWindow(kIdCancel) != nullptr) EndDialog(kIdCancel);
}

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(SplashDialog, ResourceDialog)
  EVT_CHAR_HOOK(SplashDialog::OnKey)
  EVT_LEFT_UP(SplashDialog::OnMouseUp)
  EVT_MIDDLE_UP(SplashDialog::OnMouseUp)
  EVT_RIGHT_UP(SplashDialog::OnMouseUp)
  EVT_BUTTON(kIdSplashButton, SplashDialog::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

SplashDialog::SplashDialog(wxWindow* parent) {
  // On failure the constructor leaves the dialog empty; callers check IsLoaded.
  loaded_ = Load(parent, "rsrcSplash");
  if (!loaded_) return;
  // The picture covers the whole splash, so its button sees the mouse first.
  if (wxWindow* picture = FindWindow(kIdSplashButton)) {
    // Mouse events do not travel from a child window to its parent. A left click on the picture
    // arrives as a button event, but middle and right releases need these bindings.
    picture->Bind(wxEVT_MIDDLE_UP, &SplashDialog::OnMouseUp, this);
    picture->Bind(wxEVT_RIGHT_UP, &SplashDialog::OnMouseUp, this);
  }
}

void SplashDialog::Dismiss() {
  // Destroy on a top-level window is deferred, so more keys and clicks can still arrive
  // afterwards. The flag makes dismissal happen only once.
  if (dismissed_) return;
  dismissed_ = true;
  Destroy();
}

void SplashDialog::OnKey(wxKeyEvent&) { Dismiss(); }

void SplashDialog::OnMouseUp(wxMouseEvent& event) {
  // Skipped so that the window that got the release still handles it normally.
  event.Skip();
  Dismiss();
}

void SplashDialog::OnButton(wxCommandEvent&) { Dismiss(); }

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(TournamentDialog, ResourceDialog)
  EVT_RADIOBOX(kIdTournamentType, TournamentDialog::OnType)
  EVT_BUTTON(kIdSelectRobots, TournamentDialog::OnSelect)
  EVT_BUTTON(kIdCancel, TournamentDialog::OnCancel)
  EVT_CLOSE(TournamentDialog::OnClose)
  EVT_CHAR_HOOK(TournamentDialog::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

TournamentDialog::TournamentDialog(wxWindow* parent) {
  loaded_ = Load(parent, "rsrcTournament");
  // The resource's first description is one long line; the program's own
  // text, broken into lines, fits the dialog as the other types' do.
  if (loaded_)
    XRCCTRL(*this, "txtDescribe", wxStaticText)
        ->SetLabel(Description(XRCCTRL(*this, "radiobox2", wxRadioBox)->GetSelection()));
}

// Indices 0 to 5 follow the radio box order. Anything else, including wxNOT_FOUND (-1) when
// nothing is selected, gives an empty text.
const char* TournamentDialog::Description(int type) {
  static const char* const kDescriptions[] = {
      "Round-robin duels between pairs of robots,\nthen a series of combats among groups of 6\nrobots, "
      "followed "
      "by combat between the top\n6 robots for first place.",
      "Round-robin duels between pairs of robots,\nthen a series of combats among groups of\n6 robots",
      "Combat between teams of two robots",
      "Test the first robot on the roster against\nall other robots",
      "Duels between pairs of robots",
      "Combat between groups of 6 robots",
  };
  if (type < 0 || type > 5) return "";
  return kDescriptions[type];
}

void TournamentDialog::OnType(wxCommandEvent&) {
  int choice = XRCCTRL(*this, "radiobox2", wxRadioBox)->GetSelection();
  XRCCTRL(*this, "txtDescribe", wxStaticText)->SetLabel(Description(choice));
  XRCCTRL(*this, "btnSelect", wxButton)->Enable();
}

void TournamentDialog::OnSelect(wxCommandEvent&) {
  // The choice is copied into the public field before the dialog ends, so the caller can read it
  // after the dialog returns.
  type = XRCCTRL(*this, "radiobox2", wxRadioBox)->GetSelection();
  EndDialog(kIdSelectRobots);
}

void TournamentDialog::OnCancel(wxCommandEvent&) { EndDialog(kIdCancel); }

void TournamentDialog::OnClose(wxCloseEvent&) { EndDialog(kIdCancel); }

void TournamentDialog::OnCharHook(wxKeyEvent& event) {
  if (IsEscape(event))
    EndDialog(kIdCancel);
  else
    event.Skip();
}

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(RosterDialog, ResourceDialog)
  EVT_BUTTON(kIdRosterAdd, RosterDialog::OnAdd)
  EVT_BUTTON(kIdRosterRemove, RosterDialog::OnRemove)
  EVT_BUTTON(kIdRosterSave, RosterDialog::OnSaveList)
  EVT_BUTTON(kIdRosterLoad, RosterDialog::OnLoadList)
  EVT_BUTTON(kIdRosterDone, RosterDialog::OnDone)
  EVT_CLOSE(RosterDialog::OnClose)
  EVT_CHAR_HOOK(RosterDialog::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

RosterDialog::RosterDialog(wxWindow* parent) { loaded_ = Load(parent, "rsrcDlgRoster"); }

std::vector<std::string> RosterDialog::GetRobots() const {
  std::vector<std::string> robots;
  wxListBox* list = XRCCTRL(*this, "listbox10", wxListBox);
  for (unsigned i = 0; i < list->GetCount(); ++i) robots.push_back(ToPath(list->GetString(i)));
  return robots;
}

void RosterDialog::OnAdd(wxCommandEvent&) {
  wxString path = CurrentPrompter().File(this, "Select a robot to add:", kRobotWildcard,
                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // An empty path adds nothing. Nothing checks for duplicates, so the same file can be listed
  // twice.
  if (!path.empty()) XRCCTRL(*this, "listbox10", wxListBox)->Append(path);
}

void RosterDialog::OnRemove(wxCommandEvent&) {
  wxListBox* list = XRCCTRL(*this, "listbox10", wxListBox);
  wxArrayInt selected;
  list->GetSelections(selected);
  // Sorted ascending so that the reverse walk deletes the highest index first: selections {4, 1}
  // become {1, 4}, and entry 4 is deleted before entry 1.
  std::sort(selected.begin(), selected.end());
  // From the last down, so that the indices still to go stay valid.
  for (size_t i = selected.size(); i-- > 0;) list->Delete(selected[i]);
}

void RosterDialog::OnSaveList(wxCommandEvent&) {
  wxString path =
      CurrentPrompter().File(this, "Save list as:", kRosterWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (path.empty()) return;
  WriteRoster(ToPath(path).c_str(), GetRobots());
}

void RosterDialog::OnLoadList(wxCommandEvent&) {
  wxString path =
      CurrentPrompter().File(this, "Select list to load:", kRosterWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (path.empty()) return;
  std::vector<std::string> entries;
  // The list is filled only after the whole roster has been read, so a failed read leaves the list
  // as it was.
  if (!ReadRoster(ToPath(path).c_str(), entries)) return;  // an unreadable list is ignored
  wxListBox* list = XRCCTRL(*this, "listbox10", wxListBox);
  // Loaded entries are appended after the existing ones instead of replacing them.
  for (const std::string& entry : entries) list->Append(FromPath(entry));
}

void RosterDialog::OnDone(wxCommandEvent&) {
  // count is set only here, so a dialog that ended any other way leaves it at 0.
  count = static_cast<int>(XRCCTRL(*this, "listbox10", wxListBox)->GetCount());
  EndDialog(kIdOK);
}

// Neither skipping the event nor destroying the window keeps the dialog open.
void RosterDialog::OnClose(wxCloseEvent&) {}

void RosterDialog::OnCharHook(wxKeyEvent& event) {
  // Escape is swallowed; every other key goes on.
  if (!IsEscape(event)) event.Skip();
}

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(TournamentParamsDialog, ResourceDialog)
  EVT_BUTTON(wxID_ANY, TournamentParamsDialog::OnButton)
  EVT_CLOSE(TournamentParamsDialog::OnClose)
  EVT_CHAR_HOOK(TournamentParamsDialog::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

TournamentParamsDialog::TournamentParamsDialog(wxWindow* parent, int) {
  loaded_ = Load(parent, "rsrcTournamentParams");
}

long TournamentParamsDialog::Field(const char* name) const {
  wxTextCtrl* field = wxDynamicCast(FindWindow(XRCID(name)), wxTextCtrl);
  // A missing field reads as 0, and so does text without a leading number; "12 battles" reads as
  // 12.
  return field != nullptr ? LeadingNumber(field->GetValue()) : 0;
}

long TournamentParamsDialog::GetSoloPerRound() const { return Field("txtBattlesPerSolo"); }
long TournamentParamsDialog::GetGroupPerRound() const { return Field("txtBattlesPerGroup"); }
long TournamentParamsDialog::GetGroupPerRobot() const { return Field("txtGroupsPerRobot"); }
long TournamentParamsDialog::GetWCSoloPerRound() const { return Field("txtBattlesPerWCSolo"); }
long TournamentParamsDialog::GetWCGroup() const { return Field("txtWCGroupBattles"); }

void TournamentParamsDialog::OnButton(wxCommandEvent& event) {
  // Other buttons go on unhandled, so they do not end the dialog.
  if (event.GetId() == kIdOK || event.GetId() == kIdCancel)
    EndDialog(event.GetId());
  else
    event.Skip();
}

void TournamentParamsDialog::OnClose(wxCloseEvent&) { EndDialog(kIdCancel); }

void TournamentParamsDialog::OnCharHook(wxKeyEvent& event) {
  if (IsEscape(event))
    EndDialog(kIdCancel);
  else
    event.Skip();
}

// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(AnimationDialog, ResourceDialog)
  EVT_BUTTON(wxID_ANY, AnimationDialog::OnButton)
  EVT_CLOSE(AnimationDialog::OnClose)
  EVT_CHAR_HOOK(AnimationDialog::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

AnimationDialog::AnimationDialog(wxWindow* parent, unsigned long length, int zoom) {
  loaded_ = Load(parent, "rsrcExportAnimation");
  if (!loaded_) return;
  // SetControlText and SetField do nothing when the resource lacks the named control.
  SetControlText("txtAnimationLength", wxString::Format("The battle has %lu chronons.", length));
  SetField("txtAnimationTo", wxString::Format("%lu", length));
  SetField("txtAnimationZoom", wxString::Format("%d", zoom));
  // Fit runs after the texts change, so the dialog grows to hold the longer label.
  Fit();
}

wxTextCtrl* AnimationDialog::Control(const char* name) const {
  return wxDynamicCast(FindWindow(XRCID(name)), wxTextCtrl);
}

void AnimationDialog::SetField(const char* name, const wxString& value) {
  if (wxTextCtrl* field = Control(name)) field->SetValue(value);
}

// After trimming, the digit loop rejects anything but 0 to 9, such as a sign, and the 32-bit cap
// keeps the number within unsigned long. " 250 " reads as 250, while "+3" and "4294967296" fail.
bool AnimationDialog::Read(const char* name, unsigned long* value) const {
  wxTextCtrl* field = Control(name);
  if (field == nullptr) return false;
  wxString text = field->GetValue();
  text.Trim(true).Trim(false);
  unsigned long long number = 0;
  if (text.empty() || !text.ToULongLong(&number) || number > 0xFFFFFFFFull) return false;
  for (wxUniChar c : text)
    if (c < '0' || c > '9') return false;
  *value = static_cast<unsigned long>(number);
  return true;
}

void AnimationDialog::OnButton(wxCommandEvent& event) {
  if (event.GetId() == kIdOK || event.GetId() == kIdCancel)
    EndDialog(event.GetId());
  else
    event.Skip();
}

void AnimationDialog::OnClose(wxCloseEvent&) { EndDialog(kIdCancel); }

void AnimationDialog::OnCharHook(wxKeyEvent& event) {
  if (IsEscape(event))
    EndDialog(kIdCancel);
  else
    event.Skip();
}

// ---------------------------------------------------------------------------

ReportDialog::ReportDialog(wxWindow* parent, const wxString& report)
    : wxDialog(parent, wxID_ANY, "Tournament Report", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "TournamentReport") {
  // The given size is only the starting size. The sizer below fits the dialog around it, and the
  // resize border lets the player enlarge it.
  text_ = new wxTextCtrl(this, wxID_ANY, report, wxDefaultPosition, wxSize(560, 380),
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
  text_->SetFont(wxFont(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  wxButton* ok = new wxButton(this, kIdOK, "OK");
  ok->SetDefault();
  // Ends the same way ResourceDialog::EndDialog does, since this dialog does not derive from
  // ResourceDialog.
  ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (IsModal())
      EndModal(kIdOK);
    else
      SetReturnCode(kIdOK);
  });
  // Escape acts as the OK button, so it ends the dialog with kIdOK through the same handler.
  SetEscapeId(kIdOK);
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
  column->Add(text_, 1, wxEXPAND | wxALL, 8);
  column->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  // The text takes the growing space with an 8-pixel margin, and OK stays at the bottom right.
  SetSizerAndFit(column);
  CentreOnParent();
}

// Reads the control back, so it returns the report as the dialog shows it.
wxString ReportDialog::GetReportText() const { return text_->GetValue(); }
