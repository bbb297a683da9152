// The hardware block reader on arbitrary text; a block that reads must price
// and validate and write back to a block that reads to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/documents/hardware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (f == nullptr) return 0;
  HARDWARE hw;
  ZeroHardware(hw);
  bool ok = ReadHardware(f, hw);
  std::fclose(f);
  if (!ok) return 0;
  (void)HardwareCost(hw, 0);
  if (ValidateHardware(hw, 0) != HardwareViolations(hw, 0).empty()) __builtin_trap();
  char buffer[4096];
  std::FILE* out = fmemopen(buffer, sizeof buffer, "w");
  if (out == nullptr) return 0;
  bool wrote = WriteHardware(out, hw);
  long written = std::ftell(out);
  std::fclose(out);
  if (!wrote || written <= 0 || written + 16 >= static_cast<long>(sizeof buffer)) return 0;
  // WriteHardware writes the body; the reader takes it up to END_HARDWARE.
  std::strcpy(buffer + written, " END_HARDWARE\n");
  std::FILE* back = fmemopen(buffer, std::strlen(buffer), "rb");
  if (back == nullptr) return 0;
  HARDWARE again;
  ZeroHardware(again);
  if (!ReadHardware(back, again)) __builtin_trap();
  std::fclose(back);
  if (again != hw) __builtin_trap();
  return 0;
}
