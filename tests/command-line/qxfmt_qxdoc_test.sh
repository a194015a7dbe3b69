#!/usr/bin/env bash
# qxfmt and qxdoc read their command lines the GNU way: every option placed after the
# input name does what it does before it, "--" ends the options, a wrong command line
# is said in two lines and nothing is processed; --strict turns messages about the
# input into status 4.
# Usage: qxfmt_qxdoc_test.sh BUILD_DIR EXAMPLES_DIR SUPPORT_DIR
set -u
bin=$1
examples=$2
. "$3/command_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/docs"
cd "$work/docs" || exit 1
cp "$examples/qxdoc/QX.HLP" .
printf 'SECRET\n' >../secret.txt
printf '.file toc.txt\n.hl 1 Start\nA line.\n' >clean.txt
# A document that draws messages: an unknown command, and names that lead out of its
# folder (refused with --safer, read or written without it).
printf '.xyz\n.req ../secret.txt\n.file ../outside.toc\n.hl 1 Start\nA line.\n' >messy.txt
printf '.Contents\n1\n2\n' >outline.txt
printf '.Contents\n1\n9999\n' >bad-outline.txt

# Runs a program without a terminal: standard output, standard error and status in
# files named after `tag`.
run() {
  local tag=$1
  shift
  rm -f ../outside.toc toc.txt
  setsid -w "$@" >"$tag.out" 2>"$tag.err" </dev/null
  echo $? >"$tag.status"
  [ -e ../outside.toc ] && echo outside >>"$tag.status"
  [ -e toc.txt ] && cat toc.txt >>"$tag.status"
}

same_run() {
  local what=$1
  for part in out err status; do
    cmp -s "before.$part" "after.$part" || fail "$what: standard $part differs: $(cat after.$part)"
  done
}

# Every option, before and after the input name. Each row: program, input, options.
while IFS='|' read -r program input options; do
  read -r -a opts <<<"$options"
  run before "$bin/$program" "${opts[@]}" "$input"
  run after "$bin/$program" "$input" "${opts[@]}"
  same_run "$program $input ${opts[*]}"
done <<'ROWS'
qxfmt|messy.txt|--batch
qxfmt|messy.txt|--safer
qxfmt|messy.txt|--strict
qxfmt|messy.txt|--batch --safer --strict
qxfmt|clean.txt|--encoding=cp437
qxfmt|clean.txt|-k cp437
qxfmt|clean.txt|--strict
qxfmt|messy.txt|-T markdown --strict
qxfmt|clean.txt|--to=html
qxdoc|outline.txt|--batch
qxdoc|bad-outline.txt|--strict
qxdoc|outline.txt|-k cp437
ROWS

# --safer after the name refuses what it refuses before it.
run after "$bin/qxfmt" messy.txt --safer
grep -q 'Refused by --safer: ../secret.txt' after.err || fail "qxfmt messy.txt --safer: $(cat after.err)"
grep -q SECRET after.out && fail "qxfmt messy.txt --safer printed the outside file"
grep -q outside after.status && fail "qxfmt messy.txt --safer created ../outside.toc"

# "--" ends the options; "-" is standard input.
cp clean.txt ./--strict
run before "$bin/qxfmt" clean.txt
run after "$bin/qxfmt" -- --strict
same_run "qxfmt -- --strict"
setsid -w "$bin/qxfmt" - <clean.txt >after.out 2>/dev/null
cmp -s before.out after.out || fail "qxfmt - does not read standard input"

# Wrong command lines: two lines on standard error, status 1, nothing processed.
while IFS='|' read -r program args message; do
  read -r -a words <<<"$args"
  run wrong "$bin/$program" "${words[@]}"
  printf '%s: %s\nTry '"'"'%s --help'"'"' for more information.\n' "$program" "$message" \
    "$program" >want.err
  cmp -s want.err wrong.err || fail "$program $args: standard error $(cat wrong.err)"
  [ "$(head -n1 wrong.status)" = 1 ] || fail "$program $args: status $(cat wrong.status)"
  [ -s wrong.out ] && fail "$program $args: wrote to standard output"
  [ "$(wc -l <wrong.status)" -eq 1 ] || fail "$program $args: wrote a contents file"
done <<'ROWS'
qxfmt|clean.txt --bogus|unrecognized option '--bogus'
qxfmt|clean.txt --encoding|option '--encoding' requires an argument
qxfmt|clean.txt -k|option requires an argument -- 'k'
qxfmt|clean.txt --safer=yes|option '--safer' doesn't allow an argument
qxfmt|clean.txt messy.txt|extra operand 'messy.txt' (several documents are formatted with --outdir=DIR)
qxfmt|clean.txt -T docx|invalid format 'docx' (printer, markdown, html or pdf)
qxfmt|clean.txt --to|option '--to' requires an argument
qxdoc|outline.txt --safer|unrecognized option '--safer'
qxdoc|outline.txt bad-outline.txt|extra operand 'bad-outline.txt'
ROWS

# --strict: the output in full, as without it; status 4 and the count as the last line
# of standard error when the input drew messages, status 0 and nothing said otherwise.
while IFS='|' read -r program input want_status last_line; do
  run plain "$bin/$program" "$input"
  run strict "$bin/$program" --strict "$input"
  cmp -s plain.out strict.out || fail "$program --strict $input: other output"
  [ "$(head -n1 strict.status)" = "$want_status" ] ||
    fail "$program --strict $input: status $(head -n1 strict.status), wanted $want_status"
  if [ -n "$last_line" ]; then
    [ "$(tail -n1 strict.err)" = "$last_line" ] ||
      fail "$program --strict $input: last line '$(tail -n1 strict.err)'"
  else
    [ ! -s strict.err ] || fail "$program --strict $input: said $(cat strict.err)"
  fi
done <<'ROWS'
qxfmt|clean.txt|0|
qxfmt|messy.txt|4|qxfmt: --strict: 1 message about the input
qxdoc|outline.txt|0|
qxdoc|bad-outline.txt|4|qxdoc: --strict: 1 message about the input
ROWS
run strict "$bin/qxfmt" --strict --safer messy.txt
[ "$(tail -n1 strict.err)" = "qxfmt: --strict: 3 messages about the input" ] ||
  fail "qxfmt --strict --safer messy.txt: $(cat strict.err)"

# Markdown and HTML come from the same run as the printer stream: the same messages,
# the same status, the same contents file.
for options in "" "--strict" "--safer" "--strict --safer"; do
  read -r -a opts <<<"$options"
  run before "$bin/qxfmt" "${opts[@]}" messy.txt
  for format in markdown html; do
    run after "$bin/qxfmt" "${opts[@]}" -T "$format" messy.txt
    for part in err status; do
      cmp -s "before.$part" "after.$part" ||
        fail "qxfmt $options -T $format: standard $part differs: $(cat after.$part)"
    done
    cmp -s before.out after.out && fail "qxfmt $options -T $format wrote the printer stream"
  done
done

finish "qxfmt and qxdoc command-line checks"
