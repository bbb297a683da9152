#!/bin/sh
# Host instructions counted by callgrind (exact, free of machine noise):
#   - per robot instruction, for one robot with a CPU of 45 running an
#     endless `loop: loop jump`, bench_processor's arithmetic program and a
#     stack-only loop: once for the whole chronon of the arena, once for the
#     robot's turns alone (CPU::SimulateChronon);
#   - per chronon, for battles of six sample robots (their starts and ends
#     included).
# Each figure is the difference of two runs of build/bench/callgrind_workload
# with different lengths, so start-up costs drop out.
#
#   bench/callgrind_figures.sh [BUILD_DIR]     (default: build)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
workload=$build/bench/callgrind_workload
if [ ! -x "$workload" ]; then
  echo "no $workload: build the target callgrind_workload first" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Total host instructions of one run of the workload with the given arguments.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/out" "$workload" "$@" >/dev/null 2>"$tmp/log" ||
    { cat "$tmp/log" >&2; exit 1; }
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$tmp/out"
}

# Host instructions per unit between a short and a long run.
per() {  # UNITS_SHORT UNITS_LONG ARGS_SHORT... -- ARGS_LONG...
  short_units=$1 long_units=$2
  shift 2
  short_args=""
  while [ "$1" != "--" ]; do short_args="$short_args $1"; shift; done
  shift
  # shellcheck disable=SC2086
  short=$(count $short_args)
  long=$(count "$@")
  echo "$short $long $short_units $long_units" | awk '{ printf "%.1f", ($2 - $1) / ($4 - $3) }'
}

cpu=45
short=1000
long=11000
printf '%-44s %10s %10s\n' "host instructions per robot instruction" "chronon" "turns only"
for program in loop arithmetic stack; do
  whole=$(per $((short * cpu)) $((long * cpu)) $program $short -- $program $long)
  turns=$(per $((short * cpu)) $((long * cpu)) $program $short turns -- $program $long turns)
  printf '  %-42s %10s %10s\n' "$program (CPU $cpu)" "$whole" "$turns"
done

robots="hornet dodger crawler lancer mirage sapper"
set --
for r in $robots; do set -- "$@" "$here/robots/$r.bot"; done
battle=$(per 2000 12000 battle 2000 "$@" -- battle 12000 "$@")
printf '%-44s %10s\n' "host instructions per chronon, six robots" "$battle"
echo "  ($robots; seeds 1, 2, 3 ...)"
