// The dialogs made from their resources: button answers, the close box and
// Escape, the tournament type descriptions, the roster list and its files, the
// parameter fields; and one dialog shown truly modally and answered from the
// event queue.
#include "ui/shell/dialogs.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "ui/shell/main.h"

namespace {

// Returns the lines of the roster list box in display order.
std::vector<wxString> Entries(wxDialog& dialog) {
  wxListBox* list = XRCCTRL(dialog, "listbox10", wxListBox);
  std::vector<wxString> out;
  for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i));
  return out;
}

}  // namespace

TEST_F(GameTest, ButtonDialogsAnswerWithTheButtonId) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* resource;
    int button;
  };
  for (Case c : {Case{"rsrcSaveFile", 5103}, Case{"rsrcSaveFile", 5101}, Case{"rsrcSaveFile", 5104},
                 Case{"rsrcForceSaveFile", 5103}, Case{"rsrcForceSaveFile", 5104},
                 Case{"rsrcRevertQuery", 5103}, Case{"rsrcRevertQuery", 5101}, Case{"rsrcAbout", 109}}) {
    // Each case loads the resource, presses one of its buttons, and expects the dialog to end with
    // that same id.
    ButtonDialog dialog(MainFrame, c.resource);
    ASSERT_TRUE(dialog.IsLoaded()) << c.resource;
    EXPECT_EQ(Press(dialog, c.button), c.button) << c.resource;
  }
  ButtonDialog about(MainFrame, "rsrcAbout");
  EXPECT_EQ(about.GetTitle(), "About");
  EXPECT_EQ(XRCCTRL(about, "statictext10", wxStaticText)->GetLabel(), "Version 1.0.2");
  ButtonDialog save(MainFrame, "rsrcSaveFile");
  EXPECT_EQ(save.GetTitle(), "Save File?");
  EXPECT_EQ(save.GetId(), 6002);
  // SetControlText reports success and replaces the label of the named static text.
  EXPECT_TRUE(save.SetControlText("SaveQuery", "changed"));
  EXPECT_EQ(XRCCTRL(save, "SaveQuery", wxStaticText)->GetLabel(), "changed");
}

TEST_F(GameTest, CloseBoxIsCancelAndEscapeOnlyWhereThereIsACancel) {
  ASSERT_TRUE(Start());
  {
    // The forced-save dialog has no Cancel button, yet its close box still answers kIdCancel.
    ButtonDialog forced(MainFrame, "rsrcForceSaveFile");
    EXPECT_EQ(forced.FindWindow(kIdCancel), nullptr);
    EXPECT_EQ(CloseBox()(forced), kIdCancel);
    // The return code is reset to 0 so that Escape, which must do nothing here, shows up as 0 and
    // not as the close box's earlier result.
    forced.SetReturnCode(0);
    EXPECT_EQ(PressKey(forced, WXK_ESCAPE), 0);
  }
  {
    ButtonDialog save(MainFrame, "rsrcSaveFile");
    EXPECT_EQ(PressKey(save, WXK_ESCAPE), kIdCancel);
  }
  {
    TournamentParamsDialog params(MainFrame, 0);
    EXPECT_EQ(CloseBox()(params), kIdCancel);
    params.SetReturnCode(0);
    EXPECT_EQ(PressKey(params, WXK_ESCAPE), kIdCancel);
  }
  {
    // Neither the close box nor Escape ends the roster dialog, so both give -1. Only Done ends it,
    // with kIdOK, and the count of an empty list is 0.
    RosterDialog roster(MainFrame);
    roster.SetReturnCode(0);
    EXPECT_EQ(CloseBox()(roster), -1);  // nothing ends it but Done
    EXPECT_EQ(PressKey(roster, WXK_ESCAPE), -1);
    EXPECT_EQ(Press(roster, kIdRosterDone), kIdOK);
    EXPECT_EQ(roster.count, 0);
  }
}

TEST_F(GameTest, TournamentTypeShowsItsDescription) {
  ASSERT_TRUE(Start());
  TournamentDialog dialog(MainFrame);
  ASSERT_TRUE(dialog.IsLoaded());
  wxRadioBox* box = XRCCTRL(dialog, "radiobox2", wxRadioBox);
  ASSERT_EQ(box->GetCount(), 6u);
  EXPECT_EQ(box->GetSelection(), 0);
  box->SetSelection(3);
  // SetSelection alone sends no event, so the radio box event is sent by hand to make the
  // description change.
  wxCommandEvent choice(wxEVT_RADIOBOX, kIdTournamentType);
  choice.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(choice);
  EXPECT_EQ(XRCCTRL(dialog, "txtDescribe", wxStaticText)->GetLabel(),
            "Test the first robot on the roster against\nall other robots");
  EXPECT_TRUE(XRCCTRL(dialog, "btnSelect", wxWindow)->IsEnabled());
  EXPECT_EQ(Press(dialog, kIdSelectRobots), kIdSelectRobots);
  EXPECT_EQ(dialog.type, 3);
}

