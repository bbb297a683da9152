// Robot programs the processor benchmarks share (bench_processor and the
// callgrind workload). None uses a free operator or ends its turn early, so
// every chronon runs the whole CPU budget.
#pragma once

namespace bench {

// Integer arithmetic, comparisons, a branch, memories and the stack.
inline const char kArithmetic[] =
    "1 a' store\n"
    "loop: a 3 * 7 + 10007 mod a' store\n"
    "b a + 13 / b' store\n"
    "a b max c min 17 + sqrt c' store\n"
    "a 2 mod 0 = even ifg\n"
    "a 5 vstore 5 vrecall chs abs drop\n"
    "loop jump\n"
    "even: a b xor not a b < or drop 1 2 3 2 roll drop drop drop loop jump\n";

// The smallest endless program: a push and a jump.
inline const char kEndlessLoop[] = "loop: loop jump\n";

// Only pushes and stack operators, and the jump back.
inline const char kStackOnly[] = "loop: 1 2 swap dup drop 1 roll 1 pull drop drop loop jump\n";

}  // namespace bench
