// Sensors. Stub: the scanner reads nothing yet.
#include "core/processor/cpu.h"

Word CPU::Scan(Word) { return 0; }
