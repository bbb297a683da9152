// The robot file reader on arbitrary bytes; whatever loads must save and load
// again to the same robot.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/documents/robot.h"

namespace {

std::string TempPath(const char* what) {
  return "/tmp/gx_fuzz_" + std::to_string(getpid()) + what;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("_in.bot");
  static const std::string copy = TempPath("_copy.bot");
  if (!WriteFile(input, data, size)) return 0;
  Robot robot;
  if (robot.Load(input.c_str())) {
    // A robot that loads must survive a save and a second load.
    Robot second = robot;
    if (second.SetSaveFile(copy.c_str()) && second.Save()) {
      Robot again;
      if (!again.Load(copy.c_str())) __builtin_trap();
      if (again.GetCodeLength() != robot.GetCodeLength() || again.GetNumIcons() > robot.GetNumIcons())
        __builtin_trap();
    }
    robot.Compile();
  }
  return 0;
}
