/*
 * Runs the debugger station: when the arena names a debuggee, Init creates a DebugSession and
 * shows a DebuggerWindow with the source, buttons and state lists. Each button and its accelerator
 * key send one id, which Do maps to a session action; after each action ShowStop refreshes the
 * window and the arena. Breakpoints are kept as 1-based source lines, not addresses. They are
 * turned into addresses through the window's source map, so they outlive a session and are set
 * again at the next Init. Deinit ends the session and destroys the window. Forget handles a window
 * destroyed from outside, so the station never keeps a dangling pointer.
 */
#include "ui/stations/debugger.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/debug/profile.h"
#include "core/debug/symbols.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/language/sourcemap.h"
#include "core/view.h"
#include "ui/session.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/sourceview.h"

cDebugger Debugger;

namespace {

// The window's command ids; the keys and the buttons send them.
enum {
  // Offset from wxID_HIGHEST to keep clear of the toolkit's own ids; each later id is one more.
  kIdContinue = wxID_HIGHEST + 600,
  kIdNextChronon,
  kIdStep,
  kIdBackContinue,
  kIdBackChronon,
  kIdBack,
};

// One row gives a button, its tooltip, the action it runs and the key that sends the same id.
struct ButtonRow {
  int id;
  const char* label;
  const char* tip;
  cDebugger::Action action;
  int flags;  // wxACCEL_NORMAL or wxACCEL_SHIFT
  int key;
};

// The buttons appear in this order, left to right; each back action uses the same key as its
// forward action with Shift.
const ButtonRow kButtons[] = {
    {kIdBackContinue, "<< Back", "Back to the previous breakpoint or debug stop (Shift+F5)",
     cDebugger::kBackContinue, wxACCEL_SHIFT, WXK_F5},
    {kIdBackChronon, "< Chronon", "Back one chronon: the robot's first word of its previous turn (Shift+F10)",
     cDebugger::kBackChronon, wxACCEL_SHIFT, WXK_F10},
    {kIdBack, "< Step", "Back one instruction (Shift+F11)", cDebugger::kBack, wxACCEL_SHIFT, WXK_F11},
    {kIdStep, "Step >", "Execute one instruction of the robot (F11)", cDebugger::kStep, wxACCEL_NORMAL,
     WXK_F11},
    {kIdNextChronon, "Chronon >", "On to the robot's first word in the next chronon (F10)",
     cDebugger::kNextChronon, wxACCEL_NORMAL, WXK_F10},
    {kIdContinue, "Continue >>", "Run to a breakpoint, a debug word, the robot's death or the end (F5)",
     cDebugger::kContinue, wxACCEL_NORMAL, WXK_F5},
};

// The interrupts in the order of their numbers.
const char* const kInterruptNames[CPU::kInterruptCount] = {"collision", "wall",   "damage", "shield", "top",
                                                           "bottom",    "left",   "right",  "radar",  "range",
                                                           "teammates", "robots", "signal", "chronon"};

// Formats in decimal through long long, so any Word or stack value fits.
wxString Number(long long value) { return wxString::Format("%lld", value); }

// The register keywords (value form), in the keyword table's order.
const std::vector<std::pair<std::string, Word>>& RegisterNames() {
  // Built once and then reused. Names that are empty or end in an apostrophe are left out, so each
  // register appears once.
  static std::vector<std::pair<std::string, Word>> names;
  if (names.empty()) {
    for (const SYMBOL& row : Symbols) {
      if (row.name == nullptr || !bytecode::IsRegister(row.value)) continue;
      const std::string name = row.name;
      if (name.empty() || name.back() == '\'') continue;
      names.emplace_back(name, row.value);
    }
  }
  return names;
}

wxListCtrl* MakeList(wxWindow* parent, const char* first, const char* second, int firstWidth) {
  auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(260, 120),
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES);
  list->AppendColumn(first, wxLIST_FORMAT_LEFT, firstWidth);
  // The two columns always total 300 pixels: a first width of 60 leaves 240 for the second.
  list->AppendColumn(second, wxLIST_FORMAT_LEFT, 300 - firstWidth);
  return list;
}

