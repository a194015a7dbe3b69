#!/usr/bin/env bash
# The completions of the programs, as bash-completion runs them: each file defines the
# completion of its program, and completing a command line offers the right words.
# Usage: completion_test.sh COMPLETION_DIR
set -u
dir=$1
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
  echo "bash-completion is not installed (scripts/setup.sh installs it)"
  exit 77
fi
# shellcheck disable=SC1090
source "$framework"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

programs=(qxfmt qxdoc qxhelp qxkeys qxprint)
for p in "${programs[@]}"; do
  # shellcheck disable=SC1090
  source "$dir/$p" || fail "$dir/$p does not load"
  [ "$(complete -p "$p" 2>/dev/null)" = "complete -F _$p $p" ] ||
    fail "$p: completion is '$(complete -p "$p" 2>&1)'"
done

# The words offered for LINE (the cursor at its end), sorted, on one line. The line is
# cut into words as bash does, '=' being a word of its own.
offered() {
  local line=$1
  local -a words
  read -r -a words <<<"${line//=/ = }"
  [[ $line == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "_${words[0]}" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch QX.HLP qx.key help.src keys.txt doc.txt

cases=(
  "qxfmt |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxfmt --|--batch --code-page= --directory= --encoding= --help --jobs= --lang= --outdir= --output= --safer --strict --strict=all --to= --version"
  "qxfmt --outdir out doc.txt |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxfmt --outdir |sub"
  "qxfmt --code-page 86|860 863 865"
  "qxfmt --code-page=85|850 852"
  "qxfmt --strict=|all"
  "qxfmt --to |html markdown pdf printer"
  "qxfmt -T p|pdf printer"
  "qxfmt --to=m|markdown"
  "qxfmt -T html |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxfmt --safer --b|--batch"
  "qxfmt --batch --safer |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxfmt --batch doc.txt |"
  "qxfmt doc.txt |"
  "qxfmt doc.txt --s|--safer --strict --strict=all"
  "qxfmt --encoding |auto cp437 cp850 latin1 utf-8"
  "qxfmt --encoding=u|utf-8"
  "qxfmt -k cp437 |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxfmt -- --s|"
  "qxdoc --h|--help"
  "qxdoc --batch |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxdoc doc.txt --st|--strict"
  "qxhelp |--help --version compile decompile"
  "qxhelp dec|decompile"
  "qxhelp compile h|help.src"
  "qxhelp decompile |QX.HLP sub"
  "qxhelp compile help.src -|--cp437 -o"
  "qxhelp compile help.src -o |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxhelp --version |"
  "qxhelp --cp437 |--help --version compile decompile"
  "qxhelp -o out.hlp dec|decompile"
  "qxhelp -o out.hlp --cp437 decompile |QX.HLP sub"
  "qxhelp -|--cp437 --help --version -o"
  "qxhelp compile -o |QX.HLP doc.txt help.src keys.txt qx.key sub"
  "qxhelp compile help.src |"
  "qxhelp decompile --help |"
  "qxhelp -- |compile decompile"
  "qxkeys |--help --version commands compile list"
  "qxkeys c|commands compile"
  "qxkeys list |qx.key sub"
  "qxkeys commands |qx.key sub"
  "qxkeys compile k|keys.txt"
  "qxkeys compile keys.txt --|--cp437"
  "qxkeys --cp437 list |qx.key sub"
  "qxkeys -o out.txt c|commands compile"
  "qxkeys commands qx.key |"
  "qxprint --format |ansi html pdf text"
  "qxprint --format=p|pdf"
  "qxprint --paper l|legal letter"
  "qxprint --pins |24 9"
  "qxprint --col|--color --colour"
  "qxprint --color=n|never"
  "qxprint --color d|doc.txt"
  "qxprint --cpi |10 12 15 17 20"
  "qxprint --left |"
  "qxprint --output q|qx.key"
  "qxprint -o out doc|doc.txt"
  "qxprint doc.txt --cpi |10 12 15 17 20"
  "qxprint -- --c|"
)
for c in "${cases[@]}"; do
  line=${c%%|*}
  wanted=${c#*|}
  got=$(offered "$line")
  [ "$got" = "$wanted" ] || fail "'$line': offered '$got', wanted '$wanted'"
done

[ "$failures" -eq 0 ] && echo "all completions offer the right words"
exit $((failures > 0))
