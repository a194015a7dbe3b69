# Cases of names and files. Each runs in a fresh scratch folder (the working directory)
# with the helpers of ../support/case_helpers.sh.

# A help file whose topic 5 has the title $2 (topics 0 to 4 are placeholders).
help_with_topic_5() {
  printf '%s\n' About One Two Three Four "$1|a line" | make_help_file "$2"
}

# Run in a folder "work" with "Work" beside it, qxdoc finds the help file as
# C:\...\WORK\QX.HLP, which is the working directory's, not the other folder's.
case_working_directory_beside_other_case() {
  mkdir work Work
  help_with_topic_5 Right work/QX.HLP
  help_with_topic_5 Wrong Work/QX.HLP
  cd work
  printf '5\n' >outline
  run qxdoc outline
  expect_status 0
  expect_no_err
  [[ $(head -1 out) == $'5: Right (Home)\r' ]] || fail "the help file came from: $(head -1 out)"
}

# A contents file named in code page 437 is created under the name as written, even
# when a file of its UTF-8 reading is there.
case_contents_file_keeps_its_name() {
  printf 'keep\n' >"$(printf '\xc3\xbcbersicht.toc')"
  printf '.file \x81bersicht.toc\n.hl 1 Start\n' >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  [[ $(cat "$(printf '\x81bersicht.toc')") == $'1. Start  1\r' ]] ||
    fail "the contents file was not written under its code page 437 name"
  [[ $(cat "$(printf '\xc3\xbcbersicht.toc')") == keep ]] || fail "the UTF-8 named file was changed"
}

# Whether the runs could write FILE.
writable() {
  ${RUN_AS:-} sh -c ': >>"$1"' writable "$1" 2>/dev/null
}

# Makes FILE readable but not writable for the programs. The superuser writes any file
# whatever its mode, so it is then made immutable (chattr +i); where the file system
# cannot do that, the programs run as the unprivileged user nobody. Without either
# the case is skipped: it would not show anything.
make_unwritable() {
  chmod 0444 "$1"
  writable "$1" || return 0
  if chattr +i "$1" 2>/dev/null; then
    immutable+=("$PWD/$1")
    writable "$1" || return 0
  fi
  if command -v setpriv >/dev/null && ((EUID == 0)); then
    chmod 0755 "$scratch"
    RUN_AS="setpriv --reuid=65534 --regid=65534 --clear-groups --"
    # The programs, where that user can run them: the build folder may lie in a folder
    # only its owner enters.
    if [[ ! -d $scratch/.bin ]]; then
      mkdir "$scratch/.bin"
      cp "$QXFMT" "$QXDOC" "$scratch/.bin/"
      chmod 0755 "$scratch/.bin" "$scratch/.bin"/*
      QXFMT=$scratch/.bin/$(basename "$QXFMT")
      QXDOC=$scratch/.bin/$(basename "$QXDOC")
    fi
    if ${RUN_AS} true 2>/dev/null && ! writable "$1"; then return 0; fi
  fi
  echo "SKIP: $1 cannot be made unwritable here"
  exit 77
}

# Files that are only read are opened for reading only: a readable file the user may
# not write is included, and a key binding file like that is used.
case_read_only_files_are_read() {
  printf 'read only text\n' >ro.txt
  printf '.include ro.txt\nafter\n' >doc.txt
  help_with_topic_5 Five QX.HLP
  printf '5\n' >outline
  python3 -c '
import sys
data = bytearray(778)
data[2 * 0x3C] = 5  # F2 runs command 5
open("qx.key", "wb").write(data)'
  make_unwritable ro.txt
  make_unwritable qx.key
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  expect_out_has $'read only text\r'
  run qxdoc outline
  expect_status 0
  expect_no_err
  [[ $(head -1 out) == $'5: Five (F2)\r' ]] || fail "the read-only key file was not used: $(head -1 out)"
}

# "-" as the input name is standard input, for qxfmt and qxdoc alike.
case_dash_is_standard_input() {
  printf 'nested\n' >part.txt
  printf '.ps 10\n.fm 1 0 0 1\n.req part.txt\nlast\n' >doc.txt
  run qxfmt doc.txt
  expect_status 0
  mv out by-name
  STDIN=doc.txt run qxfmt -
  expect_status 0
  expect_no_err
  cmp -s out by-name || fail "qxfmt - differs from qxfmt doc.txt"

  help_with_topic_5 Five QX.HLP
  printf '.Reference\n5\n' >outline
  run qxdoc outline
  expect_status 0
  mv out by-name
  STDIN=outline run qxdoc -
  expect_status 0
  expect_no_err
  cmp -s out by-name || fail "qxdoc - differs from qxdoc outline"
}

# Under --safer a refused "file" creates nothing, through a link that leads nowhere or
# up out of the folder; without --safer the same names are used as designed.
case_safer_writes_nothing_outside() {
  mkdir docs
  ln -s ../made-by-link.toc docs/dangling.toc
  printf '.file dangling.toc\n.file ../up.toc\n.file sub\\..\\..\\up2.toc\n.hl 1 A\n' >docs/doc.txt
  cd docs
  run qxfmt --safer doc.txt
  expect_status 0
  expect_err "qxfmt: doc.txt:1: Refused by --safer: dangling.toc: a symbolic link leads out of the document's folder"
  expect_err "qxfmt: doc.txt:2: Refused by --safer: ../up.toc: leads out with .."
  expect_err 'qxfmt: doc.txt:3: Refused by --safer: sub\..\..\up2.toc: leads out with ..'
  expect_out_has '1. A'
  cd ..
  [[ ! -e made-by-link.toc && ! -e up.toc && ! -e up2.toc ]] || fail "a refused name was written: $(ls)"

  cd docs
  run qxfmt doc.txt
  expect_status 0
  expect_err 'qxfmt: doc.txt:3: cannot create contents file: sub\..\..\up2.toc: No such file or directory'
  cd ..
  [[ -e made-by-link.toc && -e up.toc ]] || fail "without --safer the contents files were not written"
  [[ -L docs/dangling.toc ]] || fail "the link to the contents file was replaced"
}

# Names a document gives are found from the working directory, as designed; under
# --safer they must lie in the document's folder. A document from standard input has
# the working directory as its folder.
case_safer_names_follow_the_document() {
  mkdir docs
  printf 'SECRET\n' >secret.txt
  printf '.file toc.txt\n.req secret.txt\n.include secret.txt\n.hl 1 A\n' >docs/doc.txt
  run qxfmt --safer docs/doc.txt
  expect_status 0
  expect_err "qxfmt: docs/doc.txt:1: Refused by --safer: toc.txt: outside the document's folder"
  expect_err "qxfmt: docs/doc.txt:2: Refused by --safer: secret.txt: outside the document's folder"
  [[ $(grep -c 'secret.txt' err) == 2 ]] || fail "not every refused name was reported"
  grep -qa SECRET out && fail "a refused file reached the output"
  [[ ! -e toc.txt ]] || fail "a refused contents file was written"

  STDIN=docs/doc.txt run qxfmt --safer -
  expect_status 0
  expect_no_err
  [[ $(grep -ac SECRET out) == 2 ]] || fail "standard input's names were not read from its folder"
  [[ -e toc.txt ]] || fail "the contents file was not written"
}
