#!/bin/sh
# Writes the manual page gantrex-cli.6 and the bash completion of gantrex-cli
# from what the built program says about itself: the command list of
# `gantrex-cli --help` and each command's `gantrex-cli help COMMAND`. Run at
# build time, so that neither can drift from the program.
#
#   cli-docs.sh GANTREX_CLI VERSION OUTDIR
#
# A command is a line of the --help command list that starts with two spaces
# and a lower-case word, and for which `help WORD` succeeds; its text is taken
# whole. In that text a line that starts with a blank is kept as it is
# (tables, option lists, examples); other lines are prose, filled by the
# manual page reader; a blank line starts a new paragraph. A command's options
# are the words starting with "--" in its synopsis and at the start of a line;
# a synopsis "--opt a|b|c" gives the values that complete after --opt.
set -eu
if [ $# -ne 3 ]; then
  echo "usage: cli-docs.sh GANTREX_CLI VERSION OUTDIR" >&2
  exit 2
fi
cli=$1
version=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" --help >"$work/usage"
# The candidates: in the part of --help from its command list header on, the
# first word of each line indented by exactly two spaces.
awk '
  /^[A-Za-z][A-Za-z ]*:[ \t]*$/ { list = ($0 ~ /^(Commands|COMMANDS|Subcommands|SUBCOMMANDS):/) ; next }
  list && /^  [a-z]/ { sub(/^  /, ""); sub(/[ \t].*$/, ""); print }
' "$work/usage" >"$work/candidates"
: >"$work/commands"
while IFS= read -r name; do
  if "$cli" help "$name" >"$work/help-$name" 2>/dev/null; then
    grep -qx "$name" "$work/commands" || echo "$name" >>"$work/commands"
  fi
done <"$work/candidates"
if [ ! -s "$work/commands" ]; then
  echo "cli-docs.sh: no command found in '$cli --help'" >&2
  exit 1
fi

# --- the manual page ---------------------------------------------------------
roff_filter='
  function esc(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    if (s ~ /^[.'"'"']/) s = "\\&" s
    return s
  }
  function fill() { if (nofill) { print ".fi"; nofill = 0 } }
  # The first line "Usage: gantrex-cli SYNOPSIS" becomes the synopsis.
  NR == 1 && /^Usage: / {
    sub(/^Usage: gantrex-cli /, "")
    split($0, w, " ")
    rest = substr($0, length(w[1]) + 2)
    print ".SS " esc(w[1])
    print ".B gantrex\\-cli " esc(w[1])
    print esc(rest)
    print ".PP"
    next
  }
  /^[ \t]*$/ { if (!started) next; fill(); pending = 1; next }
  {
    started = 1
    if (pending) { print ".PP"; pending = 0 }
    if ($0 ~ /^[ \t]/) {
      if (!nofill) { print ".nf"; nofill = 1 }
      print esc($0)
    } else {
      fill()
      print esc($0)
    }
  }
  END { fill() }
'
{
  echo ".\\\" Generated from gantrex-cli --help and gantrex-cli help COMMAND: do not edit."
  echo ".TH GANTREX\\-CLI 6 \"\" \"Gantrex $version\" \"Games\""
  echo ".SH NAME"
  echo "gantrex\\-cli \\- the Gantrex robot tools for the terminal"
  echo ".SH SYNOPSIS"
  echo ".nh"
  echo ".ad l"
  while IFS= read -r name; do
    synopsis=$(sed -n '1s/^Usage: gantrex-cli //p' "$work/help-$name" | sed 's/\\/\\e/g; s/-/\\-/g')
    first=${synopsis%% *}
    rest=${synopsis#"$first"}
    echo ".B gantrex\\-cli $first"
    echo "${rest# }"
    echo ".br"
  done <"$work/commands"
  echo ".B gantrex\\-cli help"
  echo ".I COMMAND"
  echo ".br"
  echo ".B gantrex\\-cli \\-\\-help"
  echo ".hy"
  echo ".SH DESCRIPTION"
  echo ".B gantrex\\-cli"
  echo "does the work of the Gantrex game from a terminal: it compiles robot"
  echo "programs, builds robot files, shows what a robot file holds, runs battles"
  echo "and whole tournaments without a window, and prints what happened."
  echo "The sample robots of the game are in"
  echo ".IR /usr/share/gantrex/robots"
  echo "(or"
  echo ".I share/gantrex/robots"
  echo "under the prefix the game was installed to)."
  echo ".PP"
  echo "The first argument names the command; what follows it is the command's own."
  echo ".B gantrex\\-cli help"
  echo ".I COMMAND"
  echo "prints the section of this page about that command, and"
  echo ".B gantrex\\-cli \\-\\-help"
  echo "lists the commands."
  echo ".SH COMMANDS"
  while IFS= read -r name; do
    awk "$roff_filter" "$work/help-$name"
  done <"$work/commands"
  echo ".SH EXIT STATUS"
  # The closing lines of --help that tell the exit statuses, as prose.
  awk '/^Exit status/ { on = 1 } on && /^[ \t]*$/ { exit } on' "$work/usage" | awk "$roff_filter"
  echo ".SH SEE ALSO"
  echo ".BR gantrex (6)"
} >"$work/gantrex-cli.6"

# --- the bash completion -----------------------------------------------------
{
  echo "# bash completion for gantrex-cli."
  echo "# Generated from gantrex-cli --help and gantrex-cli help COMMAND: do not edit."
  echo "_gantrex_cli() {"
  echo "  local cur=\${COMP_WORDS[COMP_CWORD]}"
  echo "  local prev=\${COMP_WORDS[COMP_CWORD-1]}"
  printf '  local commands="%s"\n' "$(tr '\n' ' ' <"$work/commands" | sed 's/ $//')"
  echo "  COMPREPLY=()"
  echo "  if [ \"\$COMP_CWORD\" -eq 1 ]; then"
  echo "    COMPREPLY=(\$(compgen -W \"\$commands help --help\" -- \"\$cur\"))"
  echo "    return"
  echo "  fi"
  echo "  local options=\"\""
  echo "  case \${COMP_WORDS[1]} in"
  echo "    help)"
  echo "      [ \"\$COMP_CWORD\" -eq 2 ] && COMPREPLY=(\$(compgen -W \"\$commands\" -- \"\$cur\"))"
  echo "      return"
  echo "      ;;"
  while IFS= read -r name; do
    # The options: those of the synopsis and those that open a line of the
    # command's option list.
    options=$({
      sed -n '1s/^Usage: //p' "$work/help-$name" | grep -o -- '--[a-z][a-z0-9-]*' || true
      sed -n 's/^ *\(--[a-z][a-z0-9-]*\).*/\1/p' "$work/help-$name"
    } | sort -u | tr '\n' ' ' | sed 's/ $//')
    echo "    $name)"
    echo "      options=\"${options:+$options }--help\""
    # Values listed in the synopsis as --opt a|b|c complete after --opt.
    sed -n '1s/^Usage: gantrex-cli //p' "$work/help-$name" |
      grep -o -- '--[a-z][a-z0-9-]* [a-z0-9-]*|[a-z0-9|-]*' |
      while read -r option values; do
        echo "      if [ \"\$prev\" = \"$option\" ]; then"
        echo "        COMPREPLY=(\$(compgen -W \"$(echo "$values" | tr '|' ' ')\" -- \"\$cur\"))"
        echo "        return"
        echo "      fi"
      done
    echo "      ;;"
  done <"$work/commands"
  echo "  esac"
  echo "  if [[ \$cur == -* ]]; then"
  echo "    COMPREPLY=(\$(compgen -W \"\$options\" -- \"\$cur\"))"
  echo "  else"
  echo "    compopt -o filenames 2>/dev/null"
  echo "    COMPREPLY=(\$(compgen -f -- \"\$cur\"))"
  echo "  fi"
  echo "}"
  echo "complete -F _gantrex_cli gantrex-cli"
} >"$work/gantrex-cli.bash"

mkdir -p "$out"
mv "$work/gantrex-cli.6" "$out/gantrex-cli.6"
mv "$work/gantrex-cli.bash" "$out/gantrex-cli.bash"
