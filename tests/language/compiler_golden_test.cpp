// The compiler's results on the fuzzing corpus and the sample sources stay
// what they were before it was made fast: every word and message of compile
// and count mode, and what SelectToken selects, hashed per file and compared
// with tests/data/language/compiler_corpus.golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/language/compiler.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace {

std::string Messages(const RecordingSink& sink) {
  std::string s;
  for (const RecordedMessage& m : sink.messages)
    s += " [" + std::to_string(m.kind) + "|" + m.text + "|" + std::to_string(m.position) + "," +
         std::to_string(m.length) + "]";
  return s;
}

// Three lines: compile, count, SelectToken at eight addresses.
std::string Outcome(const std::string& source) {
  std::string out;
  for (const bool countOnly : {false, true}) {
    RecordingSink sink;
    std::unique_ptr<CodeBlock> block = CompileRobot(source.c_str(), countOnly);
    if (block == nullptr) {
      out += "FAIL";
    } else {
      out += "len " + std::to_string(block->length) + ":";
      for (Word w : block->code) out += " " + std::to_string(w);
    }
    out += Messages(sink) + "\n";
  }
  RecordingSink sink;
  for (unsigned long address : {0ul, 1ul, 2ul, 3ul, 5ul, 8ul, 13ul, 100ul})
    out += SelectToken(source.c_str(), address) ? "S1" : "S0";
  out += Messages(sink) + "\n";
  return out;
}

std::uint64_t Fnv64(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char ch : text) h = (h ^ ch) * 0x100000001b3ull;
  return h;
}

TEST(CompilerGolden, CorpusOutcomesUnchanged) {
  std::ifstream golden(TestData("language/compiler_corpus.golden"));
  ASSERT_TRUE(golden.good());
  std::string line;
  int files = 0;
  while (std::getline(golden, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.rfind(' ');
    const std::string path = line.substr(0, space);
    std::ifstream in(SourceDir() + "/" + path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str().c_str();  // the compiler reads up to a NUL
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv64(Outcome(source))));
    EXPECT_EQ(std::string(hash), line.substr(space + 1)) << path << ":\n" << Outcome(source);
    ++files;
  }
  EXPECT_GT(files, 70);
}

}  // namespace
