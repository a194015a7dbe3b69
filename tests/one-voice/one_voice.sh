#!/usr/bin/env bash
# Every program of the set, run the same way, answers in the same form.
# Usage: one_voice.sh BUILD_DIR EXAMPLES_DIR
set -u
bin=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/qxdoc/QX.HLP" "$examples/qxdoc/outline.txt" "$examples/qxdoc/commands.src" .
printf 'A line of text.\n' >doc.txt
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The programs with an input file each can take, and what they call it when it is missing.
programs=(qxfmt qxdoc qxhelp qxkeys qxprint)
declare -A run=(
  [qxfmt]="qxfmt" [qxdoc]="qxdoc" [qxhelp]="qxhelp compile" [qxkeys]="qxkeys list"
  [qxprint]="qxprint")
declare -A input=(
  [qxfmt]=doc.txt [qxdoc]=outline.txt [qxhelp]=commands.src [qxkeys]=-
  [qxprint]=doc.txt)

for p in "${programs[@]}"; do
  [ -x "$bin/$p" ] || continue
  # --version: "PROGRAM (quillex-tools) VERSION", then at most a line "compatible with
  # TITLE VERSION" for a program that keeps the version of the one it follows.
  mapfile -t version < <("$bin/$p" --version)
  [[ ${version[0]-} =~ ^$p\ \(quillex-tools\)\ [0-9]+(\.[0-9]+)+$ ]] ||
    fail "$p --version: '${version[0]-}'"
  [[ ${#version[@]} -eq 1 || (${#version[@]} -eq 2 && ${version[1]} == "compatible with "?*) ]] ||
    fail "$p --version: $(printf "'%s' " "${version[@]}")"

  read -r -a command <<<"${run[$p]}"
  command[0]=$bin/${command[0]}

  # A missing input: "PROGRAM: cannot open (or read) WHAT: NAME: REASON", exit status 1.
  "${command[@]}" nosuch.txt >/dev/null 2>err </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "$p nosuch.txt: status $status"
  grep -qE "^$p: cannot (open|read)[a-z ]*: nosuch.txt: No such file or directory\$" err ||
    fail "$p nosuch.txt: $(cat err)"

  # "-" is standard input.
  if [ "${input[$p]}" != - ]; then
    "${command[@]}" "${input[$p]}" >by-name 2>/dev/null </dev/null
    "${command[@]}" - >by-stdin 2>/dev/null <"${input[$p]}"
    cmp -s by-name by-stdin || fail "$p - does not read standard input"
    [ -s by-stdin ] || fail "$p - gave nothing"
  fi

  # Standard output that cannot be written: "PROGRAM: cannot write: standard output:
  # REASON", exit status 3.
  if [ -w /dev/full ]; then
    "${command[@]}" "${input[$p]}" >/dev/full 2>err </dev/null
    status=$?
    [ "$status" -eq 3 ] || fail "$p >/dev/full: status $status"
    grep -qx "$p: cannot write: standard output: No space left on device" err ||
      fail "$p >/dev/full: $(cat err)"
    # --help and --version too: their text lost is no success.
    for option in --help --version; do
      "$bin/$p" "$option" >/dev/full 2>err </dev/null
      status=$?
      [ "$status" -eq 3 ] || fail "$p $option >/dev/full: status $status"
      grep -qx "$p: cannot write: standard output: No space left on device" err ||
        fail "$p $option >/dev/full: '$(cat err)'"
    done
  fi
done

[ "$failures" -eq 0 ] && echo "all programs answer in one voice"
exit $((failures > 0))
