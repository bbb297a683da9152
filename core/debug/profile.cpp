#include "core/debug/profile.h"

#include <algorithm>

#include "core/arena/globals.h"
#include "core/debug/symbols.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/language/sourcemap.h"

Profiler::~Profiler() { Detach(); }

bool Profiler::Attach(UWord slot) {
  Detach();
  if (!TheArena.IsRobot(slot)) return false;
  const CPU& cpu = TheArena.GetPhysicalRobot(slot);
  counts_.assign(static_cast<std::size_t>(std::max<Word>(cpu.GetCodeLength(), 0)), 0);
  total_ = totalAtChronon_ = 0;
  lastWord_ = 0;
  spent_.clear();
  slot_ = static_cast<Word>(slot);
  TheArena.SetDebuggee(slot_, this);
  return true;
}

void Profiler::Detach() {
  if (slot_ >= 0 && TheArena.GetDebuggee() == slot_) TheArena.SetDebuggee(-1, nullptr);
  slot_ = -1;
}

bool Profiler::BeforeWord(const CPU& cpu) {
  const Word pc = cpu.GetPC();
  // A word outside the code is not executed: the robot dies of it.
  if (pc < 0 || static_cast<std::size_t>(pc) >= counts_.size() || pc >= cpu.GetCodeLength()) return false;
  ++counts_[static_cast<std::size_t>(pc)];
  ++total_;
  lastWord_ = cpu.GetCode()[pc];
  return false;
}

void Profiler::EndChronon(UWord chronon) {
  if (slot_ < 0 || !TheArena.IsRobot(static_cast<UWord>(slot_))) return;
  const CPU& cpu = TheArena.GetPhysicalRobot(static_cast<UWord>(slot_));
  const bool ran = total_ != totalAtChronon_;
  totalAtChronon_ = total_;
  // The turn ends when the charged instructions reach the budget, unless
  // `sync` ended it first (a sync that is the budget's last word included)
  // or the robot died of its turn.
  if (ran && cpu.GetKiller() == 0 && lastWord_ != bytecode::OperatorWord(OP_SYNC) &&
      static_cast<int64_t>(cpu.GetInstructions()) >= static_cast<int64_t>(cpu.GetHardware().cpu))
    spent_.push_back(chronon);
}

std::vector<LineCount> CountsByLine(const SourceMap& map, const std::vector<uint64_t>& counts) {
  std::vector<LineCount> lines;
  for (std::size_t a = 0; a < counts.size(); ++a) {
    const SourceLocation* at = map.At(static_cast<Word>(a));
    if (counts[a] == 0 || at == nullptr) continue;
    // Addresses run in source order: lines never decrease along the code.
    if (lines.empty() || lines.back().line != at->line) lines.push_back({at->line, 0});
    lines.back().words += counts[a];
  }
  return lines;
}

std::vector<RoutineCount> CountsByRoutine(const RobotSymbols& symbols, const std::vector<uint64_t>& counts) {
  // The labels by address; of labels at one address the last written wins.
  std::vector<RobotSymbol> labels = symbols.labels;
  std::stable_sort(labels.begin(), labels.end(),
                   [](const RobotSymbol& a, const RobotSymbol& b) { return a.value < b.value; });
  std::vector<RoutineCount> routines;
  std::size_t next = 0;
  RoutineCount current{"", 0, 0};
  for (std::size_t a = 0; a < counts.size(); ++a) {
    while (next < labels.size() && labels[next].value <= static_cast<Word>(a)) {
      if (current.words > 0) routines.push_back(current);
      current = {labels[next].name, labels[next].value, 0};
      ++next;
    }
    current.words += counts[a];
  }
  if (current.words > 0) routines.push_back(current);
  return routines;
}

std::string ChrononRanges(const std::vector<UWord>& chronons) {
  std::string text;
  for (std::size_t i = 0; i < chronons.size();) {
    std::size_t j = i;
    while (j + 1 < chronons.size() && chronons[j + 1] == chronons[j] + 1) ++j;
    if (!text.empty()) text += ' ';
    text += std::to_string(chronons[i]);
    if (j > i) text += '-' + std::to_string(chronons[j]);
    i = j + 1;
  }
  return text;
}
