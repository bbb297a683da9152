// Recordings in the game: a battle fought in the arena is saved and shown
// again in the replay mode, which seeks with the timeline, steps back and
// on, plays, and exports the frame shown (PNG), the plots (PNG, SVG) and an
// animation (GIF) whose frames are the arena view's own; a damaged recording
// is refused with the reader's message; `gantrex --export-gif` writes the
// same animation without a window.
#include "core/record/replay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/record/player.h"
#include "core/record/recording.h"
#include "core/record/timeline.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "support/cli_run.h"
#include "support/paths.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/openfiles.h"
#include "ui/shell/recordings.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/arenacanvas.h"
#include "ui/stations/editor.h"
#include "ui/stations/replay.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/timeline.h"

namespace {

const char* const kRobots[] = {"castor", "pollux", "hound"};

// Every robot's fate and body as the status panel shows it, without the
// tournament's points.
std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (long i = 0; i < static_cast<long>(TheArena.GetNumRobots()); ++i) {
    std::string row;
    for (const StatusText& t : UIArena.RowTexts(i))
      if (t.text.rfind("Points:", 0) != 0) row += t.text + "|";
    rows.push_back(row);
  }
  return rows;
}

// The rows the timeline says the status panel shows after `chronon` chronons.
std::vector<std::string> RowsFromTimeline(const BattleTimeline& t, UWord chronon) {
  std::vector<std::string> rows;
  for (const RobotTimeline& r : t.robots) {
    std::string row = r.name + "|";
    if (r.died != 0 && r.died <= chronon) {
      rows.push_back(row);  // dead: compared by name only
      continue;
    }
    const Word energy = chronon == 0 ? -1 : r.energy[chronon - 1];
    const Word damage = chronon == 0 ? -1 : r.damage[chronon - 1];
    if (chronon > 0) row += "Energy: " + std::to_string(energy) + "|Damage: " + std::to_string(damage) + "|";
    rows.push_back(row);
  }
  return rows;
}

// Rows cut to what RowsFromTimeline knows: dead robots by name only, and at
// the start names only.
std::vector<std::string> Comparable(const std::vector<std::string>& rows, const BattleTimeline& t,
                                    UWord chronon) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RobotTimeline& r = t.robots[i];
    std::string row = rows[i];
    if ((r.died != 0 && r.died <= chronon) || chronon == 0) row = row.substr(0, row.find('|') + 1);
    out.push_back(row);
  }
  return out;
}

template <typename T>
T* Find(const char* name) {
  return dynamic_cast<T*>(wxWindow::FindWindowByName(name, MainFrame));
}

void Click(const char* button) {
  wxButton* b = Find<wxButton>(button);
  ASSERT_NE(b, nullptr) << button;
  wxCommandEvent click(wxEVT_BUTTON, b->GetId());
  click.SetEventObject(b);
  b->GetEventHandler()->ProcessEvent(click);
}

// A press and release of the left button on the timeline at x.
void ClickTimeline(Timeline* timeline, int x) {
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = timeline->GetClientSize().GetHeight() / 2;
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(timeline);
    timeline->GetEventHandler()->ProcessEvent(event);
  }
}

// The arena as the view draws it now, `zoom` times as large.
wxImage Rendered(int zoom) {
  cScrolledArena::Render();
  const ArenaCanvas& c = cScrolledArena::Frame();
  wxImage image(c.Width(), c.Height(), false);
  std::memcpy(image.GetData(), c.Data(), static_cast<std::size_t>(c.Width()) * c.Height() * 3);
  if (zoom > 1) image.Rescale(c.Width() * zoom, c.Height() * zoom, wxIMAGE_QUALITY_NEAREST);
  return image;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::memcmp(a.GetData(), b.GetData(), static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3) ==
             0;
}

void EnsureImageHandlers() {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
}

}  // namespace

class ReplayTest : public GameTest {
 protected:
  // Fights the sample robots in the arena at Fastest and saves the battle's
  // recording; keeps the rows shown at its end.
  void FightAndSave() {
    ASSERT_TRUE(Start());
    for (const char* name : kRobots) {
      prompter.fileAnswers.push_back(SourceDir() + "/robots/" + name + ".bot");
      Command(kCmdOpen);
    }
    ASSERT_EQ(TheArena.GetNumRobots(), 3u);
    EXPECT_FALSE(MenuEnabled(kCmdSaveRecording)) << "no battle yet";
    Command(kCmdFastest);
    Command(kCmdStartBattle);
    ASSERT_TRUE(TournamentManager.GetBattleState());
    RunBattleToEnd(200000);
    ASSERT_FALSE(TournamentManager.GetBattleState());
    chronons = TheArena.GetChronon() - 1;
    endRows = Rows();
    ASSERT_TRUE(MenuEnabled(kCmdSaveRecording));
    recordingPath = Scratch("battle.gxr");
    prompter.fileAnswers.push_back(recordingPath);
    Command(kCmdSaveRecording);
    ASSERT_TRUE(wxFileName::FileExists(recordingPath));
  }

