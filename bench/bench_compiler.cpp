// Compile throughput on generated robot sources of a given token count.
// Items processed are source tokens (comments and define lines not counted),
// so the reported items_per_second is tokens per second; bytes_per_second is
// source bytes. Compare the 250k and 1M runs to see that time stays linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/language/compiler.h"

namespace {

// A source of about `targetTokens` tokens: a few hundred defines (one and two
// words), then blocks each with a label, register reads and writes, numbers,
// operators, a backward and a forward label reference, a brace comment and a
// line comment. Labels stay under the compiler's 9999-label limit.
std::string GenerateSource(long targetTokens, long* tokenCount) {
  std::string s;
  s.reserve(static_cast<std::size_t>(targetTokens) * 6);
  long count = 0;
  const int kDefines = 300;
  for (int d = 0; d < kDefines; ++d) {
    s += "#!!define def" + std::to_string(d) + (d % 3 == 0 ? " aim\n" : " " + std::to_string(d * 7) + "\n");
  }
  const long kBlocks = 5000;
  const long perBlock = targetTokens / kBlocks;
  for (long b = 0; b < kBlocks; ++b) {
    const std::string label = "block" + std::to_string(b);
    const std::string next = "block" + std::to_string(b + 1 < kBlocks ? b + 1 : 0);
    s += label + ":\n  { block " + std::to_string(b) + " } # moves and fires\n";
    ++count;
    long inBlock = 1;
    int k = 0;
    while (inBlock + 12 <= perBlock) {
      const std::string def = "def" + std::to_string((b * 7 + k) % kDefines);
      s += "  aim " + std::to_string(k * 13 % 360) + " + aim' store " + def + " range 50 < " + label +
           " ifg\n  movex' " + def + " sto " + next + " jump\n";
      // 16 tokens per line pair
      inBlock += 16;
      count += 16;
      ++k;
    }
  }
  if (tokenCount != nullptr) *tokenCount = count;
  return s;
}

void BM_Compile(benchmark::State& state) {
  long tokenCount = 0;
  const std::string source = GenerateSource(state.range(0), &tokenCount);
  std::size_t words = 0;
  for (auto _ : state) {
    std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), false);
    if (block == nullptr) {
      state.SkipWithError("the generated source did not compile");
      return;
    }
    words = block->length;
    benchmark::DoNotOptimize(block->code.data());
  }
  state.SetItemsProcessed(state.iterations() * tokenCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  state.counters["tokens"] = static_cast<double>(tokenCount);
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_Compile)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CountOnly(benchmark::State& state) {
  long tokenCount = 0;
  const std::string source = GenerateSource(state.range(0), &tokenCount);
  for (auto _ : state) {
    std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), true);
    benchmark::DoNotOptimize(block.get());
  }
  state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_CountOnly)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Selecting the token of the last instruction walks the whole source.
void BM_SelectLastToken(benchmark::State& state) {
  long tokenCount = 0;
  const std::string source = GenerateSource(state.range(0), &tokenCount);
  std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), false);
  const unsigned long last = block != nullptr ? block->length - 2 : 0;
  for (auto _ : state) benchmark::DoNotOptimize(SelectToken(source.c_str(), last));
  state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_SelectLastToken)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A source whose last token is an unknown name: the error lookup walks once.
void BM_UnknownTokenAtEnd(benchmark::State& state) {
  long tokenCount = 0;
  const std::string source = GenerateSource(state.range(0), &tokenCount) + " nowhere\n";
  for (auto _ : state) benchmark::DoNotOptimize(CompileRobot(source.c_str(), false));
  state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_UnknownTokenAtEnd)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
