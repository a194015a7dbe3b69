#!/usr/bin/env bash
# The files the programs create by name (qxprint -o, qxhelp -o, qxkeys -o, the
# formatter's contents file) are never left half-written: after a signal, a full disk
# or a folder that cannot be written, no temporary remains beside them and a file of
# that name is byte for byte what it was.
# Usage: replaced_files.sh signals|full_disk|read_only QXFMT QXPRINT QXHELP QXKEYS EXAMPLES
set -u
group=$1
QXFMT=$2
QXPRINT=$3
QXHELP=$4
QXKEYS=$5
examples=$6
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
chmod 0755 "$work"
cd "$work" || exit 1
exec </dev/null
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A printer stream of N pages of 60 lines (within 10 s: a reader that went away never
# holds it up).
pages() {
  timeout 10 awk -v n="$1" 'BEGIN { for (p = 0; p < n; p++) {
    for (l = 0; l < 60; l++) printf "Page %d line %d: text to fill much of the line\r\n", p, l
    printf "\f" } }'
}

# A document of N headings after a ".file toc.txt".
headings() {
  timeout 10 awk -v n="$1" 'BEGIN { print ".file toc.txt"; for (i = 1; i <= n; i++) print ".hl 1 Chapter " i }'
}

# check_left CASE FOLDER BEFORE-LISTING TARGET BEFORE-BYTES: the folder holds what it did
# (no temporary), and the target, if there was one, is as it was.
check_left() {
  local case=$1 folder=$2 listing=$3 target=$4 bytes=$5
  [[ $(ls -A "$folder") == "$listing" ]] ||
    fail "$case: the folder holds $(ls -A "$folder" | tr '\n' ' ')instead of $(tr '\n' ' ' <<<"$listing")"
  if [[ -n $bytes ]]; then
    cmp -s "$folder/$target" "$bytes" || fail "$case: $target was changed"
  fi
}

# Waits (at most 10 s) until FOLDER holds a temporary for TARGET with bytes in it.
wait_for_temporary() {
  local folder=$1 target=$2 i
  for ((i = 0; i < 200; i++)); do
    for f in "$folder"/."$target".*; do
      [[ -s $f ]] && return 0
    done
    sleep 0.05
  done
  return 1
}

# Waits (at most 10 s) for process PID to end; its exit status in $status.
wait_bounded() {
  local pid=$1 i
  for ((i = 0; i < 200; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null
      status=$?
      return 0
    fi
    sleep 0.05
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  status=timeout
  return 1
}

# A signal in the middle of writing: the program reads its input from a FIFO that is
# kept open, so it is still writing (its temporary has bytes) when the signal comes.
# The background run gets the signals' default actions back (a shell starts background
# commands with SIGINT ignored).
signals() {
  local program sig number
  declare -A numbers=([INT]=2 [TERM]=15 [HUP]=1)
  for program in qxprint qxfmt; do
    for sig in INT TERM HUP; do
      local case="$program SIG$sig" dir=$work/$program-$sig target
      mkdir "$dir" && mkfifo "$dir.fifo"
      case $program in
        qxprint)
          target=big.pdf
          pages 3 | "$QXPRINT" -o "$dir/$target" - 2>/dev/null
          ;;
        qxfmt)
          target=toc.txt
          printf 'an old contents file\r\n' >"$dir/$target"
          ;;
      esac
      cp "$dir/$target" "$dir.before"
      local listing
      listing=$(ls -A "$dir")
      # The FIFO is held open for writing before the program opens it (for reading and
      # writing, which never waits for the other end): a program that found no writer
      # would read an empty input.
      exec 3<>"$dir.fifo"
      case $program in
        qxprint) (cd "$dir" && exec env --default-signal "$QXPRINT" -o "$target" "$dir.fifo" 2>/dev/null 3>&-) & ;;
        qxfmt) (cd "$dir" && exec env --default-signal "$QXFMT" --batch "$dir.fifo" >/dev/null 2>&1 3>&-) & ;;
      esac
      local pid=$!
      case $program in
        qxprint) pages 300 >&3 2>/dev/null ;;
        qxfmt) headings 8000 >&3 2>/dev/null ;;  # past the first flush of its buffer
      esac
      wait_for_temporary "$dir" "$target" || fail "$case: no temporary with bytes appeared"
      kill "-$sig" "$pid"
      exec 3>&-
      # The shell's own note of the death ("Hangup") is not wanted in the log.
      exec 4>&2 2>/dev/null
      wait_bounded "$pid" || fail "$case: did not end"
      exec 2>&4 4>&-
      [[ $status == $((128 + ${numbers[$sig]})) ]] || fail "$case: exit status $status"
      check_left "$case" "$dir" "$listing" "$target" "$dir.before"
    done
  done
}

