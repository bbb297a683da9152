/*
 * Builds a debugger's symbol list by compiling a robot's source silently and reading the
 * compiler's token and define records. Labels are collected first, so that a define whose compiled
 * value is a label placeholder can take that label's address. Find then searches the defines
 * before the labels, so a define hides a label of the same name.
 */
#include "core/debug/symbols.h"

#include <cstring>
#include <memory>

#include "core/language/compiler.h"
#include "core/language/encoding.h"

const RobotSymbol* RobotSymbols::Find(const std::string& name) const {
  for (const RobotSymbol& d : defines)
    if (d.name == name) return &d;
  for (const RobotSymbol& l : labels)
    if (l.name == name) return &l;
  return nullptr;
}

bool CollectRobotSymbols(const char* source, RobotSymbols* symbols) {
  *symbols = RobotSymbols();
  if (source == nullptr) return false;
  CompileRecord record;
  if (CompileQuietly(source, record) == nullptr) return false;
  // Labels: the tokens that compile to no word. Their names are matched
  // lowercased, as the compiler matches them.
  std::vector<std::string> lowered;
  for (const TokenRecord& t : record.tokens) {
    if (t.words != 0) continue;
    std::string text(source + t.position, t.length);
    // The token text ends with the label's colon; cutting at the last colon keeps the name exactly
    // as written.
    text.resize(text.rfind(':'));
    symbols->labels.push_back({text, t.address, false});
    strtolower(text);
    lowered.push_back(text);
  }
  for (const DefineRecord& d : record.defines) {
    RobotSymbol s{d.name, d.value.words[0], d.value.kind == TokenValue::kTwoWords};
    if (bytecode::IsPlaceholder(s.value)) {
      // A define of a label: the label's address.
      std::string value(source + d.valuePosition, d.valueLength);
      strtolower(value);
      // lowered and labels are filled in step, so index i names the same label in both; if several
      // labels match, the last one wins.
      for (std::size_t i = 0; i < lowered.size(); ++i)
        if (lowered[i] == value) s.value = symbols->labels[i].value;
    }
    symbols->defines.push_back(s);
  }
  return true;
}
