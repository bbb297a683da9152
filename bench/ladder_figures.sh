#!/bin/sh
# The ladder's speed, in wall-clock time (run it on a quiet machine):
#   - battles per second with --jobs 1 and --jobs 2, and their ratio (the
#     median of RUNS runs each, taken in turns so that a change of load hits
#     both alike);
#   - the machine's own ceiling for that ratio: two independent --jobs 1 runs
#     side by side (on virtual machines whose two cores share one physical
#     core's resources it is well under 2x, and no --jobs can beat it);
#   - the time of at least 10,000 two-robot battles of the sample robots
#     (every pair of the robots in robots/ meets equally often) with the
#     default --jobs.
# The same battles are used for the ratio.
# The outputs of --jobs 1 and --jobs 2 are compared too: they must be equal.
#
#   bench/ladder_figures.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
cli=$build/cli/gantrex-cli
if [ ! -x "$cli" ]; then
  echo "no $cli: build the target gantrex-cli first" >&2
  exit 2
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Seconds of wall-clock time of one ladder run; its output goes to $tmp/$1.
timed() {
  out=$1
  shift
  start=$(date +%s.%N)
  "$cli" ladder "$@" "$here"/robots/*.bot >"$tmp/$out"
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

field=$(ls "$here"/robots/*.bot | wc -l)
pairs=$(( field * (field - 1) / 2 ))
each=$(( (10000 + pairs - 1) / pairs ))
total=$(( pairs * each ))

: >"$tmp/one"
: >"$tmp/two"
: >"$tmp/pair"
i=0
while [ $i -lt "$runs" ]; do
  timed jobs1 --seed 1 --battles $each --jobs 1 >>"$tmp/one"
  timed jobs2 --seed 1 --battles $each --jobs 2 >>"$tmp/two"
  cmp -s "$tmp/jobs1" "$tmp/jobs2" || { echo "--jobs 1 and --jobs 2 printed different results" >&2; exit 1; }
  # The machine's own ceiling: two whole --jobs 1 runs side by side (two
  # processes that share nothing), as twice the work in the time taken.
  start=$(date +%s.%N)
  "$cli" ladder --seed 1 --battles $each --jobs 1 "$here"/robots/*.bot >/dev/null &
  "$cli" ladder --seed 2 --battles $each --jobs 1 "$here"/robots/*.bot >/dev/null
  wait
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }" >>"$tmp/pair"
  i=$((i + 1))
done
one=$(median <"$tmp/one")
two=$(median <"$tmp/two")
printf '%d battles (%d pairs x %d), median of %d runs\n' "$total" "$pairs" "$each" "$runs"
printf '  --jobs 1: %.2f s, %.0f battles/s\n' "$one" "$(awk "BEGIN { print $total / $one }")"
printf '  --jobs 2: %.2f s, %.0f battles/s\n' "$two" "$(awk "BEGIN { print $total / $two }")"
pair=$(median <"$tmp/pair")
printf '  ratio --jobs 2 / --jobs 1: %.2fx (goal: at least 1.8x on two cores)\n' "$(awk "BEGIN { print $one / $two }")"
printf '  ceiling of this machine, two --jobs 1 runs side by side: %.2fx (--jobs 2 reaches %.0f%% of it)\n' \
  "$(awk "BEGIN { print 2 * $one / $pair }")" "$(awk "BEGIN { print 100 * ($one / $two) / (2 * $one / $pair) }")"
dflt=$(timed default --seed 1 --battles $each)
printf '  default --jobs (%s cores): %.2f s for %d battles (goal: under 60 s for 10,000)\n' \
  "$(getconf _NPROCESSORS_ONLN)" "$dflt" "$total"