// Fills a two-column list, keeping the rows it already has.
void Fill(wxListCtrl* list, const std::vector<std::pair<wxString, wxString>>& rows) {
  // Freeze and Thaw group the edits into one repaint. Surplus rows go from the end, missing ones
  // are inserted, and only cells whose text differs are rewritten.
  list->Freeze();
  while (list->GetItemCount() > static_cast<int>(rows.size())) list->DeleteItem(list->GetItemCount() - 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const long row = static_cast<long>(i);
    if (row >= list->GetItemCount()) list->InsertItem(row, rows[i].first);
    if (list->GetItemText(row, 0) != rows[i].first) list->SetItem(row, 0, rows[i].first);
    if (list->GetItemText(row, 1) != rows[i].second) list->SetItem(row, 1, rows[i].second);
  }
  list->Thaw();
}

}  // namespace

// The debugger's window: buttons and the stop on top, the source on the
// left, the robot's state on the right.
// The window's size where the screen has room beside the main window; it
// is narrowed down to the least width before it covers the main window.
const wxSize kWindowSize(900, 640);
constexpr int kMinWindowWidth = 520;

// Holds no session of its own: every action goes through the owning cDebugger, and its destructor
// reports to that owner.
class DebuggerWindow : public wxFrame {
 public:
  explicit DebuggerWindow(cDebugger& owner)
      : wxFrame(MainFrame, wxID_ANY, "Debugger", wxDefaultPosition, kWindowSize,
                wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
        debugger(owner) {
    auto* panel = new wxPanel(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    std::vector<wxAcceleratorEntry> keys;
    for (const ButtonRow& row : kButtons) {
      auto* button = new wxButton(panel, row.id, row.label);
      button->SetToolTip(row.tip);
      buttons->Add(button, 0, wxRIGHT, 4);
      keys.emplace_back(row.flags, row.key, row.id);
      const cDebugger::Action action = row.action;
      Bind(
          wxEVT_BUTTON, [this, action](wxCommandEvent&) { debugger.Do(action); }, row.id);
      Bind(
          wxEVT_MENU, [this, action](wxCommandEvent&) { debugger.Do(action); }, row.id);
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    top->Add(buttons, 0, wxALL, 6);
    stopText = new wxStaticText(panel, wxID_ANY, "");
    top->Add(stopText, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    source = new SourceView(panel, wxID_ANY, nullptr);
    source->SetReadOnly(true);
    source->Bind(wxEVT_STC_MARGINCLICK, [this](wxStyledTextEvent& event) {
      // Margin positions give 0-based control lines; adding one makes them the 1-based lines that
      // breakpointLines holds. A line with no code rings the bell.
      const long line = source->LineFromPosition(event.GetPosition()) + 1;
      if (!debugger.ToggleBreakpoint(line)) wxBell();
    });
    middle->Add(source, 3, wxEXPAND | wxRIGHT, 6);
    auto* state = new wxBoxSizer(wxVERTICAL);
    // Returns the list so each pointer can be stored while its title and list go into the column;
    // the proportions 2, 3, 3 and 2 share the height.
    auto add = [&](const char* title, wxListCtrl* list, int proportion) {
      state->Add(new wxStaticText(panel, wxID_ANY, title), 0, wxTOP, 2);
      state->Add(list, proportion, wxEXPAND);
      return list;
    };
    stack = add("Stack (top first)", MakeList(panel, "Depth", "Value", 60), 2);
    registers = add("Registers", MakeList(panel, "Register", "Value", 110), 3);
    interrupts = add("Interrupts", MakeList(panel, "Interrupt", "Handler, pending", 110), 3);
    symbols = add("Defines and labels", MakeList(panel, "Name", "Value", 110), 2);
    middle->Add(state, 2, wxEXPAND);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    panel->SetSizer(top);

    // Closing the window ends the session; the battle goes on without it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { debugger.EndSession(); });
  }
  // Also when the main window goes first and takes this one with it.
  ~DebuggerWindow() override { debugger.Forget(this); }

  // The debuggee's source, its map and its symbols, once per session.
  void ShowRobot(Robot& robot) {
    // Read-only is lifted only while the new source is put in.
    source->SetReadOnly(false);
    source->SetSource(robot.GetSource());
    source->SetReadOnly(true);
    source->ShowHeat({});
    mapped = false;
    const SourceMap* m = robot.GetSourceMap();
    // The map is used only if it matches the current bytecode. Without a match no line is marked
    // and AddressOfLine gives -1, so no breakpoint can be set.
    if (m != nullptr && m->Matches(robot.GetBytecode(), static_cast<UWord>(robot.GetCodeLength()))) {
      map = *m;
      mapped = true;
    }
    symbolTable = RobotSymbols();
    // The table is reset first so the symbols of an earlier robot do not remain.
    CollectRobotSymbols(robot.GetSource(), &symbolTable);
    SetTitle(wxString("Debugger: ") + (robot.GetRobotName() != nullptr ? robot.GetRobotName() : ""));
  }

  void ShowStop(DebugSession& session) {
    const DebugStop& stop = session.GetStop();
    const SourceLocation* at = mapped ? map.At(stop.address) : nullptr;
    source->MarkerDeleteAll(SourceView::kCurrentWordMarker);
    source->MarkerDeleteAll(SourceView::kCurrentLineMarker);
    wxString where = wxString::Format("Chronon %lu, address %ld", static_cast<unsigned long>(stop.chronon),
                                      static_cast<long>(stop.address));
    if (at != nullptr) {
      // Source lines are 1-based, while markers and scrolling are 0-based.
      const int line = static_cast<int>(at->line) - 1;
      source->MarkerAdd(line, SourceView::kCurrentWordMarker);
      source->MarkerAdd(line, SourceView::kCurrentLineMarker);
      const long from = source->SourceToControl(static_cast<long>(at->position));
      const long to = source->SourceToControl(static_cast<long>(at->position + at->token.size()));
      source->SetSelection(from, to);
      source->EnsureVisibleEnforcePolicy(line);
      source->ScrollToLine(std::max(0, line - 5));
      where += wxString::Format(", line %ld column %ld", static_cast<long>(at->line),
                                static_cast<long>(at->column));
    }
    // Indexed by the StopReason value, so this order must follow that enumeration's order.
    static const char* const kWhy[] = {"start", "step", "breakpoint", "debug", "death", "end"};
    where += wxString(": ") + kWhy[static_cast<int>(stop.reason)];
    if (stop.reason == StopReason::kStart) where += " (before the robot's first word)";
    if (stop.reason == StopReason::kDeath) where += " (the robot died; its last word is marked)";
    if (stop.reason == StopReason::kEnd) where += " (the battle is over: Stop Battle scores it)";
    stopText->SetLabel(where);
    // The heat margin: what the robot executed per line up to this stop.
    source->ShowHeat(mapped ? CountsByLine(map, session.ExecutedCounts()) : std::vector<LineCount>());
    for (const ButtonRow& row : kButtons) {
      const bool forward = row.action == cDebugger::kContinue || row.action == cDebugger::kNextChronon ||
                           row.action == cDebugger::kStep;
      // Once the battle has ended only the back buttons stay enabled.
      if (wxWindow* button = FindWindow(row.id)) button->Enable(!forward || !session.BattleEnded());
    }

    const CPU& cpu = session.Debuggee();
    std::vector<std::pair<wxString, wxString>> rows;
    // Word is signed, so an empty stack gives k = -1 and no rows. With 3 entries, k = 2 becomes
    // depth 0, the top.
    for (Word k = cpu.GetStackCount() - 1; k >= 0; --k)
      rows.emplace_back(Number(cpu.GetStackCount() - 1 - k), Number(cpu.GetStack()[k]));
    Fill(stack, rows);

    rows.clear();
    for (const auto& reg : RegisterNames()) {
      Word value = 0;
      // Only registers the session can read get a row.
      if (session.ReadRegister(reg.second, &value)) rows.emplace_back(reg.first, Number(value));
    }
    Fill(registers, rows);

    rows.clear();
    rows.emplace_back("(all)", cpu.GetInterruptsEnabled() ? "enabled" : "disabled");
    for (int n = 0; n < CPU::kInterruptCount; ++n) {
      const Word handler = cpu.GetInterruptHandler(n);
      // A negative handler is shown as no handler.
      wxString value = handler < 0 ? wxString("no handler") : wxString::Format("handler %ld", long{handler});
      if (cpu.GetInterruptPending(n)) value += ", pending";
      value += wxString::Format(", parameter %ld", static_cast<long>(cpu.GetInterruptParam(n)));
      rows.emplace_back(kInterruptNames[n], value);
    }
    Fill(interrupts, rows);

    rows.clear();
    for (const RobotSymbol& d : symbolTable.defines) {
      Word value = d.value;
      // Defines that stand for a register show the register's current value; one the session
      // cannot read is left out.
      if (d.registerValue && !session.ReadRegister(d.value, &value)) continue;
      rows.emplace_back(wxString(d.name), Number(value));
    }
    for (const RobotSymbol& l : symbolTable.labels)
      rows.emplace_back(wxString(l.name) + ":", Number(l.value));
    Fill(symbols, rows);
  }

  void ShowBreakpoints(const std::set<long>& lines) {
    source->MarkerDeleteAll(SourceView::kBreakpointMarker);
    // The lines are 1-based here too, so each is lowered by one for its marker.
    for (long line : lines) source->MarkerAdd(static_cast<int>(line - 1), SourceView::kBreakpointMarker);
  }

  // Null without a matching map, which AddressOfLine turns into -1.
  const SourceMap* Map() const { return mapped ? &map : nullptr; }

  SourceView* source = nullptr;
  wxStaticText* stopText = nullptr;
  wxListCtrl* stack = nullptr;
  wxListCtrl* registers = nullptr;
  wxListCtrl* interrupts = nullptr;
  wxListCtrl* symbols = nullptr;

 private:
  cDebugger& debugger;
  SourceMap map;
  bool mapped = false;
  RobotSymbols symbolTable;
};

cDebugger::cDebugger() = default;
cDebugger::~cDebugger() = default;

void cDebugger::Destroy() { Deinit(); }

bool cDebugger::Init() {
  const Word slot = TheArena.GetDebuggee();
  // Without a valid debuggee there is nothing to debug; returning true still lets the station
  // start.
  if (slot < 0 || !TheArena.IsRobot(static_cast<UWord>(slot))) return true;
  debuggee = slot;
  // The old session is destroyed before the new one is built over the same arena.
  session.reset();
  session = std::make_unique<DebugSession>(TheArena, static_cast<UWord>(slot), 0);
  // The window is made once and reused by later sessions; only a new one is placed.
  const bool opens = frame == nullptr;
  if (opens) {
    frame = new DebuggerWindow(*this);
    window = frame;
    PlaceWindowBeside(frame, MainFrame, kWindowSize, kMinWindowWidth);
  }
  // ShowRobot must come before the breakpoint loop below, because AddressOfLine reads the map it
  // loads.
  frame->ShowRobot(TheArena.GetRobot(static_cast<UWord>(slot)));
  frame->Show();
  // A window manager places a new window itself: the place is asked again.
  if (opens) PlaceWindowBeside(frame, MainFrame, kWindowSize, kMinWindowWidth);
  session->Begin();
  // Breakpoint lines kept from before are set again in the new session.
  for (long line : breakpointLines) session->SetBreakpoint(AddressOfLine(line));
  frame->ShowBreakpoints(breakpointLines);
  ShowStop();
  return true;
}

bool cDebugger::Deinit() {
  // Only a running session hands the debuggee back to the arena without a session.
  if (session != nullptr) {
    session.reset();
    TheArena.SetDebuggee(debuggee, nullptr);  // still the debuggee of the next battle
  }
  if (window != nullptr) {
    window->Destroy();
    // window and frame point to the same window, so both are cleared together.
    window = nullptr;
    frame = nullptr;
  }
  return true;
}

void cDebugger::EndSession() { Deinit(); }

void cDebugger::Forget(DebuggerWindow* gone) {
  // Only the current window matters. Clearing the pointers first makes Deinit end the session
  // without destroying a window that is already going.
  if (frame != gone) return;
  frame = nullptr;
  window = nullptr;
  Deinit();
}

void cDebugger::UseRobot(long slot) {
  // The debuggee cannot change in the middle of a debugged battle.
  if (session != nullptr) return;  // not during a debugged battle
  // Breakpoints are lines of the old robot's source, so they do not carry over to another robot.
  breakpointLines.clear();
  debuggee = slot >= 0 && TheArena.IsRobot(static_cast<UWord>(slot)) ? static_cast<Word>(slot) : -1;
  TheArena.SetDebuggee(debuggee, nullptr);
}

Word cDebugger::AddressOfLine(long line) const {
  const SourceMap* map = frame != nullptr ? frame->Map() : nullptr;
  // -1 without a window or a matching map; otherwise the first address the map gives for the line.
  return map != nullptr ? map->FirstAddressOnLine(static_cast<Word>(line)) : -1;
}

bool cDebugger::ToggleBreakpoint(long line) {
  const Word address = AddressOfLine(line);
  if (address < 0) return false;
  // Erasing a line that was present means it was set, so the breakpoint is cleared. Otherwise it
  // is added; a running session is told either way.
  if (breakpointLines.erase(line) > 0) {
    if (session != nullptr) session->ClearBreakpoint(address);
  } else {
    breakpointLines.insert(line);
    if (session != nullptr) session->SetBreakpoint(address);
  }
  if (frame != nullptr) frame->ShowBreakpoints(breakpointLines);
  return true;
}

void cDebugger::Do(Action action) {
  // No session means no battle is being debugged, so the keys and buttons do nothing.
  if (session == nullptr) return;
  switch (action) {
    case kContinue:
      session->Continue();
      break;
    case kNextChronon:
      session->NextChronon();
      break;
    case kStep:
      session->Step();
      break;
    case kBackContinue:
      session->BackContinue();
      break;
    case kBackChronon:
      session->BackChronon();
      break;
    case kBack:
      session->Back();
      break;
  }
  // The battle may have been stopped during the run (a robot error answered
  // by stopping it): the session then ended with it.
  if (session != nullptr) ShowStop();
}

void cDebugger::ShowStop() {
  if (frame != nullptr && session != nullptr) frame->ShowStop(*session);
  // The arena is redrawn and the main window refreshed without erasing, so the arena shows the
  // stopped state.
  view::RedrawArena();
  if (MainFrame != nullptr) MainFrame->Refresh(false);
}

SourceView* cDebugger::GetSourceView() const { return frame != nullptr ? frame->source : nullptr; }

wxListCtrl* cDebugger::GetList(int which) const {
  if (frame == nullptr) return nullptr;
  wxListCtrl* lists[] = {frame->stack, frame->registers, frame->interrupts, frame->symbols};
  // Indices 0 to 3 are the stack, registers, interrupts and symbols; any other index gives null.
  return which >= 0 && which < 4 ? lists[which] : nullptr;
}

wxString cDebugger::GetStopText() const {
  return frame != nullptr ? frame->stopText->GetLabel() : wxString();
}

void cDebugger::Paused() {
  // Brings the window to the front when the battle pauses.
  if (frame != nullptr) frame->Raise();
}

// Forwards to the global Debugger.
void PauseBattle() { Debugger.Paused(); }
