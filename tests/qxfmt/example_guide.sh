#!/usr/bin/env bash
# The bundled user guide formats cleanly: no reports, status 0, and the printer stream
# and contents file are, byte for byte, the reviewed ones in example_guide/. The guide
# uses every markup, font escapes, tabs, headings and running lines, so it passes
# through most of the formatter's ways of writing a line.
set -euo pipefail
qxfmt=$1
here=$(cd "$(dirname "$0")" && pwd)
example=$(cd "$here/../../examples/qxfmt" && pwd)
dir=$(mktemp -d /tmp/qxfmt-example.XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$example"/guide.txt "$example"/other.txt "$example"/qx.fnt "$dir"
cd "$dir"
env -u QXFNT -u QXDIR -u QXKEY setsid -w "$qxfmt" guide.txt > guide.prn 2> errors
[ ! -s errors ] || { echo "reports:"; cat errors; exit 1; }
for file in guide.prn guide.toc; do
  cmp "$here/example_guide/$file" "$file" || {
    diff <(cat -A "$here/example_guide/$file") <(cat -A "$file") | head -20
    exit 1
  }
done
echo ok
