#include "ui/shell/app.h"

#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/arena/robomath.h"
#include "core/messages.h"
#include "core/version.h"
#include "ui/datapath.h"
#include "ui/shell/arenaview.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/gantrex.h"
#include "ui/shell/history.h"
#include "ui/shell/main.h"
#include "ui/shell/openfiles.h"
#include "ui/shell/prefs.h"
#include "ui/shell/recordings.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIhard.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/UIsound.h"
#include "ui/stations/debugger.h"
#include "ui/stations/editor.h"

namespace {

// The help book "help": a zipped book, a packed book or a book project, in
// the first data folder that holds one; empty when there is none.
wxString HelpBookPath() {
  for (const char* extension : {".zip", ".htb", ".hhp"}) {
    std::string path = DataPath(std::string("help") + extension);
    if (wxFileName::FileExists(path))
      return wxString(path.substr(0, path.size() - std::string(extension).size()));
  }
  return wxString();
}

void ShowSplash() {
  if (!RegisterSplashBitmap() || !RegisterDialogResource("rsrcSplash")) return;  // no picture, no splash
  SplashDialog* splash = new SplashDialog(MainFrame);
  if (!splash->IsLoaded()) {
    splash->Destroy();
    return;
  }
  splash->Show();
  splash->CentreOnParent(wxBOTH);
}

}  // namespace

bool AsksForVersion(int argc, const char* first) {
  return argc > 1 && first != nullptr && std::strcmp(first, "--version") == 0;
}

int PrintGantrexVersion() {
  errno = 0;
  std::printf("gantrex %s\n", kGantrexVersion);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "gantrex: cannot write the version: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return 1;
}

GantrexApp::GantrexApp() { UseXdgPreferences(); }

int GantrexApp::OnRun() { return windowless_ ? windowlessStatus_ : wxApp::OnRun(); }

bool GantrexApp::OnInit() {
  // The version alone: no window, no file opened.
  if (argc > 1 && AsksForVersion(argc, argv[1].utf8_str().data())) {
    windowless_ = true;
    windowlessStatus_ = PrintGantrexVersion();
    return true;
  }
  // `gantrex --export-gif ...` writes an animation and ends without a window.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(std::string(argv[i].fn_str()));
  if (IsExportGifCommand(args)) {
    windowless_ = true;
    windowlessStatus_ = RunExportGif(args);
    return true;
  }
  ForgetLastBattle();
  ForgetTournamentHistory();
  // Messages and the core's calls towards the view reach this window from now on.
  InstallGuiMessageSink();
  InstallArenaView();
  static bool archivesKnown = false;
  if (!archivesKnown) {
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    archivesKnown = true;
  }

  MainFrame = new MainWindow;
  ReadPrefs();
  ShowSplash();
  RegisterDialogResources();

  delete HelpController;
  HelpController = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, MainFrame);
  wxString book = HelpBookPath();
  if (!book.empty()) HelpController->Initialize(book);

  SetAppName("Gantrex II");
  SetClassName("GantrexII");
  SetTopWindow(MainFrame);

  cStation* const stations[] = {&UIArena,     &DraftingBoard,   &HardwareStore,
                                &IconFactory, &RecordingStudio, &Debugger};
  for (cStation* station : stations) {
    if (!station->Create()) {
      Error("Error initializing stations");
      return false;
    }
  }
  InitMath();

  UIArena.Init();
  CurrentStationClass = &UIArena;
  CurrentStation = kStationArena;

  MainFrame->Show();
  PlaceMainFrame();
  // The splash was made before the main window was shown: it goes back on top
  // (a window manager would otherwise leave it behind the main window).
  if (wxWindow* splash = wxWindow::FindWindowByName("rsrcSplash")) {
    splash->Raise();
    wxTheApp->CallAfter([] {
      if (MainFrame == nullptr) return;
      if (wxWindow* still = wxWindow::FindWindowByName("rsrcSplash")) still->Raise();
    });
  }
  // Files dropped on the window or named on the command line (as a file
  // manager names the robot the player opened) are opened like File > Open.
  MainFrame->SetDropTarget(new FileDropTarget);
  wxArrayString files;
  for (int i = 1; i < argc; ++i) {
    wxFileName file(argv[i]);
    file.MakeAbsolute();
    files.Add(file.GetFullPath());
  }
  OpenFiles(files);
  return true;
}
