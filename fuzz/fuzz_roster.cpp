// The roster reader on arbitrary bytes: it reads, and what it read writes and
// reads back to the same entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/tournament/roster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = "/tmp/gx_fuzz_" + std::to_string(getpid()) + "_in.ros";
  static const std::string out = "/tmp/gx_fuzz_" + std::to_string(getpid()) + "_out.ros";
  std::FILE* f = std::fopen(in.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::vector<std::string> entries;
  if (!ReadRoster(in.c_str(), entries)) return 0;
  bool hasLineBreakInside = false;
  for (const std::string& e : entries)
    if (e.find('\n') != std::string::npos || e.find('\r') != std::string::npos) hasLineBreakInside = true;
  if (hasLineBreakInside || !WriteRoster(out.c_str(), entries)) return 0;
  std::vector<std::string> again;
  if (!ReadRoster(out.c_str(), again) || again != entries) __builtin_trap();
  return 0;
}