  void OpenSaved() {
    prompter.fileAnswers.push_back(recordingPath);
    Command(kCmdOpenRecording);
    ASSERT_TRUE(UIArena.IsReplaying()) << (prompter.ErrorTexts().empty() ? "" : prompter.ErrorTexts().back());
    ASSERT_NE(UIArena.GetReplayPane(), nullptr);
  }

  UWord chronons = 0;
  std::vector<std::string> endRows;
  std::string recordingPath;
};

TEST_F(ReplayTest, ABattleSavedAndOpenedShowsTheSameBattle) {
  FightAndSave();
  Recording recording;
  std::string why;
  ASSERT_TRUE(ReadRecording(recordingPath, recording, why)) << why;
  ASSERT_EQ(recording.robots.size(), 3u);
  EXPECT_EQ(recording.robots[1].name, "Pollux");

  OpenSaved();
  ReplayPlayer* player = UIArena.GetReplay();
  EXPECT_EQ(player->GetLength(), chronons);
  EXPECT_EQ(player->GetPosition(), 0u);
  // While a recording is shown the arena's robots stay as they are.
  for (int id : {kCmdStartBattle, kCmdOpen, kCmdNew, kCmdClose, kStationDraftingBoard})
    EXPECT_FALSE(MenuEnabled(id)) << id;
  EXPECT_TRUE(MenuEnabled(kCmdSaveRecording));
  EXPECT_TRUE(MenuEnabled(kCmdCloseRecording));

  Click("ReplayEnd");
  EXPECT_EQ(player->GetPosition(), chronons);
  EXPECT_EQ(Rows(), endRows);

  // The robots put aside come back, the selection with them.
  SelectedRobot = 2;
  Command(kCmdCloseRecording);
  EXPECT_FALSE(UIArena.IsReplaying());
  EXPECT_EQ(UIArena.GetReplayPane(), nullptr);
  ASSERT_EQ(TheArena.GetNumRobots(), 3u);
  EXPECT_STREQ(TheArena.GetRobot(2).GetRobotName(), "Hound");
  EXPECT_TRUE(MenuEnabled(kCmdStartBattle));
}

// The game keeps each robot's file between battles while the robot does not
// change: every edit, whatever made it, reaches the next battle's recording,
// and a robot left alone keeps the bytes it had.
TEST_F(ReplayTest, ABattleAfterAnEditRecordsTheEditedRobot) {
  FightAndSave();
  // The robots' files as the recording of the battle now in the arena holds them.
  auto recorded = [](std::size_t slot) {
    const Recording* recording = CurrentBattleRecording();
    return recording != nullptr && slot < recording->robots.size() ? recording->robots[slot].bot
                                                                   : std::string("(none)");
  };
  auto written = [](UWord slot) {
    std::string bytes;
    EXPECT_TRUE(TheArena.GetRobot(slot).SaveToBytes(bytes, "test"));
    return bytes;
  };
  // Starts a battle, lets the game keep its start, and stops it.
  auto fight = [] {
    Command(kStationArena);
    Command(kCmdStartBattle);
    ASSERT_TRUE(TournamentManager.GetBattleState());
    Pump();
    if (TournamentManager.GetBattleState()) Command(kCmdStartBattle);
  };
  const std::string pollux = recorded(1);
  ASSERT_TRUE(pollux == written(1));
  struct Edit {
    const char* what;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"renamed",
       [&] {
         prompter.textAnswers = {{true, "Castor Two"}};
         Command(kCmdRename);
       }},
      {"source compiled on the drafting board",
       [] {
         SelectedRobot = 0;
         Command(kStationDraftingBoard);
         ASSERT_TRUE(DraftingBoard.Exists());
         DraftingBoard.sourceText->SetText("{ edited }\nmain:\n  aim 5 + aim' store\n  sync main jump\n");
         Command(kCmdCompile);
       }},
      {"hardware",
       [] {
         HARDWARE hardware = TheArena.GetRobot(0).GetHardware();
         hardware.energy += 10;
         TheArena.GetRobot(0).SetHardware(hardware);
       }},
      {"icon pixels painted in place", [] { TheArena.GetRobot(0).GetIcon(0)[77] ^= 0xFF; }},
      {"reverted to its file",
       [&] {
         prompter.dialogAnswers = {PressButton(kIdSave)};
         Command(kCmdRevert);
       }},
  };
  std::string before = recorded(0);
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    SelectedRobot = 0;
    edit.make();
    fight();
    // (Leaving a station hands its edits to the robot: the robot is read after the battle's start.)
    const std::string now = written(0);
    ASSERT_TRUE(now != before);
    EXPECT_TRUE(recorded(0) == now);
    EXPECT_TRUE(recorded(1) == pollux);
    before = now;
  }
  // Saved, the recording holds the robot as it was last fought.
  const std::string path = Scratch("after-edits.gxr");
  prompter.fileAnswers.push_back(path);
  Command(kCmdSaveRecording);
  Recording saved;
  std::string why;
  ASSERT_TRUE(ReadRecording(path, saved, why)) << why;
  EXPECT_TRUE(saved.robots[0].bot == written(0));
}

