#include "tests/support/recording_sink.h"