# A full disk: past a file size limit every write fails with EFBIG (SIGXFSZ ignored), as
# it would with ENOSPC. Standard error goes into a pipe, which no limit touches.
full_disk() {
  pages 200 >doc.prn
  printf '.file toc.txt\n.hl 1 One\n.hl 1 Two\n' >doc.txt
  "$QXKEYS" list >keys.txt 2>/dev/null
  cp "$examples/qxdoc/commands.src" .
  # Case, size limit (KB), target, its old bytes, the command, the message expected.
  local cases=(
    "qxprint|64|big.pdf|$QXPRINT -o big.pdf doc.prn|qxprint: cannot write: big.pdf: File too large"
    "qxhelp|0|QX.HLP|$QXHELP compile commands.src -o QX.HLP|qxhelp: cannot write help file: QX.HLP: File too large"
    "qxkeys|0|qx.key|$QXKEYS compile keys.txt -o qx.key|qxkeys: cannot write key binding file: qx.key: File too large"
    "qxfmt|0|toc.txt|$QXFMT --batch doc.txt|qxfmt: cannot write contents file: toc.txt: File too large"
  )
  local entry case limit target command message
  for entry in "${cases[@]}"; do
    IFS='|' read -r case limit target command message <<<"$entry"
    printf 'old %s\n' "$target" >"$target"
    cp "$target" "$target.before"
    local listing
    listing=$(ls -A .)
    local err
    # shellcheck disable=SC2086
    err=$( (ulimit -f "$limit" && trap '' XFSZ && exec timeout 20 $command >/dev/null) 2>&1)
    status=$?
    [[ $status == 3 ]] || fail "$case: exit status $status"
    grep -qxF -- "$message" <<<"$err" || fail "$case: standard error: $err"
    check_left "$case" . "$listing" "$target" "$target.before"
    rm "$target" "$target.before"
  done
}

# A contents file in a folder that may not be written: the reason is said and nothing is
# made there. The superuser may write anywhere, so the run is then the user nobody's.
read_only() {
  local as=()
  mkdir locked
  printf '.file toc.txt\n.hl 1 One\n' >locked/doc.txt
  chmod 0555 locked
  if touch locked/probe 2>/dev/null; then
    rm locked/probe
    if ((EUID == 0)) && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
      as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    else
      echo "SKIP: no folder can be made unwritable here"
      exit 77
    fi
  fi
  local err
  err=$(cd locked && "${as[@]}" timeout 20 "$QXFMT" --batch doc.txt 2>&1 >/dev/null)
  status=$?
  [[ $status == 0 ]] || fail "read-only folder: exit status $status"
  [[ $err == "qxfmt: doc.txt:1: cannot create contents file: toc.txt: Permission denied" ]] ||
    fail "read-only folder: standard error: $err"
  [[ $(ls -A locked) == doc.txt ]] || fail "read-only folder: holds $(ls -A locked | tr '\n' ' ')"
}

"$group"
((failures == 0)) && echo "ok: $group"
exit $((failures > 0))
