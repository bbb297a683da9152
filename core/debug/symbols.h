// A robot's defines and labels with their values, for a debugger.
#pragma once

#include <string>
#include <vector>

#include "core/word.h"

struct RobotSymbol {
  std::string name;  // as written in the source (a label without its colon)
  Word value = 0;    // a label's address; a define's first word (labels resolved)
  // A define of a register's value form (`#!!define heading aim`): its value
  // is read from the register named by `value`, a register reference.
  bool registerValue = false;
};

struct RobotSymbols {
  std::vector<RobotSymbol> defines;
  std::vector<RobotSymbol> labels;
  // The define or label named `name` (defines first); nullptr if none.
  const RobotSymbol* Find(const std::string& name) const;
};

// Compiles `source` silently and lists its defines and labels in source
// order; false (and nothing listed) when it does not compile.
bool CollectRobotSymbols(const char* source, RobotSymbols* symbols);
