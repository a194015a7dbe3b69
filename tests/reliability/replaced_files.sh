#!/usr/bin/env bash
# The files the programs create by name (qxprint -o, qxhelp -o, qxkeys -o, the
# formatter's contents file) are never left half-written: after a signal, a full disk
# or a folder that cannot be written, no temporary remains beside them and a file of
# that name is byte for byte what it was. A replaced file keeps what it had (owner,
# group, mode, ACL, extended attributes), is flushed to the disk around the rename, and
# a link is followed only where the system would follow it for the same user.
# Usage: replaced_files.sh GROUP QXFMT QXPRINT QXHELP QXKEYS EXAMPLES, GROUP one of
#   signals full_disk read_only links kept flushed descriptors
set -u
group=$1
# The programs follow links as the system would with fs.protected_symlinks on. Where
# it is off, the links group runs in a mount namespace of its own where the setting,
# as the programs read it, is on (the system's own following is not changed).
if [[ $group == links && $(cat /proc/sys/fs/protected_symlinks 2>/dev/null) != 1 &&
  -z ${QX_OWN_MOUNTS:-} ]]; then
  if ((EUID == 0)) && unshare --mount --propagation private true 2>/dev/null; then
    QX_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
  fi
  echo "SKIP: fs.protected_symlinks is off and no mount namespace can be made to turn it on"
  exit 77
fi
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

