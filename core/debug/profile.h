// A robot's profile: how many words it executed at each address of its code,
// counted through the processor's probe (CpuProbe) that the debugger uses, so
// that an unprofiled battle runs the plain turn loop and pays nothing; and the
// chronons in which its turn ended because its instruction budget was spent
// (rather than by `sync`, an error or its death).
//
// The counts are summed per source line and per subroutine (the stretch of
// code from a label to the next label) with the robot's source map and
// labels; every sum adds up to the words counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/processor/cpu.h"
#include "core/word.h"

class SourceMap;
struct RobotSymbols;

class Profiler : private CpuProbe {
 public:
  Profiler() = default;
  ~Profiler() override;
  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  // Profiles the robot in arena slot `slot` (it becomes the arena's
  // debuggee; there is one at a time) from now on, with empty counts.
  // False when there is no robot in that slot.
  bool Attach(UWord slot);
  // Stops profiling; the counts stay.
  void Detach();

  // Call after each Arena::SimulateChronon: notes whether the robot's turn in
  // that chronon (`chronon`, the number it ran as) ended with its budget
  // spent.
  void EndChronon(UWord chronon);

  // Words executed per address (index: the address; the code's length).
  const std::vector<uint64_t>& Counts() const { return counts_; }
  // All words executed.
  uint64_t Total() const { return total_; }
  // The chronons whose turn ran out of instructions, in order.
  const std::vector<UWord>& SpentChronons() const { return spent_; }

 private:
  bool BeforeWord(const CPU& cpu) override;

  Word slot_ = -1;
  std::vector<uint64_t> counts_;
  uint64_t total_ = 0;
  uint64_t totalAtChronon_ = 0;  // total_ when the last chronon ended
  Word lastWord_ = 0;            // the word executed last
  std::vector<UWord> spent_;
};

// Words executed per source line: one entry per line that has any, in line
// order. Words whose address the map does not hold are left out (none when
// the map belongs to the profiled code).
struct LineCount {
  Word line = 0;
  uint64_t words = 0;
};
std::vector<LineCount> CountsByLine(const SourceMap& map, const std::vector<uint64_t>& counts);

// Words executed per subroutine: the code from a label's address up to the
// next label's; the code before the first label is the subroutine named ""
// (the start). A label that shares its address with the next one is named
// with the next (the one nearer the code). One entry per subroutine that ran,
// in address order.
struct RoutineCount {
  std::string label;
  Word address = 0;
  uint64_t words = 0;
};
std::vector<RoutineCount> CountsByRoutine(const RobotSymbols& symbols, const std::vector<uint64_t>& counts);

// Chronon numbers as ranges: "3-10 12 15-16".
std::string ChrononRanges(const std::vector<UWord>& chronons);
