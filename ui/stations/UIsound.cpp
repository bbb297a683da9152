/*
 * Defines the single recording studio station object that the header declares.
 */
#include "ui/stations/UIsound.h"

// The one instance; its methods report success and do nothing.
cRecording RecordingStudio;
