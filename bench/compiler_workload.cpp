// The compiler's workload for bench/compiler_figures.sh (run under callgrind
// or timed):
//   compiler_workload mixed TIMES         compile bench::MixedSource TIMES times
//   compiler_workload defines N TIMES     compile bench::ManyDefines(N) TIMES times
//   compiler_workload time-defines N      median wall time of 5 compilations of ManyDefines(N)
// Prints the words of one compilation (and the seconds for time-defines).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/compiler_sources.h"
#include "core/language/compiler.h"

namespace {

UWord CompileTimes(const std::string& source, int times) {
  UWord words = 0;
  for (int k = 0; k < times; ++k) {
    std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), false);
    if (block == nullptr) {
      std::fprintf(stderr, "the generated source did not compile\n");
      std::exit(1);
    }
    words = block->length;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "mixed" && argc == 3) {
    std::printf("%u\n", CompileTimes(bench::MixedSource(), std::atoi(argv[2])));
    return 0;
  }
  if (mode == "defines" && argc == 4) {
    std::printf("%u\n", CompileTimes(bench::ManyDefines(std::atoi(argv[2])), std::atoi(argv[3])));
    return 0;
  }
  if (mode == "time-defines" && argc == 3) {
    const std::string source = bench::ManyDefines(std::atoi(argv[2]));
    std::vector<double> seconds;
    UWord words = 0;
    for (int k = 0; k < 5; ++k) {
      const auto start = std::chrono::steady_clock::now();
      words = CompileTimes(source, 1);
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%u %.4f\n", words, seconds[seconds.size() / 2]);
    return 0;
  }
  std::fprintf(stderr,
               "usage: compiler_workload mixed TIMES | defines N TIMES | time-defines N\n");
  return 2;
}