# The programs, copied where other users can run them: the build folder may lie in a
# folder only its owner may enter (a home, a mktemp -d folder). Skips when even the
# work folder cannot be entered by them.
copy_programs() {
  mkdir -p "$work/bin"
  cp "$QXFMT" "$QXPRINT" "$QXHELP" "$QXKEYS" "$work/bin/"
  chmod 0755 "$work/bin" "$work/bin"/*
  QXFMT=$work/bin/$(basename "$QXFMT")
  QXPRINT=$work/bin/$(basename "$QXPRINT")
  QXHELP=$work/bin/$(basename "$QXHELP")
  QXKEYS=$work/bin/$(basename "$QXKEYS")
  if ! setpriv --reuid=65534 --regid=65534 --clear-groups -- "$QXKEYS" --version >/dev/null 2>&1; then
    echo "SKIP: other users cannot enter $work"
    exit 77
  fi
}

# as UID GID[,GROUP...] COMMAND...: runs the command as that user, in those groups.
as() {
  local uid=$1 gids=$2
  shift 2
  setpriv --reuid="$uid" --regid="${gids%%,*}" --groups="$gids" -- "$@"
}

need_root() {
  if ((EUID != 0)); then
    echo "SKIP: $group needs other users: run as root"
    exit 77
  fi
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
  declare -A numbers=([INT]=2 [TERM]=15 [HUP]=1 [QUIT]=3 [USR1]=10 [ALRM]=14 [XCPU]=24 [XFSZ]=25)
  ulimit -c 0  # the signals that dump a core leave none in the folder
  for program in qxprint qxfmt; do
    for sig in INT TERM HUP QUIT USR1 ALRM XCPU XFSZ; do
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
      copy_programs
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

# The inputs of one run of each program that writes a file by name, in the work folder.
make_inputs() {
  pages 2 >doc.prn
  "$QXKEYS" list >keys.txt 2>/dev/null
  cp "$examples/qxdoc/commands.src" .
  chmod 0644 doc.prn keys.txt commands.src
}

# The command that writes FILE with PROGRAM (the formatter through doc-NAME.txt).
writer() {
  local program=$1 file=$2
  case $program in
    qxprint) echo "$QXPRINT -o $file doc.prn" ;;
    qxhelp) echo "$QXHELP compile commands.src -o $file" ;;
    qxkeys) echo "$QXKEYS compile keys.txt -o $file" ;;
    qxfmt)
      printf '.file %s\n.hl 1 One\n' "$file" >"doc-${file//\//-}.txt"
      chmod 0644 "doc-${file//\//-}.txt"
      echo "$QXFMT --batch doc-${file//\//-}.txt"
      ;;
  esac
}

# A link in a shared sticky folder, planted by another user, leads to a file of the
# user who runs the program: the program refuses it, as the system refuses such a link
# to a plain create, and the file stays as it was. The user's own link is followed.
links() {
  need_root
  if [[ -n ${QX_OWN_MOUNTS:-} ]]; then
    echo 1 >"$work/on"
    mount --bind "$work/on" /proc/sys/fs/protected_symlinks 2>/dev/null || {
      echo "SKIP: fs.protected_symlinks cannot be turned on in a mount namespace here"
      exit 77
    }
  fi
  copy_programs
  make_inputs
  mkdir -m 1777 shared
  mkdir -m 0755 home
  chown 1002:1002 home
  local program entry
  for program in qxprint qxhelp qxkeys qxfmt; do
    local case="$program through another user's link" file=shared/out-$program
    printf 'my thesis\n' >home/thesis-$program
    chown 1002:1002 home/thesis-$program
    cp home/thesis-$program before
    as 1001 1001 ln -s ../home/thesis-$program "$file"
    local err command
    command=$(writer "$program" "$file")
    # shellcheck disable=SC2086
    err=$(as 1002 1002 timeout 20 $command 2>&1 >/dev/null)
    grep -q "^$program: .*$file: Permission denied\$" <<<"$err" ||
      fail "$case: standard error: $err"
    cmp -s home/thesis-$program before || fail "$case: the file the link leads to was changed"
    [[ -L $file ]] || fail "$case: the link was replaced"
    rm "$file"
    # The same link, the user's own: followed.
    as 1002 1002 ln -s ../home/thesis-$program "$file"
    # shellcheck disable=SC2086
    err=$(as 1002 1002 timeout 20 $command 2>&1 >/dev/null)
    [[ $? == 0 && -z $err ]] || fail "$program through the user's own link: $err"
    cmp -s home/thesis-$program before && fail "$program through the user's own link: not written"
    [[ -L $file && $(stat -c %u:%g home/thesis-$program) == 1002:1002 ]] ||
      fail "$program through the user's own link: $(ls -l "$file" home/thesis-$program)"
  done
  [[ $(find shared home -name '*qx-partial*') == "" ]] || fail "temporaries left: $(ls -A shared home)"
}

# A replaced file keeps its ACL, extended attributes, owner, group and mode; a file that
# cannot be replaced keeping them (another owner's, a folder that takes no new file) is
# written in place wherever a plain create (the shell's >>) may write it.
kept() {
  need_root
  command -v setfacl >/dev/null && command -v setfattr >/dev/null ||
    { echo "SKIP: setfacl and setfattr are needed (packages acl and attr)"; exit 77; }
  copy_programs
  make_inputs
  # What a file has, as getfacl, getfattr and stat tell it.
  has() {
    getfacl -cp "$1" 2>/dev/null
    getfattr -d -m - --absolute-names "$1" 2>/dev/null | grep -v '^# file'
    stat -c '%a %u %g' "$1"
  }
  local program
  for program in qxprint qxhelp qxkeys qxfmt; do
    local case="$program: ACL and attributes" file=acl-$program
    printf 'old\n' >"$file"
    chown 1002:1003 "$file"
    chmod 0640 "$file"
    setfacl -m user:1005:rw- "$file" && setfattr -n user.note -v kept "$file" ||
      { echo "SKIP: this file system takes no ACL or extended attribute"; exit 77; }
    local before err
    before=$(has "$file")
    # shellcheck disable=SC2086
    err=$(timeout 20 $(writer "$program" "$file") 2>&1 >/dev/null) || fail "$case: $err"
    [[ $(cat "$file") != old ]] || fail "$case: not written"
    [[ $(has "$file") == "$before" ]] || fail "$case: had
$before
has
$(has "$file")"
  done
  # As user 1001 (in group 1003): CASE|FOLDER'S OWNER MODE|FILE'S OWNER MODE.
  local cases=(
    "a group's file|0:0 0777|1002:1003 0660"
    "a file in a read-only folder|0:0 0555|1001:1001 0644"
    "another's file in a sticky folder|0:0 1777|1002:1002 0666"
    "a group's file in a sticky folder of the group|0:1003 1770|1002:1003 0660"
  )
  local entry n=0
  for entry in "${cases[@]}"; do
    local case folder_is file_is
    IFS='|' read -r case folder_is file_is <<<"$entry"
    n=$((n + 1))
    local dir=place-$n
    mkdir "$dir"
    printf 'old\n' >"$dir/qx.key"
    chown "${file_is% *}" "$dir/qx.key"
    chmod "${file_is#* }" "$dir/qx.key"
    chown "${folder_is% *}" "$dir"
    chmod "${folder_is#* }" "$dir"
    local before inode
    before=$(stat -c '%a %u %g' "$dir/qx.key")
    inode=$(stat -c %i "$dir/qx.key")
    if ! as 1001 1001,1003 sh -c ': >>"$1"' - "$dir/qx.key" 2>/dev/null; then
      fail "$case: the shell may not write it either: the case shows nothing"
      continue
    fi
    local err
    err=$(as 1001 1001,1003 timeout 20 "$QXKEYS" compile keys.txt -o "$dir/qx.key" 2>&1 >/dev/null) ||
      fail "$case: refused: $err"
    [[ $(head -c 3 "$dir/qx.key") != old ]] || fail "$case: not written"
    [[ $(stat -c '%a %u %g' "$dir/qx.key") == "$before" ]] ||
      fail "$case: was $before, is $(stat -c '%a %u %g' "$dir/qx.key")"
    [[ $(stat -c %i "$dir/qx.key") == "$inode" ]] || fail "$case: not written in place"
    [[ $(ls -A "$dir") == qx.key ]] || fail "$case: the folder holds $(ls -A "$dir")"
  done
}

# Every replacement flushes the complete temporary before the rename and the folder
# after it, so that a crash leaves the old file or the new one, never an empty one.
flushed() {
  command -v strace >/dev/null || { echo "SKIP: strace is needed"; exit 77; }
  make_inputs
  local program
  for program in qxprint qxhelp qxkeys qxfmt; do
    local file=flushed-$program
    printf 'old\n' >"$file"
    # (LeakSanitizer, in a sanitized build, cannot run under a tracer.)
    # shellcheck disable=SC2086
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout 20 strace -f -y -qq -o trace -e trace=fsync,fdatasync,rename,renameat,renameat2 \
      $(writer "$program" "$file") >/dev/null 2>&1 ||
      { echo "SKIP: strace cannot trace here"; exit 77; }
    # The order: the temporary flushed, renamed over the file, the folder flushed.
    awk -v file="$file" -v folder="$work" '
      /fsync\(.*qx-partial/ && step == 0 { step = 1 }
      /rename.*qx-partial/ && index($0, "/" file "\"") && step == 1 { step = 2 }
      step == 2 && /fsync\(/ && index($0, "<" folder ">") { step = 3 }
      END { exit step != 3 }' trace ||
      fail "$program: not flushed around the rename: $(cat trace)"
  done
}

# However many contents files a run opens, a later open is not starved of descriptors:
# the included text is there, and every contents file is written.
descriptors() {
  printf 'the included text\n' >part.txt
  {
    for ((i = 1; i <= 100; i++)); do printf '.file toc-%d.txt\n.hl 1 Chapter %d\n' "$i" "$i"; done
    printf '.include part.txt\n'
  } >doc.txt
  local safer
  for safer in "" --safer; do
    local case="100 contents files ${safer:-without --safer}" err
    rm -f toc-*.txt
    err=$( (ulimit -n 32 && exec timeout 20 "$QXFMT" $safer --batch doc.txt >out) 2>&1)
    [[ $? == 0 ]] || fail "$case: exit status, standard error: $err"
    grep -q 'the included text' out || fail "$case: the included text is missing: $err"
    [[ $(ls toc-*.txt | wc -l) == 100 ]] || fail "$case: $(ls toc-*.txt | wc -l) contents files"
    grep -q '^100\. Chapter 100  ' toc-100.txt && grep -q '^1\. Chapter 1  ' toc-1.txt ||
      fail "$case: the contents files lack their entries: $(cat toc-1.txt toc-100.txt)"
  done
}

"$group"
((failures == 0)) && echo "ok: $group"
exit $((failures > 0))
