// Lint: warnings about a robot source that compiles but probably does not do
// what its author meant. A warning never changes the words; it names the
// place in the source and says in a short sentence how to fix it.
//
//  - A label or define named like a register or operator (or a label named
//    like a define): every use of the name means the keyword (or the define),
//    since the compiler looks names up before labels.
//  - A define that can never be used as written: a name with capitals (code
//    is read in lower case), one that reads as a number, holds a colon, ';'
//    or ',', or starts a comment.
//  - A plain register word directly before `store` or `recall` (`aim store`):
//    it pushes the register's value, so the store goes to the address the
//    register holds; the register's address (`aim'`) was probably meant.
//    `aim' recall store` compiles to the same words and does not warn.
//  - Code after an unconditional jump (`jump`/`return`, `ifeg`, `rti`) that no
//    label marks: nothing can reach it.
#pragma once

#include <string>
#include <vector>

#include "core/language/sourcemap.h"

struct LintWarning {
  SourceLocation at;  // the name or word the warning is about
  std::string text;   // what is wrong, then how to fix it
};

// The warnings for `source`, in source order; none for a source the
// compiler refuses (its errors say more). Shows no message.
std::vector<LintWarning> LintRobot(const char* source);
