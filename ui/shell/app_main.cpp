// The game's entry point (kept out of the shell library so that the tests can
// start the same application object).
#include "ui/shell/app.h"

wxIMPLEMENT_APP_NO_MAIN(GantrexApp);

int main(int argc, char** argv) {
  // Answered before the toolkit starts, which needs a display.
  if (AsksForVersion(argc, argc > 1 ? argv[1] : nullptr)) return PrintGantrexVersion();
  return wxEntry(argc, argv);
}
