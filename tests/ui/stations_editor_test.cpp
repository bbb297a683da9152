// The drafting board with the real code editor control: compile errors and
// robot failures select the right characters, whatever comes before them;
// the editor's comforts work on the real control.
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "core/arena/globals.h"
#include "core/language/compiler.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/shell/menus.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

using namespace stations_test;

namespace {

// Each test starts from ResetGame, which leaves no robots, the arena current and an empty
// prompter, and ends with StopGame, which destroys the window and stations so that the next test
// builds them again.
class DraftingBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { StopGame(); }

  // A robot with this source, selected, with the drafting board current.
  void Open(const char* source) {
    // Open adds the robot through the tournament, so the new robot takes the arena's last slot;
    // hence SelectedRobot is the count less one. Switching to the drafting board after that is
    // what fills sourceText with this robot's source. An ASSERT here ends only Open, and the
    // calling test then goes on.
    Robot robot;
    robot.SetRobotName("Draft");
    robot.SetSource(source);
    TournamentManager.AddRobot(robot);
    SelectedRobot = static_cast<long>(TheArena.GetNumRobots()) - 1;
    Switch(kStationDraftingBoard);
    ASSERT_NE(DraftingBoard.sourceText, nullptr);
  }
  // Bot is meaningful only after Open, because ResetGame leaves SelectedRobot at -1.
  Robot& Bot() { return TheArena.GetRobot(static_cast<UWord>(SelectedRobot)); }
  // The selection as source bytes and as the offset of its first byte.
  std::string Selected() { return DraftingBoard.GetSelectedSource(); }
  // The control's position goes through ControlToSource, so the result compares with byte offsets
  // in the source string, even when the control holds CRLF line ends or non-ASCII bytes.
  long SelectionStart() {
    return DraftingBoard.ControlToSource(DraftingBoard.sourceText->GetSelectionStart());
  }
  // A menu command sent to the main frame, as if the player had picked the menu item.
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    MainFrame->ProcessWindowEvent(event);
  }
};

// name becomes the test's suffix; source holds exactly one unknown word written as " foo ", and
// selected is the text the error must select.
struct ErrorCase {
  const char* name;
  const char* source;
  const char* selected;
};

class CompileErrorSelection : public DraftingBoardTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CompileErrorSelection, SelectsTheFaultyToken) {
  const ErrorCase& c = GetParam();
  Open(c.source);
  EXPECT_FALSE(Bot().Compile());
  ASSERT_FALSE(Prompts().boxes.empty());
  EXPECT_EQ(Prompts().boxes.back().caption, "Compile Error");
  EXPECT_EQ(Selected(), c.selected);
  // The expected start is the byte after the space in " foo ". In "main:\n  5 foo drop\n", strstr
  // finds the space at 9, so the selection must begin at 10.
  EXPECT_EQ(SelectionStart(), static_cast<long>(std::strstr(c.source, " foo ") - c.source + 1))
      << "the offset the compiler gave";
  // The line comes from the control's own position rather than the converted one, because markers
  // are kept per control line.
  const int line = DraftingBoard.sourceText->LineFromPosition(DraftingBoard.sourceText->GetSelectionStart());
  EXPECT_TRUE(DraftingBoard.sourceText->MarkerGet(line) & (1 << SourceView::kErrorMarker)) << "marked line";
  // The message names the marked line too.
  const std::string prefix = "Line " + std::to_string(line + 1) + ": ";
  EXPECT_EQ(Prompts().boxes.back().text.substr(0, prefix.size()), prefix) << Prompts().boxes.back().text;
  EXPECT_EQ(DraftingBoard.LineOf(SelectionStart()), line + 1);
}