TEST_F(GameTest, RosterListsAreSavedLoadedAndEdited) {
  ASSERT_TRUE(Start());
  std::string roster = Scratch("list.ros");
  RosterDialog dialog(MainFrame);
  ASSERT_TRUE(dialog.IsLoaded());
  // Four adds take the first four answers. The empty third answer stands for a cancelled choice
  // and adds nothing, which leaves three entries. The fifth answer is the path for Save.
  prompter.fileAnswers = {"/robots/a.bot", "/robots/b.bot", "", "/robots/c.bot", roster};
  for (int i = 0; i < 4; ++i) Press(dialog, kIdRosterAdd);  // the third is cancelled
  Press(dialog, kIdRosterSave);
  EXPECT_EQ(prompter.files[4].message, "Save list as:");
  EXPECT_EQ(prompter.files[4].wildcard, "Tournament roster files (*.ros)|*.ros|All files (*.*)|*.*");
  {
    std::ifstream in(roster);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "/robots/a.bot\n/robots/b.bot\n/robots/c.bot\n");
  }

  // Remove the first and the last; nothing selected removes nothing.
  wxListBox* list = XRCCTRL(dialog, "listbox10", wxListBox);
  // With nothing selected, Remove keeps all three entries. With rows 0 and 2 selected it removes
  // both and leaves only b.
  list->SetSelection(wxNOT_FOUND);
  Press(dialog, kIdRosterRemove);
  EXPECT_EQ(list->GetCount(), 3u);
  list->SetSelection(0);
  list->SetSelection(2);
  Press(dialog, kIdRosterRemove);
  EXPECT_EQ(Entries(dialog), std::vector<wxString>{"/robots/b.bot"});

  // Loading appends: twice doubles.
  prompter.fileAnswers = {roster, roster};
  // Each Load appends the three saved lines after b, so the list holds 1 + 3 + 3 = 7 lines, with
  // a.bot at index 1 and c.bot at index 6.
  Press(dialog, kIdRosterLoad);
  Press(dialog, kIdRosterLoad);
  EXPECT_EQ(list->GetCount(), 7u);
  EXPECT_EQ(Press(dialog, kIdRosterDone), kIdOK);
  EXPECT_EQ(dialog.count, 7);
  std::vector<std::string> robots = dialog.GetRobots();
  ASSERT_EQ(robots.size(), 7u);
  EXPECT_EQ(robots[1], "/robots/a.bot");
  EXPECT_EQ(robots[6], "/robots/c.bot");
}

TEST_F(GameTest, RosterLoadTakesALastLineWithoutLineEndAndEmptyLines) {
  ASSERT_TRUE(Start());
  std::string roster = Scratch("odd.ros");
  {
    // The file is written in binary so that the \r\n stays as written. Loading must drop the \r,
    // keep the empty line, and take the last line even though no line end follows it.
    std::ofstream out(roster, std::ios::binary);
    out << "one.bot\r\n\ntwo.bot";
  }
  RosterDialog dialog(MainFrame);
  prompter.fileAnswers = {roster, Scratch("missing.ros")};
  Press(dialog, kIdRosterLoad);
  // The second answer names a file that does not exist. It adds nothing and shows no message.
  Press(dialog, kIdRosterLoad);  // an unreadable list is ignored
  EXPECT_EQ(Entries(dialog), (std::vector<wxString>{"one.bot", "", "two.bot"}));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(GameTest, ParameterFieldsReadTheirLeadingNumber) {
  ASSERT_TRUE(Start());
  TournamentParamsDialog dialog(MainFrame, 2);
  ASSERT_TRUE(dialog.IsLoaded());
  EXPECT_EQ(dialog.GetSoloPerRound(), 10);
  EXPECT_EQ(dialog.GetGroupPerRound(), 6);
  EXPECT_EQ(dialog.GetGroupPerRobot(), 6);
  EXPECT_EQ(dialog.GetWCSoloPerRound(), 26);
  EXPECT_EQ(dialog.GetWCGroup(), 1000);
  // Each field is read by its leading number. "12abc" gives 12, "abc" gives 0, "  -3" gives -3
  // after the spaces, and a number too large for a long gives LONG_MAX.
  XRCCTRL(dialog, "txtBattlesPerSolo", wxTextCtrl)->SetValue("12abc");
  XRCCTRL(dialog, "txtBattlesPerGroup", wxTextCtrl)->SetValue("abc");
  XRCCTRL(dialog, "txtGroupsPerRobot", wxTextCtrl)->SetValue("  -3");
  XRCCTRL(dialog, "txtWCGroupBattles", wxTextCtrl)->SetValue("99999999999999999999999");
  EXPECT_EQ(dialog.GetSoloPerRound(), 12);
  EXPECT_EQ(dialog.GetGroupPerRound(), 0);
  EXPECT_EQ(dialog.GetGroupPerRobot(), -3);
  EXPECT_EQ(dialog.GetWCGroup(), LONG_MAX);
}

TEST_F(GameTest, AButtonDialogShownModallyEndsWithTheClickedButton) {
  ASSERT_TRUE(Start());
  // With no prompter the toolkit's own modal loop runs. CallAfter queues the press so that it runs
  // from inside that loop and ends it with kIdDontSave.
  SetPrompter(nullptr);  // the toolkit's own modal loop
  ButtonDialog dialog(MainFrame, "rsrcSaveFile");
  wxTheApp->CallAfter([&dialog] { Press(dialog, kIdDontSave); });
  EXPECT_EQ(CurrentPrompter().Modal(dialog), kIdDontSave);
  // The test's prompter is put back so the fixture's later steps are answered by it again.
  SetPrompter(&prompter);
}
