// The drafting board with the real code editor control: compile errors and
// robot failures select the right characters, whatever comes before them.
#include <gtest/gtest.h>
#include <wx/stc/stc.h>

#include <cstring>
#include <string>

#include "core/arena/globals.h"
#include "core/language/compiler.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

using namespace stations_test;

namespace {

class DraftingBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { StopGame(); }

  // A robot with this source, selected, with the drafting board current.
  void Open(const char* source) {
    Robot robot;
    robot.SetRobotName("Draft");
    robot.SetSource(source);
    TournamentManager.AddRobot(robot);
    SelectedRobot = static_cast<long>(TheArena.GetNumRobots()) - 1;
    Switch(kStationDraftingBoard);
    ASSERT_NE(DraftingBoard.sourceText, nullptr);
  }
  Robot& Bot() { return TheArena.GetRobot(static_cast<UWord>(SelectedRobot)); }
  // The selection as source bytes and as the offset of its first byte.
  std::string Selected() { return DraftingBoard.GetSelectedSource(); }
  long SelectionStart() {
    return DraftingBoard.ControlToSource(DraftingBoard.sourceText->GetSelectionStart());
  }
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    MainFrame->ProcessWindowEvent(event);
  }
};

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
  EXPECT_EQ(SelectionStart(), static_cast<long>(std::strstr(c.source, " foo ") - c.source + 1))
      << "the offset the compiler gave";
  const int line = DraftingBoard.sourceText->LineFromPosition(DraftingBoard.sourceText->GetSelectionStart());
  EXPECT_TRUE(DraftingBoard.sourceText->MarkerGet(line) & (1 << SourceView::kErrorMarker)) << "marked line";
  // The message names the marked line too.
  const std::string prefix = "Line " + std::to_string(line + 1) + ": ";
  EXPECT_EQ(Prompts().boxes.back().text.substr(0, prefix.size()), prefix) << Prompts().boxes.back().text;
  EXPECT_EQ(DraftingBoard.LineOf(SelectionStart()), line + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CompileErrorSelection,
    ::testing::Values(ErrorCase{"plain", "main:\n  5 foo drop\n", "foo"},
                      ErrorCase{"define", "#!!define speed 5\nmain: speed { a } foo drop\n", "foo"},
                      ErrorCase{"crlf", "#!!define speed 5\r\n{ c }\r\nmain: speed\r\n foo drop\r\n", "foo"},
                      ErrorCase{"utf8", "{ caf\xc3\xa9 }\nmain: foo drop\n", "foo"},
                      ErrorCase{"latin1", "{ caf\xe9 \xe9t\xe9 }\nmain: foo drop\n", "foo"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(DraftingBoardTest, RobotErrorYesLandsOnTheFaultyInstruction) {
  // The second drop finds the stack empty: instruction 4 (from 0).
  Open("{ two drops too many }\r\nmain: 1 2 + drop\r\n  drop sync main jump\r\n");
  ASSERT_TRUE(Bot().Compile());
  Switch(kStationArena);
  Prompts().yesNoAnswer = wxID_YES;
  UIArena.StartBattle(false);
  for (int k = 0; k < 3 && CurrentStation == kStationArena; ++k) TournamentManager.SimulateChronon();
  Pump();
  std::string asked;
  for (const AskedBox& box : Prompts().boxes) asked += box.caption + ": " + box.text + "\n";
  ASSERT_EQ(CurrentStation, kStationDraftingBoard) << asked;
  ASSERT_NE(DraftingBoard.sourceText, nullptr);
  EXPECT_EQ(Selected(), "drop");
  const std::string source = Bot().GetSource();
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
  EXPECT_STREQ(Bot().GetSourceDate(), "0");
  Switch(kStationArena);
  EXPECT_STREQ(Bot().GetSourceDate(), "0") << "nothing typed, nothing committed";
  Switch(kStationDraftingBoard);
  DraftingBoard.sourceText->AppendText("{ more }\n");
  Switch(kStationArena);
  EXPECT_STREQ(Bot().GetSource(), "main: main jump\n{ more }\n");
  EXPECT_EQ(std::strlen(Bot().GetSourceDate()), 31u) << Bot().GetSourceDate();
}

TEST_F(DraftingBoardTest, SaveCommitsOnceAndClearsTheModifiedFlag) {
  Open("main: main jump\n");
  DraftingBoard.sourceText->AppendText("1 drop\n");
  EXPECT_TRUE(DraftingBoard.IsTextModified());
  DraftingBoard.Update();
  EXPECT_FALSE(DraftingBoard.IsTextModified());
  EXPECT_STREQ(Bot().GetSource(), "main: main jump\n1 drop\n");
}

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
  EXPECT_FALSE(DraftingBoard.IsTextModified());
}

TEST_F(DraftingBoardTest, ColoursTheLanguage) {
  Open("#!!define speed 5\nmain: aim' 90 store { note } range fire' # rest\n");
  wxStyledTextCtrl& t = *DraftingBoard.sourceText;
  t.Colourise(0, t.GetLength());
  auto styleAt = [&](const char* word) {
    std::string text = Bot().GetSource();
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
  EXPECT_EQ(styleAt("rest"), SourceView::kStyleComment);
}

}  // namespace
