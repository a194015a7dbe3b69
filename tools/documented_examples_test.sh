#!/usr/bin/env bash
# The examples in the README, the manual pages and examples/ are true: each help source
# and key list compiles, every command number they show is the number of the command
# they name, and the command table they show is the one qxkeys prints.
# Usage: documented_examples_test.sh QXHELP QXKEYS SOURCE_DIR
set -u
qxhelp=$1
qxkeys=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../tests/support/command_checks.sh"

"$qxkeys" commands >"$work/commands" || fail "qxkeys commands"

# The row of the command table for command N is line N + 2.
row() { sed -n "$(($1 + 2))p" "$work/commands"; }

# check_name WHERE N NAME: command N is called NAME.
check_name() {
  local wanted
  wanted=$(printf '%8d  %s' "$2" "$3")
  local got
  got=$(row "$2")
  [[ $got == "$wanted" || $got == "$wanted  "* ]] || fail "$1: $2 is not '$3' but: $got"
}

# The indented block of the README that follows the first line holding MARKER.
readme_block() {
  awk -v marker="$1" '
    !on && index($0, marker) { on = 1; next }
    on && /^    / { print substr($0, 5); started = 1; next }
    on && started && /^$/ { print ""; next }
    on && started { exit }' "$root/README.md"
}

# The first .nf/.fi block of a manual page after the line holding MARKER, in plain text.
man_block() {
  awk -v marker="$2" '
    !on && index($0, marker) { on = 1; next }
    on && /^\.nf/ { inside = 1; next }
    inside && /^\.fi/ { exit }
    inside { print }' "$root/man/$1" |
    sed -e 's/\\-/-/g' -e "s/\\\\\\['e\\]/é/g" -e 's/\\\[\*a\]/α/g' -e 's/\\e/\\/g'
}

# check_help_source WHERE FILE: it compiles, and each topic N >= 1 is titled as command N.
check_help_source() {
  [ -s "$2" ] || fail "$1: no example found"
  "$qxhelp" compile "$2" -o "$work/help.hlp" 2>"$work/err" || fail "$1: $(cat "$work/err")"
  local line number title
  while IFS= read -r line; do
    number=${line#@topic }
    title=${number#* }
    number=${number%% *}
    [ "$title" = "$number" ] && title=
    [ "$number" -ge 1 ] && check_name "$1" "$number" "$title"
  done < <(grep '^@topic [0-9]' "$2")
}

# check_key_list WHERE FILE: it compiles, and each "COMMAND  # N" remark is right.
check_key_list() {
  [ -s "$2" ] || fail "$1: no example found"
  "$qxkeys" compile "$2" -o "$work/keys.key" 2>"$work/err" || fail "$1: $(cat "$work/err")"
  local line command number
  while IFS= read -r line; do
    [[ $line =~ =\ *([^#]*[^#\ ])\ *#\ *([0-9]+) ]] || continue
    command=${BASH_REMATCH[1]}
    number=${BASH_REMATCH[2]}
    check_name "$1" "$number" "$command"
  done <"$2"
}

# check_table WHERE FILE: the lines shown are the first lines of the command table.
check_table() {
  [ -s "$2" ] || fail "$1: no example found"
  sed -e '/^$/d' "$2" >"$work/shown"
  head -n "$(wc -l <"$work/shown")" "$work/commands" | cmp -s - "$work/shown" ||
    fail "$1: the command table shown differs from 'qxkeys commands'"
}

readme_block "### The help source" >"$work/readme.src"
check_help_source "README, the help source" "$work/readme.src"
man_block qxhelp.1 ".SH EXAMPLE" >"$work/man.src"
check_help_source "qxhelp.1, EXAMPLE" "$work/man.src"
check_help_source "examples/qxdoc/commands.src" "$root/examples/qxdoc/commands.src"

readme_block "### The list" >"$work/readme.keys"
check_key_list "README, the list" "$work/readme.keys"
man_block qxkeys.1 ".SH EXAMPLE" >"$work/man.keys"
check_key_list "qxkeys.1, EXAMPLE" "$work/man.keys"
check_key_list "examples/qxdoc/my-keys.txt" "$root/examples/qxdoc/my-keys.txt"

readme_block '`qxkeys commands` starts like this' >"$work/readme.table"
check_table "README, qxkeys commands" "$work/readme.table"
man_block qxkeys.1 "It starts:" >"$work/man.table"
check_table "qxkeys.1, qxkeys commands" "$work/man.table"

# Headings the README says qxdoc prints, "`21: Mark start (F1)`": the number, the name
# and the first key of the command.
while IFS= read -r heading; do
  [[ $heading =~ ^([0-9]+):\ (.*)\ \((.*)\)$ ]] || continue
  number=${BASH_REMATCH[1]}
  name=${BASH_REMATCH[2]}
  key=${BASH_REMATCH[3]}
  wanted=$(printf '%8d  %-21s  %s' "$number" "$name" "$key")
  [[ $(row "$number") == "$wanted"* ]] || fail "README: '$heading' but: $(row "$number")"
done < <(grep -o '`[0-9]*: [^`]*)`' "$root/README.md" | tr -d '`')

finish "documented examples"
