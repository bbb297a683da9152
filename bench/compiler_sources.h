// Generated robot sources for the compiler's benchmarks (bench_compiler's
// throughput runs use their own; these are the fixed sources the figures of
// bench/compiler_figures.sh are counted on).
#pragma once

#include <string>

namespace bench {

// Defines, labels, numbers, registers (both forms), operators, comments:
// 400 defines (numbers, two-word register reads, addresses, operators) and
// 5,000 labelled blocks, each referring forwards to the next; about 54,000
// words.
inline std::string MixedSource() {
  std::string s;
  const int kDefines = 400;
  const char* const kValues[] = {"aim", "speedx'", "drop", "range"};
  for (int d = 0; d < kDefines; ++d) {
    s += "#!!define d" + std::to_string(d) + " ";
    s += d % 5 == 4 ? std::to_string(d * 7) : std::string(kValues[d % 5]);
    s += "\n";
  }
  const int kBlocks = 5000;
  for (int b = 0; b < kBlocks; ++b) {
    if (b % 10 == 0) s += "{ block " + std::to_string(b) + " } # a comment\n";
    s += "l" + std::to_string(b) + ": aim " + std::to_string(b % 360) + " + aim' store d" +
         std::to_string(b % kDefines) + " dup l" + std::to_string((b + 1) % kBlocks) + " ifg\n";
  }
  return s;
}

// `count` defines, each giving a new name to a number, a register, an
// operator or an earlier define, then one line that uses a thousand of them.
inline std::string ManyDefines(int count) {
  std::string s;
  for (int d = 0; d < count; ++d) {
    s += "#!!define v" + std::to_string(d) + " ";
    switch (d % 4) {
      case 0: s += std::to_string(d); break;
      case 1: s += "aim"; break;
      case 2: s += "store"; break;
      default: s += "v" + std::to_string(d / 2); break;
    }
    s += "\n";
  }
  for (int d = 0; d < count; d += count / 1000 + 1) s += "v" + std::to_string(d) + " ";
  s += "\n";
  return s;
}

}  // namespace bench
