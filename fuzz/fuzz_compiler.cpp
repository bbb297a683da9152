// The compiler on arbitrary text: compile, count and select tokens. Any byte
// sequence must end in code or a refusal, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/language/compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);  // stops at the first NUL, as a C string
  auto code = CompileRobot(source.c_str(), false);
  auto count = CompileRobot(source.c_str(), true);
  if (code && count && count->length + 1 != code->length) __builtin_trap();  // counting must agree
  if (code) {
    SelectToken(source.c_str(), code->length / 2);
  }
  return 0;
}
