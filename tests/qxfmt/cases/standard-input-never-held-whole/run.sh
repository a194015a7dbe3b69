# Standard input in auto is decided on its first block beyond ASCII and then read on as
# it flows: a quarter of a gigabyte of Windows-1252 text from a generator is formatted
# whole, in a fixed amount of memory, with no temporary file (TMPDIR leads nowhere), and
# the first page comes out before the generator is done.
megabytes=256
bound_kb=$((96 * 1024))
# Under AddressSanitizer, memory freed is held back (256 MB by default) before it is used
# again: a small hold keeps the figure that of the program.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
line=$'caf\xe9 cr\xe8me br\xfbl\xe9e, \x93quoted\x94 \x96 text'
lines=$((megabytes * 1024 * 1024 / (${#line} + 1)))

{ yes "$line" || true; } | head -n "$lines" | {
  setsid -w timeout 600 env TMPDIR=/nonexistent/qx-tmp ASAN_OPTIONS="$asan_options" \
    /usr/bin/time -f '%M' -o rss \
    "$QXFMT" --batch - 2>err
  echo $? >status
} | LC_ALL=C grep -c $'^caf\x82 cr\x8ame' >count || true
(($(cat status) == 0)) || fail "status $(cat status): $(head -3 err)"
(($(cat count) == lines)) || fail "$(cat count) of $lines lines formatted"
(($(tail -1 rss) < bound_kb)) || fail "resident memory $(tail -1 rss) kB for $megabytes MiB of input"
grep -q 'not in code page 437' err || fail "no report of the quotation marks: $(head -3 err)"

# Output begins while the generator still writes: an endless one is cut off by head
# once the first lines are out.
{ yes "$line" || true; } | { setsid -w timeout 60 "$QXFMT" --batch - 2>/dev/null || true; } |
  head -c 4096 >first || true
[[ $(LC_ALL=C grep -c $'^caf\x82 cr\x8ame' first) -gt 10 ]] || fail "no lines came before the end"
