# Checks for scripts that run a program from the command line, in POSIX sh:
#
#   fail MESSAGE...             says a check failed, and counts it in $failures
#   expect STATUS TEXT CMD...   runs CMD without a controlling terminal, standard
#                               output to ./out and standard error to ./err, and checks
#                               its exit status and standard error: a line matching
#                               TEXT (a grep pattern), or nothing at all when TEXT is ""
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

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed check(s)"
    exit 1
  fi
  echo "all $1 passed"
  exit 0
}