TEST_F(ReplayTest, TheTimelineSeeksAndTheButtonsStep) {
  FightAndSave();
  OpenSaved();
  ReplayPlayer* player = UIArena.GetReplay();
  const BattleTimeline& t = player->GetTimeline();
  Timeline* timeline = Find<Timeline>("ReplayTimeline");
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->GetLength(), chronons);
  // A mark where each robot died, in its slot's colour.
  std::size_t deaths = 0;
  for (const RobotTimeline& r : t.robots) deaths += r.died != 0 ? 1 : 0;
  EXPECT_EQ(timeline->GetMarkers().size(), deaths);
  ASSERT_GT(deaths, 0u);

  const int width = timeline->GetClientSize().GetWidth();
  ASSERT_GT(width, 40) << "pane " << UIArena.GetReplayPane()->GetSize().GetWidth() << "x"
                       << UIArena.GetReplayPane()->GetSize().GetHeight() << " frame "
                       << MainFrame->GetClientSize().GetWidth() << "x"
                       << MainFrame->GetClientSize().GetHeight() << " shown "
                       << UIArena.GetReplayPane()->IsShown();
  for (int x : {width * 2 / 3, width / 4, width - 1, 3 * width / 5}) {
    ASSERT_EQ(timeline->GetClientSize().GetWidth(), width) << "the timeline keeps its width";
    ClickTimeline(timeline, x);
    const UWord at = timeline->XToChronon(x, width);
    ASSERT_EQ(player->GetPosition(), at) << "x " << x;
    EXPECT_EQ(timeline->GetValue(), at);
    EXPECT_EQ(Comparable(Rows(), t, at), RowsFromTimeline(t, at)) << "after a seek to " << at;
    for (int k = 0; k < ReplayPane::kCharts; ++k)
      EXPECT_EQ(UIArena.GetReplayPane()->GetChart(k)->GetCursorStep(), at);
    EXPECT_EQ(Find<wxStaticText>("ReplayChronon")->GetLabel(), wxString::Format("%u / %u", at, chronons));

    Click("ReplayBack");
    ASSERT_EQ(player->GetPosition(), at - 1);
    EXPECT_EQ(Comparable(Rows(), t, at - 1), RowsFromTimeline(t, at - 1)) << "one back from " << at;
    EXPECT_EQ(timeline->GetValue(), at - 1);
    Click("ReplayForward");
    EXPECT_EQ(player->GetPosition(), at);
    EXPECT_EQ(Comparable(Rows(), t, at), RowsFromTimeline(t, at));
  }
  Click("ReplayStart");
  EXPECT_EQ(player->GetPosition(), 0u);
  Click("ReplayBack");  // nothing before the start
  EXPECT_EQ(player->GetPosition(), 0u);

  // Play at Fastest runs to the end and stops there.
  Command(kCmdFastest);
  Click("ReplayPlay");
  EXPECT_TRUE(UIArena.GetReplayPane()->IsPlaying());
  wxStopWatch clock;
  while (player->GetPosition() < chronons && clock.Time() < 20000) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  EXPECT_EQ(player->GetPosition(), chronons);
  wxTheApp->Yield(true);
  EXPECT_FALSE(UIArena.GetReplayPane()->IsPlaying());
  EXPECT_EQ(Rows(), endRows);
}

