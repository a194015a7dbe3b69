# Markdown and HTML of a document that includes a large file many times: the run's
# memory is bounded by a part (an included file and what surrounds it), not by the sum
# of the includes; every copy is there in the output.
head -c 2000000 /dev/zero | tr '\0' 'x' | fold -w 76 >big.inc
for i in $(seq 48); do printf '.include big.inc\nText %d.\n' "$i"; done >doc.txt
bound_kb=$((160 * 1024))
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
for format in markdown html; do
  status=0
  setsid -w timeout 300 env ASAN_OPTIONS="$asan_options" /usr/bin/time -f '%M' -o rss \
    "$QXFMT" --batch -T "$format" doc.txt >out 2>err || status=$?
  ((status == 0)) || fail "$format: status $status: $(head -3 err)"
  [[ $(grep -o 'Text [0-9]*\.' out | wc -l) == 48 ]] || fail "$format: text lines lost"
  [[ $(grep -o 'x\{76\}' out | wc -l) == $((48 * (2000000 / 76))) ]] ||
    fail "$format: included lines lost"
  (($(tail -1 rss) < bound_kb)) || fail "$format: resident memory $(tail -1 rss) kB"
done
