# Checks for scripts that run a program from the command line, in POSIX sh:
#
#   fail MESSAGE...             says a check failed, and counts it in $failures
#   expect STATUS TEXT CMD...   runs CMD without a controlling terminal, standard
#                               output to ./out and standard error to ./err, and checks
#                               its exit status and standard error: a line matching
#                               TEXT (a grep pattern), or nothing at all when TEXT is ""
#   anywhere STATUS OPTIONS PROGRAM ARG...
#                               runs PROGRAM with the words of OPTIONS put before the
#                               first ARG, between each two and after the last; every
#                               run exits with STATUS and gives the same standard
#                               output, standard error and files, and not those of the
#                               run without OPTIONS
#   wrong_line MESSAGE CMD...   runs CMD and checks a wrong command line: status 2,
#                               standard error "PROGRAM: MESSAGE" and the Try line,
#                               nothing on standard output, no file written
#   finish WHAT                 ends the script: "all WHAT passed" and status 0, or the
#                               number of failed checks and status 1
#
# Standard input is the script's own: a script that must not give a terminal to the
# program redirects its standard input, or the call's.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect() {
  want_status=$1 text=$2
  shift 2
  setsid -w "$@" >out 2>err
  status=$?
  [ "$status" -eq "$want_status" ] || fail "$*: status $status, wanted $want_status ($(cat err))"
  if [ -n "$text" ]; then
    grep -q -- "$text" err || fail "$*: standard error '$(cat err)' lacks '$text'"
  else
    [ ! -s err ] || fail "$*: unexpected standard error '$(cat err)'"
  fi
}

# Runs "$@" in the empty folder $1/run, with standard output, standard error and exit
# status in $1/out, $1/err and $1/status. File names the command reads are absolute.
run_in() {
  dir=$1
  shift
  rm -rf "$dir" && mkdir -p "$dir/run" || return
  (cd "$dir/run" && setsid -w "$@" >../out 2>../err </dev/null)
  echo $? >"$dir/status"
}

anywhere() {
  want_status=$1 options=$2 program=$3
  shift 3
  run_in anywhere.none "$program" "$@"
  place=0
  while [ "$place" -le "$#" ]; do
    # shellcheck disable=SC2086 # OPTIONS are words
    (
      set -f
      count=$# at=0
      for arg; do
        [ "$at" -eq "$place" ] && set -- "$@" $options
        set -- "$@" "$arg"
        at=$((at + 1))
      done
      [ "$place" -eq "$count" ] && set -- "$@" $options
      shift "$count"
      run_in anywhere.$place "$program" "$@"
    )
    read -r status <anywhere.$place/status
    [ "$status" -eq "$want_status" ] ||
      fail "$options at $place in $*: status $status, wanted $want_status ($(cat anywhere.$place/err))"
    [ "$place" -eq 0 ] || diff -r anywhere.0 anywhere.$place >/dev/null ||
      fail "$options at $place in $*: not as with the options first"
    place=$((place + 1))
  done
  ! diff -r anywhere.none anywhere.0 >/dev/null || fail "$options in $*: the same as without them"
}

wrong_line() {
  message=$1
  shift
  name=$(basename "$1")
  run_in wrong "$@"
  read -r status <wrong/status
  [ "$status" -eq 2 ] || fail "$*: status $status, wanted 2"
  printf '%s: %s\nTry '\''%s --help'\'' for more information.\n' "$name" "$message" "$name" |
    cmp -s - wrong/err || fail "$*: standard error '$(cat wrong/err)', wanted '$name: $message'"
  [ ! -s wrong/out ] || fail "$*: wrote on standard output"
  [ -z "$(ls -A wrong/run)" ] || fail "$*: wrote $(ls -A wrong/run)"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed check(s)"
    exit 1
  fi
  echo "all $1 passed"
  exit 0
}
