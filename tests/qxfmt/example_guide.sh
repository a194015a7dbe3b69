#!/usr/bin/env bash
# The bundled user guide formats cleanly: no reports, status 0, three pages and a
# contents line for every heading.
set -euo pipefail
qxfmt=$1
example=$(cd "$(dirname "$0")/../../examples/qxfmt" && pwd)
dir=$(mktemp -d /tmp/qxfmt-example.XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$example"/guide.txt "$example"/other.txt "$example"/qx.fnt "$dir"
cd "$dir"
env -u QXFNT -u QXDIR -u QXKEY setsid -w "$qxfmt" guide.txt > guide.prn 2> errors
[ ! -s errors ] || { echo "reports:"; cat errors; exit 1; }
pages=$(tr -cd '\f' < guide.prn | wc -c)
[ "$pages" = 3 ] || { echo "expected 3 pages, got $pages"; exit 1; }
headings=$(grep -c '^\.hl' guide.txt other.txt | awk -F: '{ n += $2 } END { print n }')
entries=$(grep -c '  [0-9]*'$'\r''$' guide.toc)
# One more entry than headings: the title line written with '.dump'.
[ "$entries" = $((headings + 1)) ] || { echo "$entries contents lines for $headings headings"; exit 1; }
echo ok
