// The recording studio station, meant for a robot's sounds. It takes part in
// start-up like every station but shows nothing and changes nothing; its View
// command is never enabled.
#pragma once

#include "ui/stations/station.h"

class cRecording : public cStation {
 public:
  bool Create() override { return true; }
  void Destroy() override {}
  bool Init() override { return true; }
  bool Deinit() override { return true; }
  void Redraw(wxDC&) override {}
  void Resize() override {}
  void Update() override {}
};

extern cRecording RecordingStudio;
