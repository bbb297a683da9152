// The recording reader on arbitrary bytes, twice: as a whole file (the first
// line, the length and the checksum must hold), and as the contents behind a
// first line made to fit them, so that the checks of the contents themselves
// are reached. Whatever reads must write and read back to the same recording.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/messages.h"
#include "core/record/recording.h"

namespace {

bool Same(const Recording& a, const Recording& b) {
  if (a.madeBy != b.madeBy || a.seed != b.seed || a.random != b.random || a.width != b.width ||
      a.height != b.height || a.maxChronons != b.maxChronons || a.afterEnd != b.afterEnd ||
      a.maxPoints != b.maxPoints || a.robots.size() != b.robots.size())
    return false;
  for (std::size_t i = 0; i < a.robots.size(); ++i) {
    const RecordedRobot &x = a.robots[i], &y = b.robots[i];
    if (x.team != y.team || x.history != y.history || x.record != y.record || x.bot != y.bot) return false;
  }
  return true;
}

void Check(const std::string& bytes) {
  Recording recording;
  std::string why;
  if (!DecodeRecording(bytes, recording, why)) {
    if (why.empty()) __builtin_trap();
    return;
  }
  Recording again;
  if (!DecodeRecording(EncodeRecording(recording), again, why) || !Same(recording, again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  char header[80];
  std::snprintf(header, sizeof header, "GANTREX-RECORDING %u %zu %08x\n", kRecordingFormat, bytes.size(),
                static_cast<unsigned>(Crc32(bytes)));
  Check(header + bytes);
  return 0;
}
