// The compiler on arbitrary text: compile, count, select tokens, map the
// words to the source and lint. Any byte sequence must end in code or a
// refusal, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/language/compiler.h"
#include "core/language/lint.h"
#include "core/language/sourcemap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);  // stops at the first NUL, as a C string
  auto code = CompileRobot(source.c_str(), false);
  auto count = CompileRobot(source.c_str(), true);
  if (code && count && count->length + 1 != code->length) __builtin_trap();  // counting must agree
  if (code) {
    SelectToken(source.c_str(), code->length / 2);
    // The map holds the same words, one location per word.
    SourceMap map;
    if (!BuildSourceMap(source.c_str(), map) || map.Words() != code->code ||
        map.Locations().size() != code->code.size())
      __builtin_trap();
    LintRobot(source.c_str());
  }
  return 0;
}
