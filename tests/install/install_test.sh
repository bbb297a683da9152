#!/usr/bin/env bash
# Installs the built game into a temporary prefix and checks what a player's
# system would get: the tree, the desktop entry, the AppStream metadata, the
# file types, the icons, both manual pages (rendered without a warning), the
# bash completion, the installed gantrex-cli on the installed sample robots;
# then builds the Debian package, unpacks it and runs the unpacked
# gantrex-cli on the unpacked sample robots.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tmp=$(mktemp -d)
cpack_pid=""
cleanup() {
  if [ -n "$cpack_pid" ]; then
    kill "$cpack_pid" 2>/dev/null || true
    wait "$cpack_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
app=org.gantrex.Gantrex

# The installed programs must not lean on the build or source tree: run them
# from an empty folder.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"

# The package is made meanwhile (most of its time is spent waiting on dpkg
# tools, not on the processor).
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/deb" >"$tmp/cpack.log" 2>&1 &
cpack_pid=$!

# --- the tree ----------------------------------------------------------------
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
need=(bin/gantrex bin/gantrex-cli
      share/gantrex/help.zip share/gantrex/splash1.bmp
      share/applications/$app.desktop share/metainfo/$app.metainfo.xml
      share/mime/packages/gantrex.xml
      share/man/man6/gantrex.6.gz share/man/man6/gantrex-cli.6.gz
      share/bash-completion/completions/gantrex-cli)
for i in 0 1 2 3 4 5; do need+=(share/gantrex/def$i.bmp share/gantrex/def${i}s.bmp); done
for xrc in "$source_dir"/ui/resources/xrc/*.xrc; do need+=("share/gantrex/$(basename "$xrc")"); done
for f in "${need[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for f in bin/gantrex bin/gantrex-cli; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done
source_robots=$(cd "$source_dir/robots" && ls ./*.bot | sort)
installed_robots=$(cd "$prefix/share/gantrex/robots" && ls ./*.bot | sort)
[ "$source_robots" = "$installed_robots" ] || fail "the installed sample robots differ from robots/*.bot"

# The icons: a PNG of the theme's size in each size folder, for the game and
# for robot files.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
sizes=0
for dir in "$prefix"/share/icons/hicolor/*x*; do
  size=$(basename "$dir")
  for icon in "apps/$app.png" mimetypes/application-x-gantrex-robot.png; do
    if [ ! -f "$dir/$icon" ]; then
      fail "no $size/$icon"
    elif [ "$(head -c 8 "$dir/$icon" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
      fail "$size/$icon is not a PNG"
    elif [ "$(png_size "$dir/$icon")" != "$size" ]; then
      fail "$size/$icon is $(png_size "$dir/$icon")"
    fi
  done
  sizes=$((sizes + 1))
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  [ -d "$prefix/share/icons/hicolor/$size" ] || fail "no icons of $size"
done

# --- desktop entry, metadata, file types -------------------------------------
desktop=$prefix/share/applications/$app.desktop
desktop-file-validate "$desktop" >"$tmp/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
[ -s "$tmp/desktop.log" ] && fail "desktop-file-validate says: $(cat "$tmp/desktop.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$tmp/appstream.log")"
grep -q '<screenshot' "$prefix/share/metainfo/$app.metainfo.xml" || fail "the metadata has no screenshot"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"
grep -q '^Exec=gantrex %[fF]$' "$desktop" || fail "the desktop entry does not hand files to the game"
# Every file type the entry opens is defined by the installed package, and
# the shared-mime-info database built from it knows .bot files by name and by
# content.
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\"" "$prefix/share/mime/packages/gantrex.xml" ||
    fail "the desktop entry opens $type, which the mime package does not define"
done
for type in application/x-gantrex-robot application/x-gantrex-recording; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not open $type"
done
mkdir -p "$tmp/mime/packages"
cp "$prefix/share/mime/packages/gantrex.xml" "$tmp/mime/packages/"
XDG_DATA_DIRS="$tmp:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 || fail "update-mime-database: $(cat "$tmp/mime.log")"
[ -s "$tmp/mime.log" ] && fail "update-mime-database says: $(cat "$tmp/mime.log")"
grep -q 'application/x-gantrex-robot:\*\.bot' "$tmp/mime/globs2" 2>/dev/null || fail "no glob *.bot in the mime database"
grep -q 'application/x-gantrex-recording:\*\.gxr' "$tmp/mime/globs2" 2>/dev/null || fail "no glob *.gxr in the mime database"
grep -q 'GTRX2' "$tmp/mime/magic" 2>/dev/null || fail "no magic for robot files in the mime database"

# --- manual pages ------------------------------------------------------------
export MANWIDTH=80 LC_ALL=C.UTF-8
for page in gantrex gantrex-cli; do
  man -l --warnings "$prefix/share/man/man6/$page.6.gz" >"$tmp/$page.txt" 2>"$tmp/$page.err" ||
    fail "man -l $page.6 failed"
  [ -s "$tmp/$page.err" ] && fail "man -l $page.6 warns: $(cat "$tmp/$page.err")"
  [ -s "$tmp/$page.txt" ] || fail "man -l $page.6 printed nothing"
done
cli=$prefix/bin/gantrex-cli
# Every command of the installed program, with every option its help names,
# is on the page.
commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "no command in gantrex-cli --help"
for command in $commands; do
  grep -q "^  gantrex-cli $command" "$tmp/gantrex-cli.txt" || grep -q "^   $command\$" "$tmp/gantrex-cli.txt" ||
    fail "gantrex-cli(6) has no section for $command"
  for option in $("$cli" help "$command" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -q -- "$option" "$tmp/gantrex-cli.txt" || fail "gantrex-cli(6) does not mention $command $option"
  done
done

# Both programs print the project's version, without a display.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build's CMakeCache.txt"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/gantrex" --version 2>&1)" = "gantrex $version" ] ||
  fail "gantrex --version: $(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/gantrex" --version 2>&1)"
[ "$("$cli" --version 2>&1)" = "gantrex-cli $version" ] || fail "gantrex-cli --version: $("$cli" --version 2>&1)"

# --- bash completion ----------------------------------------------------------
complete_line() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _gantrex_cli; echo "${COMPREPLY[*]}"' \
    _ "$prefix/share/bash-completion/completions/gantrex-cli" "$@"
}
offered=$(complete_line gantrex-cli "")
for command in $commands; do
  [[ " $offered " == *" $command "* ]] || fail "completion does not offer $command (offers: $offered)"
done
[ "$(complete_line gantrex-cli battle --se)" = "--seed" ] || fail "completion of 'battle --se'"
[ "$(complete_line gantrex-cli tournament --type round)" = "round-robin" ] || fail "completion of 'tournament --type round'"
[ "$(complete_line gantrex-cli help tou)" = "tournament" ] || fail "completion of 'help tou'"

# --- the installed tool on the installed robots -------------------------------
run_robots() {  # CLI ROBOT_DIR: info on every robot, then a battle of the first three
  local cli=$1 dir=$2 robot
  for robot in "$dir"/*.bot; do
    "$cli" info "$robot" >"$tmp/info.txt" 2>&1 || fail "$cli info $robot: $(cat "$tmp/info.txt")"
  done
  local three=("$dir"/*.bot)
  "$cli" battle --seed 7 "${three[@]:0:3}" >"$tmp/battle.txt" 2>&1 || fail "$cli battle: $(cat "$tmp/battle.txt")"
  grep -q '^Chronons: [0-9]' "$tmp/battle.txt" || fail "$cli battle printed no chronon count"
}
run_robots "$cli" "$prefix/share/gantrex/robots"

# --- the Debian package ---------------------------------------------------------
wait "$cpack_pid" || fail "cpack -G DEB: $(tail -20 "$tmp/cpack.log")"
cpack_pid=""
deb=$(ls "$tmp"/deb/*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "cpack made no .deb"
else
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libstdc++6 libwxgtk3.2; do
    [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib (Depends: $depends)"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
  dpkg-deb -x "$deb" "$tmp/root"
  for f in usr/bin/gantrex usr/bin/gantrex-cli usr/share/applications/$app.desktop usr/share/man/man6/gantrex-cli.6.gz; do
    [ -f "$tmp/root/$f" ] || fail "the package lacks /$f"
  done
  run_robots "$tmp/root/usr/bin/gantrex-cli" "$tmp/root/usr/share/gantrex/robots"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install: $sizes icon sizes, $(echo "$installed_robots" | wc -l) robots, package $(basename "$deb"): all checks passed"
