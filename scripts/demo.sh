#!/usr/bin/env bash
# Builds the programs and runs both on the bundled examples, into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
programs=(qxfmt qxdoc qxhelp qxkeys qxprint)

# The build shows its progress: one [done/total] line per step (on a terminal, one line
# that keeps being rewritten); the configure step only when it fails.
echo "== Configuring the build in build/"
log=$(mktemp)
if ! cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "== Building ${programs[*]} (the first time takes a minute or two)"
start=$SECONDS
# The target demo is the programs and their manual pages in build/man.
cmake --build build -j "$(nproc)" --target demo
echo "   built in $((SECONDS - start)) s: $(printf 'build/%s ' "${programs[@]}")"
# man finds the pages for the programs in build/ once it is on the PATH.
if ! found=$(bash tests/install/man_on_path.sh build . 2>&1); then
  echo "$found" >&2
  exit 1
fi
echo "   manual pages in build/man/ (man qxfmt, with build/ on the PATH)"
echo
mkdir -p out

# Shows a DOS text file: CR LF as line ends, a rule per form feed.
show() { sed -e 's/\r$//' -e 's/\f/\n---------------------------------------- (form feed)\n/g' "$1"; }
# Printer streams are shown as printed, by qxprint: on a terminal its preview, with bold
# and underline; into a pipe or a file its plain text.
if [ -t 1 ]; then preview=ansi; else preview=text; fi

echo "== qxfmt: the formatter's user guide (examples/qxfmt/guide.txt)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/qxfmt/* "$work"/
(cd "$work" && "$top/build/qxfmt" guide.txt > guide.prn)
cp "$work/guide.prn" "$work/guide.toc" out/
echo "   the first page, as printed (build/qxprint --format $preview out/guide.prn):"
"$top/build/qxprint" --format "$preview" out/guide.prn | head -n 66 || true
echo "   ... $(grep -c $'\f' out/guide.prn) pages in out/guide.prn"
echo
echo "== qxfmt: the guide's structure as Markdown and as one HTML page (out/guide.md, out/guide.html)"
(cd "$work" && "$top/build/qxfmt" -T markdown guide.txt > guide.md &&
  "$top/build/qxfmt" -T html guide.txt > guide.html)
cp "$work/guide.md" "$work/guide.html" out/
head -n 20 out/guide.md
echo "   ... $(grep -c '^#' out/guide.md) headings in out/guide.md; out/guide.html opens in a browser"
echo
echo "== qxfmt: contents file (out/guide.toc)"
show out/guide.toc
echo
echo "== qxdoc: a quick reference from the help file and the user's key bindings"
cp examples/qxdoc/* "$work"/
(cd "$work" && "$top/build/qxkeys" compile my-keys.txt -o qx.key &&
  "$top/build/qxdoc" outline.txt > reference.txt)
cp "$work/reference.txt" out/
show out/reference.txt | iconv -f CP437 -t UTF-8
echo
echo "== qxprint: the user guide as the printer puts it on paper (out/guide.pdf)"
(cd "$work" && "$top/build/qxfmt" guide.txt) | "$top/build/qxprint" -o out/guide.pdf
if command -v pdfinfo >/dev/null; then pdfinfo out/guide.pdf | grep -E '^(Pages|Page size):'; fi
echo
echo "Results: out/guide.prn, out/guide.toc, out/guide.md, out/guide.html, out/reference.txt, out/guide.pdf"
echo
echo "To call the programs by name (qxfmt, qxdoc, ...) in this shell, put build/ on the PATH:"
echo
echo "    export PATH=\"$top/build:\$PATH\""
echo
echo "man qxfmt (qxdoc, qxhelp, qxkeys, qxprint) then finds their manual pages too."
