#!/usr/bin/env bash
# Builds the sample robots: robots/NAME.bot from the program robots/src/NAME.txt
# (whose header lines "# Robot:" and "# Hardware:" give its name and its
# hardware words) and the pictures in robots/icons/NAME.txt (one picture per
# role: "Shields Down", and where drawn "Shields Up", "Robot Hit", "Death").
# The .bot files are kept in the repository; a test checks that they match
# what this script makes from the sources (dates aside).
#
# usage: robots/build.sh [BUILD_DIR]    BUILD_DIR holds cli/gantrex-cli (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cli="$build/cli/gantrex-cli"
if [ ! -x "$cli" ]; then
  echo "build.sh: $cli not found; build the target gantrex-cli first" >&2
  exit 2
fi
tools="$build/robot-pictures"
cmake -S "$root/ui/resources/pictures" -B "$tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tools" --target gx-pictures -j2 >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for src in "$root"/robots/src/*.txt; do
  stem="$(basename "$src" .txt)"
  name="$(sed -n 's/^# Robot: //p' "$src")"
  hardware="$(sed -n 's/^# Hardware: //p' "$src")"
  mkdir -p "$work/$stem"
  "$tools/gx-pictures" icons "$root/robots/icons/$stem.txt" "$work/$stem"
  icons=()
  for role in "Shields Down" "Shields Up" "Robot Hit" "Death"; do
    file="$work/$stem/$(echo "$role" | tr 'A-Z ' 'a-z-').bmp"
    if [ -f "$file" ]; then icons+=(--icon "$role=$file"); fi
  done
  # make keeps a replaced file as NAME.bak; the repository keeps only the .bot.
  "$cli" make --name "$name" --hardware "$hardware" "${icons[@]}" "$src" "$root/robots/$stem.bot"
  rm -f "$root/robots/$stem.bak"
  echo "robots/$stem.bot"
done