// Each case puts something different before foo: a define, CRLF line ends, a two-byte UTF-8
// sequence, and single bytes above 127 that are not UTF-8. The last argument names every test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompileErrorSelection,
    ::testing::Values(ErrorCase{"plain", "main:\n  5 foo drop\n", "foo"},
                      ErrorCase{"define", "#!!define speed 5\nmain: speed { a } foo drop\n", "foo"},
                      ErrorCase{"crlf", "#!!define speed 5\r\n{ c }\r\nmain: speed\r\n foo drop\r\n", "foo"},
                      ErrorCase{"utf8", "{ caf\xc3\xa9 }\nmain: foo drop\n", "foo"},
                      ErrorCase{"latin1", "{ caf\xe9 \xe9t\xe9 }\nmain: foo drop\n", "foo"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The body runs 1, 2, +, drop, drop. The + leaves one value, so the first drop empties the stack
// and the second drop, instruction 4, fails.
TEST_F(DraftingBoardTest, RobotErrorYesLandsOnTheFaultyInstruction) {
  // The second drop finds the stack empty: instruction 4 (from 0).
  Open("{ two drops too many }\r\nmain: 1 2 + drop\r\n  drop sync main jump\r\n");
  ASSERT_TRUE(Bot().Compile());
  Switch(kStationArena);
  // Answering yes to the robot error's question is what sends the game to the drafting board.
  Prompts().yesNoAnswer = wxID_YES;
  UIArena.StartBattle(false);
  // A few chronons are enough to reach the fault; the loop stops as soon as the station changes.
  for (int k = 0; k < 3 && CurrentStation == kStationArena; ++k) TournamentManager.SimulateChronon();
  Pump();
  // Every box the game showed goes into the failure message, so a wrong path can be seen.
  std::string asked;
  for (const AskedBox& box : Prompts().boxes) asked += box.caption + ": " + box.text + "\n";
  ASSERT_EQ(CurrentStation, kStationDraftingBoard) << asked;
  ASSERT_NE(DraftingBoard.sourceText, nullptr);
  EXPECT_EQ(Selected(), "drop");
  const std::string source = Bot().GetSource();
  // The second line begins with two blanks, so the faulty drop starts two bytes after "  drop".
  // The offset is counted in source bytes, CRLFs included.
  EXPECT_EQ(SelectionStart(), static_cast<long>(source.find("  drop") + 2));
}

TEST_F(DraftingBoardTest, CountInstructionsCountsTheSelection) {
  Open("main: aim 5 + aim' store\nmain jump\n");
  // "aim 5 + aim' store": the value form of a register counts two words.
  DraftingBoard.sourceText->SetSelection(6, 24);
  ASSERT_EQ(DraftingBoard.GetSelectedSource(), "aim 5 + aim' store");
  Menu(kCmdCountInstructions);
  ASSERT_FALSE(Prompts().boxes.empty());
  EXPECT_EQ(Prompts().boxes.back().text, "Selected code is 6 instructions long");
}

TEST_F(DraftingBoardTest, LeavingCommitsTypedTextWithADateStamp) {
  Open("main: main jump\n");
  // A date of "0" means the source was never committed from the editor.
  EXPECT_STREQ(Bot().GetSourceDate(), "0");
  Switch(kStationArena);
  EXPECT_STREQ(Bot().GetSourceDate(), "0") << "nothing typed, nothing committed";
  Switch(kStationDraftingBoard);
  DraftingBoard.sourceText->AppendText("{ more }\n");
  Switch(kStationArena);
  EXPECT_STREQ(Bot().GetSource(), "main: main jump\n{ more }\n");
  // Leaving the board after an edit commits the text and stamps a 31-character date.
  EXPECT_EQ(std::strlen(Bot().GetSourceDate()), 31u) << Bot().GetSourceDate();
}

TEST_F(DraftingBoardTest, SaveCommitsOnceAndClearsTheModifiedFlag) {
  Open("main: main jump\n");
  DraftingBoard.sourceText->AppendText("1 drop\n");
  EXPECT_TRUE(DraftingBoard.IsTextModified());
  // Update commits the typed text and resets the modified flag, so a second commit has nothing to
  // do.
  DraftingBoard.Update();
  EXPECT_FALSE(DraftingBoard.IsTextModified());
  EXPECT_STREQ(Bot().GetSource(), "main: main jump\n1 drop\n");
}

// A byte above 127 that is not UTF-8 must come back from the control unchanged after an edit and a
// commit.
TEST_F(DraftingBoardTest, Latin1SourceKeepsItsBytes) {
  Open("{ caf\xe9 }\n");
  DraftingBoard.sourceText->AppendText("1\n");
  DraftingBoard.Update();
  EXPECT_STREQ(Bot().GetSource(), "{ caf\xe9 }\n1\n");
}

TEST_F(DraftingBoardTest, UndoAndClearWorkOnTheText) {
  Open("abc def\n");
  DraftingBoard.sourceText->SetSelection(0, 3);
  DraftingBoard.Clear();
  EXPECT_EQ(DraftingBoard.GetSourceText(), " def\n");
  EXPECT_TRUE(DraftingBoard.CanUndo());
  DraftingBoard.Undo();
  EXPECT_EQ(DraftingBoard.GetSourceText(), "abc def\n");
  // Undoing back to the opened text clears the modified flag again.
  EXPECT_FALSE(DraftingBoard.IsTextModified());
}

TEST_F(DraftingBoardTest, ColoursTheLanguage) {
  Open("#!!define speed 5\nmain: aim' 90 store { note } range fire' # rest\n");
  wxStyledTextCtrl& t = *DraftingBoard.sourceText;
  // Colourise styles the whole text at once, so GetStyleAt does not depend on what has been
  // painted.
  t.Colourise(0, t.GetLength());
  auto styleAt = [&](const char* word) {
    std::string text = Bot().GetSource();
    // The source is all ASCII, so a byte offset in it is also a control position.
    return t.GetStyleAt(static_cast<int>(text.find(word)));
  };
  EXPECT_EQ(styleAt("#!!define"), SourceView::kStyleDefine);
  EXPECT_EQ(styleAt("speed"), SourceView::kStyleDefine);
  EXPECT_EQ(styleAt("5\n"), SourceView::kStyleNumber);
  EXPECT_EQ(styleAt("main:"), SourceView::kStyleLabel);
  EXPECT_EQ(styleAt("aim'"), SourceView::kStyleAddress);
  EXPECT_EQ(styleAt("store"), SourceView::kStyleOperator);
  EXPECT_EQ(styleAt("note"), SourceView::kStyleComment);
  EXPECT_EQ(styleAt("range"), SourceView::kStyleRegister);
  // A lone "#" starts a comment to the end of the line, while "#!!define" is styled as a define.
  EXPECT_EQ(styleAt("rest"), SourceView::kStyleComment);
}

// The comforts: find and replace through the toolkit's dialog and its keys,
// Redo, completion, call tips, the live check's marks, going to a definition.
class DraftingComfortsTest : public DraftingBoardTest {
 protected:
  SourceView& Text() { return *DraftingBoard.sourceText; }
  // With no handler setting the enabled state, the command counts as enabled.
  bool Enabled(int id) {
    wxUpdateUIEvent event(id);
    MainFrame->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
  }
  // What the player does in the find dialog.
  void Dialog(wxEventType type, const wxString& what, int flags, const wxString& with = wxString()) {
    ASSERT_NE(DraftingBoard.findDialog, nullptr);
    wxFindDialogEvent event(type, DraftingBoard.findDialog->GetId());
    event.SetEventObject(DraftingBoard.findDialog);
    event.SetFindString(what);
    event.SetReplaceString(with);
    event.SetFlags(flags);
    DraftingBoard.findDialog->GetEventHandler()->ProcessEvent(event);
  }
  // Unlike the base fixture, this returns the raw control position; the sources in these tests are
  // ASCII, so the two agree.
  long SelectionStart() { return Text().GetSelectionStart(); }
  // A key as the toolkit hands it to the main window before the focused
  // control.
  bool Key(int code, bool control, bool shift = false) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_controlDown = control;
    event.m_shiftDown = shift;
    event.SetEventObject(MainFrame);
    return MainFrame->GetEventHandler()->ProcessEvent(event);
  }
  // Types text at the caret as the keyboard would (one character added at a
  // time).
  void Type(const std::string& text) {
    for (char c : text) {
      wxKeyEvent typed(wxEVT_CHAR);
      typed.m_keyCode = c;
      typed.m_uniChar = static_cast<wxChar>(c);
      typed.SetEventObject(&Text());
      Text().ProcessWindowEvent(typed);
    }
  }
  // Lets the toolkit run (timers included) until done() or the time is up.
  template <class F>
  bool WaitFor(F done, long ms = 5000) {
    wxStopWatch watch;
    while (!done() && watch.Time() < ms) {
      Pump();
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  // MarkerGet returns a bit mask of the markers on a line.
  bool Marked(int line, int marker) { return (Text().MarkerGet(line) & (1 << marker)) != 0; }
};

TEST_F(DraftingComfortsTest, FindAndReplaceThroughTheDialog) {
  const char* source = "main: aim 5 + aim' store\nmain jump\n# AIM\n";
  Open(source);
  Text().SetSelection(0, 0);
  Menu(kCmdFind);
  ASSERT_NE(DraftingBoard.findDialog, nullptr);
  EXPECT_TRUE(DraftingBoard.findDialog->IsShown());
  EXPECT_FALSE(DraftingBoard.findDialog->GetWindowStyle() & wxFR_REPLACEDIALOG);

  // Down, without case: aim, aim', the comment's AIM, then round again.
  Dialog(wxEVT_FIND, "aim", wxFR_DOWN);
  // Finding starts from the emptied selection at 0; "aim" in "main: " starts at 6, and the next
  // find moves to aim' at 14.
  EXPECT_EQ(SelectionStart(), 6);
  Dialog(wxEVT_FIND_NEXT, "aim", wxFR_DOWN);
  EXPECT_EQ(SelectionStart(), 14);
  Menu(kCmdFindNext);  // F3 repeats the dialog's search
  EXPECT_EQ(Text().GetSelectedText(), "AIM");
  Menu(kCmdFindNext);
  EXPECT_EQ(SelectionStart(), 6) << "wraps around";
  Menu(kCmdFindPrevious);
  EXPECT_EQ(Text().GetSelectedText(), "AIM") << "Shift+F3 goes up, wrapping";
  // Matching case skips the comment's AIM.
  Dialog(wxEVT_FIND_NEXT, "aim", wxFR_DOWN | wxFR_MATCHCASE);
  EXPECT_EQ(SelectionStart(), 6);
  EXPECT_TRUE(Prompts().boxes.empty());
  Dialog(wxEVT_FIND_NEXT, "zzz", wxFR_DOWN);
  ASSERT_EQ(Prompts().boxes.size(), 1u);
  // A failed search reports the word in a box and leaves the selection where it was.
  EXPECT_EQ(Prompts().boxes[0].text, "\"zzz\" was not found.");
  EXPECT_EQ(SelectionStart(), 6) << "the selection stays";

  // Replace: the selection, then the next match is selected.
  Menu(kCmdReplace);
  ASSERT_NE(DraftingBoard.findDialog, nullptr);
  EXPECT_TRUE(DraftingBoard.findDialog->GetWindowStyle() & wxFR_REPLACEDIALOG);
  // Replace swaps the selected "aim" at 6 for "turn". The next match, aim', then moves from 14 to
  // 15 because the text grew by one.
  Text().SetSelection(6, 9);
  Dialog(wxEVT_FIND_REPLACE, "aim", wxFR_DOWN | wxFR_MATCHCASE, "turn");
  EXPECT_EQ(DraftingBoard.GetSourceText(), "main: turn 5 + aim' store\nmain jump\n# AIM\n");
  EXPECT_EQ(SelectionStart(), 15);
  // Replace all, whole words only: "main" stays.
  Dialog(wxEVT_FIND_REPLACE_ALL, "aim", wxFR_DOWN | wxFR_WHOLEWORD, "look");
  EXPECT_EQ(DraftingBoard.GetSourceText(), "main: turn 5 + look' store\nmain jump\n# look\n");
  // One undo takes the whole replacement back; Redo is offered then.
  EXPECT_FALSE(Enabled(kCmdRedo));
  // A single undo takes back every replacement of Replace All, but not the earlier single replace,
  // so "turn" stays.
  Menu(kCmdUndo);
  EXPECT_EQ(DraftingBoard.GetSourceText(), "main: turn 5 + aim' store\nmain jump\n# AIM\n");
  EXPECT_TRUE(Enabled(kCmdRedo));
  Menu(kCmdRedo);
  EXPECT_EQ(DraftingBoard.GetSourceText(), "main: turn 5 + look' store\nmain jump\n# look\n");
  EXPECT_FALSE(Enabled(kCmdRedo));

  // Leaving the station closes the dialog.
  Switch(kStationArena);
  EXPECT_EQ(DraftingBoard.findDialog, nullptr);
}

// Ctrl+H means Replace while the drafting board is current, but Replay Battle in the accelerator
// table, so the board must take the key before that table does.
TEST_F(DraftingComfortsTest, TheBoardsKeysAndTheArenasCtrlH) {
  // The keys the menu shows, answered while the drafting board is current;
  // the accelerator table keeps Ctrl+H for the replay.
  struct Expected {
    int modifier, key, command;
  } expected[] = {{wxACCEL_CTRL, 'F', kCmdFind},
                  {wxACCEL_CTRL, 'H', kCmdReplace},
                  {wxACCEL_NORMAL, WXK_F3, kCmdFindNext},
                  {wxACCEL_SHIFT, WXK_F3, kCmdFindPrevious},
                  {wxACCEL_NORMAL, WXK_F12, kCmdGoToDefinition}};
  ASSERT_EQ(EditorKeys().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(EditorKeys()[i].modifier, expected[i].modifier) << i;
    EXPECT_EQ(EditorKeys()[i].key, expected[i].key) << i;
    EXPECT_EQ(EditorKeys()[i].command, expected[i].command) << i;
  }
  for (const AcceleratorKey& key : kAccelerators)
    if (key.modifier == wxACCEL_CTRL && key.key == 'H') {
      EXPECT_EQ(key.command, kCmdReplayBattle);
    }

  Open("start: 1 drop\nloop: start jump\n");
  EXPECT_TRUE(Key('H', true));
  ASSERT_NE(DraftingBoard.findDialog, nullptr);
  EXPECT_TRUE(DraftingBoard.findDialog->GetWindowStyle() & wxFR_REPLACEDIALOG);
  EXPECT_TRUE(Key('F', true));
  ASSERT_NE(DraftingBoard.findDialog, nullptr);
  EXPECT_FALSE(DraftingBoard.findDialog->GetWindowStyle() & wxFR_REPLACEDIALOG);
  // The caret sits inside "start" in "loop: start jump", so F12 must select the label's
  // definition.
  Text().GotoPos(static_cast<int>(std::string("start: 1 drop\nloop: st").size()));
  EXPECT_TRUE(Key(WXK_F12, false));
  EXPECT_EQ(DraftingBoard.GetSelectedSource(), "start:");
  EXPECT_FALSE(Key('Q', true)) << "other keys go on to the control";

  Switch(kStationArena);
  // Outside the board the hook leaves Ctrl+H unhandled, so it falls through to the accelerator
  // table.
  EXPECT_FALSE(Key('H', true)) << "in the arena Ctrl+H goes on to the accelerator table";
}

TEST_F(DraftingComfortsTest, CompletesKeywordsLabelsAndDefines) {
  Open("#!!define speed 5\nmaybe: 1 drop\n");
  Text().DocumentEnd();
  const std::vector<std::string> words = DraftingBoard.CompletionWords();
  // The words include keywords, the abbreviation "sto", labels and defines taken from the text.
  for (const char* word : {"store", "sto", "aim", "duplicate", "maybe", "speed"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  EXPECT_EQ(std::find(words.begin(), words.end(), "+"), words.end()) << "only words";

  // Several letters of a label are enough to open the list.
  Type("mayb");
  ASSERT_TRUE(Text().AutoCompActive()) << "a label";
  Text().AutoCompComplete();
  EXPECT_EQ(DraftingBoard.GetSourceText(), "#!!define speed 5\nmaybe: 1 drop\nmaybe");
  // Upper-case letters still match the lower-case keywords.
  Type(" 5 ST");
  ASSERT_TRUE(Text().AutoCompActive()) << "keywords, whatever the case typed";
  Type("or");
  ASSERT_TRUE(Text().AutoCompActive());
  Text().AutoCompComplete();
  EXPECT_EQ(DraftingBoard.GetSourceText(), "#!!define speed 5\nmaybe: 1 drop\nmaybe 5 store");
  // A keyword finished with a blank shows its call tip.
  Type(" ");
  EXPECT_TRUE(Text().CallTipActive());
  Text().CallTipCancel();
  // Nothing in a comment, nor for one letter.
  Type("{ sto");
  EXPECT_FALSE(Text().AutoCompActive());
  Type(" } x");
  EXPECT_FALSE(Text().AutoCompActive());
  EXPECT_TRUE(Prompts().boxes.empty());
}

TEST_F(DraftingComfortsTest, TheLiveCheckMarksErrorsAndWarningsAfterAPause) {
  Open("main:\n  main jump\n");
  // Opening the text starts a check; once it has run, the clean source shows no problems.
  ASSERT_TRUE(WaitFor([&] { return !DraftingBoard.checkTimer->IsRunning(); }));
  EXPECT_TRUE(DraftingBoard.Problems().empty());

  // An unknown word: marked and underlined once the typing pauses, without
  // any message box.
  Text().GotoPos(static_cast<int>(std::string("main:\n").size()));
  Text().AddText("  5 foo drop\n");
  // The edit only restarts the timer; problems appear after it fires.
  EXPECT_TRUE(DraftingBoard.checkTimer->IsRunning());
  EXPECT_TRUE(DraftingBoard.Problems().empty()) << "not while typing";
  ASSERT_TRUE(WaitFor([&] { return !DraftingBoard.Problems().empty(); }));
  const long foo = static_cast<long>(std::string("main:\n  5 ").size());
  EXPECT_TRUE(DraftingBoard.Problems()[0].error);
  EXPECT_TRUE(Marked(1, SourceView::kErrorMarker));
  // The underline covers foo through foo+2 but not the "5" at foo-2.
  EXPECT_TRUE(Text().IsUnderlined(SourceView::kErrorIndicator, foo));
  EXPECT_TRUE(Text().IsUnderlined(SourceView::kErrorIndicator, foo + 2));
  EXPECT_FALSE(Text().IsUnderlined(SourceView::kErrorIndicator, foo - 2));
  // A tip over the underlined word gives the problem's text without a box.
  EXPECT_TRUE(DraftingBoard.ShowTipAt(foo + 1)) << "the problem's text";
  EXPECT_TRUE(Prompts().boxes.empty());

  // Fixed: the marks go. A lint warning is marked as a warning.
  Text().SetTargetStart(static_cast<int>(foo));
  Text().SetTargetEnd(static_cast<int>(foo + 3));
  Text().ReplaceTarget("aim store");
  EXPECT_FALSE(Marked(1, SourceView::kErrorMarker)) << "an edit clears the error marks at once";
  ASSERT_TRUE(WaitFor([&] { return !DraftingBoard.checkTimer->IsRunning(); }));
  ASSERT_EQ(DraftingBoard.Problems().size(), 1u);
  EXPECT_FALSE(DraftingBoard.Problems()[0].error);
  EXPECT_TRUE(Marked(1, SourceView::kWarningMarker));
  EXPECT_TRUE(Text().IsUnderlined(SourceView::kWarningIndicator, foo));
  EXPECT_FALSE(Text().IsUnderlined(SourceView::kErrorIndicator, foo));

  // Off: typing checks nothing.
  DraftingBoard.autoCheck = false;
  Text().AddText(" bar");
  EXPECT_FALSE(DraftingBoard.checkTimer->IsRunning());
  DraftingBoard.autoCheck = true;
  EXPECT_TRUE(Prompts().boxes.empty());
}

TEST_F(DraftingComfortsTest, GoesToTheDefinitionOfALabelOrDefine) {
  const std::string source = "#!!define speed 5\nstart: speed drop\n{ start: } loop: start jump\n";
  Open(source.c_str());
  EXPECT_TRUE(DraftingBoard.GoToDefinition(static_cast<long>(source.find("start jump") + 2)));
  EXPECT_EQ(DraftingBoard.GetSelectedSource(), "start:");
  EXPECT_EQ(Text().GetSelectionStart(), static_cast<int>(source.find("start:"))) << "not the comment's";
  // A use of a define jumps to its #!!define line.
  EXPECT_TRUE(DraftingBoard.GoToDefinition(static_cast<long>(source.find("speed drop"))));
  EXPECT_EQ(Text().GetSelectionStart(), static_cast<int>(source.find("speed 5")));
  // drop and jump are keywords with no definition, so nothing is selected.
  EXPECT_FALSE(DraftingBoard.GoToDefinition(static_cast<long>(source.find("drop"))));
  EXPECT_FALSE(DraftingBoard.GoToDefinition(static_cast<long>(source.find("jump"))));
}

}  // namespace