TEST_F(ReplayTest, ExportsTheFrameThePlotsAndAnAnimation) {
  EnsureImageHandlers();
  FightAndSave();
  OpenSaved();
  ReplayPlayer* player = UIArena.GetReplay();
  UIArena.ShowChronon(7);

  // The frame shown, as a PNG of the arena view's own drawing.
  const std::string frame = Scratch("frame.png");
  prompter.fileAnswers.push_back(frame);
  Click("ReplaySaveFrame");
  wxImage saved;
  ASSERT_TRUE(saved.LoadFile(frame, wxBITMAP_TYPE_PNG));
  EXPECT_TRUE(SamePixels(saved, Rendered(UIArena.zoomLevel)));

  // The plots as SVG and as PNG.
  const std::string svg = Scratch("plots.svg"), png = Scratch("plots.png");
  prompter.fileAnswers.push_back(svg);
  Click("ReplaySavePlot");
  const std::string drawing = ReadFile(svg);
  EXPECT_NE(drawing.find("<svg"), std::string::npos);
  EXPECT_NE(drawing.find("Pollux"), std::string::npos);
  EXPECT_NE(drawing.find("</svg>"), std::string::npos);
  prompter.fileAnswers.push_back(png);
  Click("ReplaySavePlot");
  wxImage plots;
  ASSERT_TRUE(plots.LoadFile(png, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(plots.GetWidth(), 720);
  EXPECT_EQ(plots.GetHeight(), 3 * 180);
  EXPECT_TRUE(prompter.ErrorTexts().empty()) << prompter.ErrorTexts().front();

  // The animation: chronons 2 to 26, every 4th, at zoom 2.
  const std::string gif = Scratch("battle.gif");
  prompter.dialogAnswers.push_back([](wxDialog& dialog) {
    auto* animation = dynamic_cast<AnimationDialog*>(&dialog);
    EXPECT_NE(animation, nullptr);
    if (animation == nullptr) return static_cast<int>(kIdCancel);
    animation->SetField("txtAnimationFrom", "2");
    animation->SetField("txtAnimationTo", "26");
    animation->SetField("txtAnimationEvery", "4");
    animation->SetField("txtAnimationZoom", "2");
    return Press(dialog, kIdOK);
  });
  prompter.fileAnswers.push_back(gif);
  Command(kCmdExportAnimation);
  EXPECT_EQ(prompter.dialogs.back(), "rsrcExportAnimation");
  ASSERT_TRUE(wxFileName::FileExists(gif))
      << (prompter.ErrorTexts().empty() ? "" : prompter.ErrorTexts().back());
  EXPECT_EQ(player->GetPosition(), 7u) << "the chronon shown before the export";
  ASSERT_EQ(wxImage::GetImageCount(gif, wxBITMAP_TYPE_GIF), 7);
  // Each frame is what the arena view draws at its chronon.
  UIArena.ShowChronon(2);
  for (int k = 0; k < 7; ++k) {
    if (k > 0)
      for (int s = 0; s < 4; ++s) UIArena.StepReplay(true);
    wxImage decoded;
    ASSERT_TRUE(decoded.LoadFile(gif, wxBITMAP_TYPE_GIF, k));
    EXPECT_TRUE(SamePixels(decoded, Rendered(2))) << "frame " << k;
  }
  const std::size_t errors = prompter.ErrorTexts().size();

  // A refused export says why and leaves an existing file as it was; one that
  // cannot be written leaves nothing.
  const std::string kept = Scratch("kept.gif");
  { std::ofstream(kept) << "old"; }
  prompter.dialogAnswers.push_back([](wxDialog& dialog) {
    dynamic_cast<AnimationDialog&>(dialog).SetField("txtAnimationZoom", "9");
    return Press(dialog, kIdOK);
  });
  prompter.fileAnswers.push_back(kept);
  Command(kCmdExportAnimation);
  ASSERT_EQ(prompter.ErrorTexts().size(), errors + 1);
  EXPECT_NE(prompter.ErrorTexts().back().Find("zoom"), wxNOT_FOUND) << prompter.ErrorTexts().back();
  EXPECT_EQ(ReadFile(kept), "old");
  const std::string nowhere = Scratch("no-such-folder/battle.gif");
  prompter.dialogAnswers.push_back(PressButton(kIdOK));
  prompter.fileAnswers.push_back(nowhere);
  Command(kCmdExportAnimation);
  ASSERT_EQ(prompter.ErrorTexts().size(), errors + 2);
  EXPECT_FALSE(wxFileName::Exists(nowhere));
  EXPECT_FALSE(wxFileName::DirExists(Scratch("no-such-folder")));
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedWithTheReadersMessage) {
  FightAndSave();
  std::string bytes = ReadFile(recordingPath);
  const std::string cut = Scratch("cut.gxr");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  Recording unused;
  std::string why;
  ASSERT_FALSE(ReadRecording(cut, unused, why));
  for (int way = 0; way < 2; ++way) {
    const std::size_t errors = prompter.ErrorTexts().size();
    if (way == 0) {
      prompter.fileAnswers.push_back(cut);
      Command(kCmdOpenRecording);
    } else {
      wxArrayString files;
      files.Add(cut);
      EXPECT_EQ(OpenFiles(files), 0);  // named on the command line or dropped
    }
    ASSERT_EQ(prompter.ErrorTexts().size(), errors + 1);
    EXPECT_EQ(prompter.ErrorTexts().back(), wxString(why));
    EXPECT_FALSE(UIArena.IsReplaying());
    ASSERT_EQ(TheArena.GetNumRobots(), 3u);
    EXPECT_STREQ(TheArena.GetRobot(0).GetRobotName(), "Castor");
  }
  // A sound one dropped on the window is shown.
  wxArrayString files;
  files.Add(recordingPath);
  EXPECT_EQ(OpenFiles(files), 1);
  EXPECT_TRUE(UIArena.IsReplaying());
}

// `gantrex --export-gif` as a script runs it: the file and its frames, or
// the reason on standard error and no file.
TEST(ExportGifCommand, WritesTheAnimationOrSaysWhyNot) {
  EnsureImageHandlers();
  InitMath();
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  for (const char* name : kRobots)
    ASSERT_TRUE(TheArena.OpenRobot((SourceDir() + "/robots/" + name + ".bot").c_str()));
  TheArena.SetSeed(5);
  TheArena.StartBattle(true, true);
  Recording recording;
  std::string why;
  ASSERT_TRUE(CaptureBattle(60, 0, {}, recording, why)) << why;
  TheArena.StopBattle();
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  const std::string dir = TempPath("gx_export_gif_", "");
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const std::string rec = dir + "/battle.gxr", out = dir + "/battle.gif";
  ASSERT_TRUE(WriteRecording(recording, rec, why)) << why;

  const auto game = [](const std::vector<std::string>& args) {
    std::string command = Quote(GX_GAME_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    const std::string err = TempPath("gx_export_gif_", "err");
    command += " >/dev/null 2>" + Quote(err) + " </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.err = ReadFile(err);
    return run;
  };
  BattleTimeline timeline;
  ASSERT_TRUE(BuildTimeline(recording, timeline, why)) << why;
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  ASSERT_GE(timeline.chronons, 20u);
  CliRun run = game({"--export-gif", out, "--from", "10", "--to", "50", "--every", "5", rec});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(wxImage::GetImageCount(out, wxBITMAP_TYPE_GIF),
            static_cast<int>((std::min<UWord>(50, timeline.chronons) - 10) / 5 + 1));
  wxImage first;
  ASSERT_TRUE(first.LoadFile(out, wxBITMAP_TYPE_GIF, 0));
  EXPECT_EQ(first.GetWidth(), recording.width);

  // Refused: a damaged recording (exit 1, the reader's reason), a missing one
  // and wrong options (exit 2); no file is left.
  const std::string cut = dir + "/cut.gxr", none = dir + "/none.gif";
  const std::string bytes = ReadFile(rec);
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
  Recording unused;
  std::string reason;
  ASSERT_FALSE(ReadRecording(cut, unused, reason));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  for (const Case& c :
       {Case{{"--export-gif", none, cut}, 1, reason},
        Case{{"--export-gif", none, dir + "/missing.gxr"}, 2, "missing.gxr"},
        Case{{"--export-gif", none, "--every", "0", rec}, 2, "--every"},
        Case{{"--export-gif", none, "--zoom", "5", rec}, 2, "--zoom"},
        Case{
            {"--export-gif", none, "--from", std::to_string(timeline.chronons + 1), rec}, 1, "after its end"},
        Case{{"--export-gif", none, "--frames", rec}, 2, "unknown option --frames"},
        Case{{"--export-gif", none}, 2, "no recording"}}) {
    run = game(c.args);
    EXPECT_EQ(run.exitCode, c.status) << c.args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(wxFileName::Exists(none)) << c.args.back();
  }
}
