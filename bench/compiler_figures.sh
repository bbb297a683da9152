#!/bin/sh
# The compiler's figures:
#   - host instructions per source word, counted by callgrind (exact, free of
#     machine noise) on bench::MixedSource (defines, labels, numbers,
#     registers, operators; about 54,000 words): the difference between
#     compiling it three times and once, divided by twice its words, so that
#     start-up and generating the source drop out;
#   - the wall time of compiling that source (median of five).
#
#   bench/compiler_figures.sh [BUILD_DIR]     (default: build)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
workload=$build/bench/compiler_workload
if [ ! -x "$workload" ]; then
  echo "no $workload: build the target compiler_workload first" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Total host instructions of one run of the workload with the given arguments.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/out" "$workload" "$@" >"$tmp/words" 2>"$tmp/log" ||
    { cat "$tmp/log" >&2; exit 1; }
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$tmp/out"
}

once=$(count mixed 1)
thrice=$(count mixed 3)
words=$(cat "$tmp/words")
printf '%-52s %10s\n' "host instructions per source word ($words words)" \
  "$(echo "$once $thrice $words" | awk '{ printf "%.1f", ($2 - $1) / (2 * $3) }')"

defines=40000
timed=$("$workload" time-defines $defines)
printf '%-52s %10s\n' "seconds to compile $defines defines (median of 5)" "${timed#* }"
