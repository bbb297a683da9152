// The game's entry point (kept out of the shell library so that the tests can
// start the same application object).
#include "ui/shell/app.h"

wxIMPLEMENT_APP(GantrexApp);
