# Helpers of the export cases (sourced by their run.sh, after case_helpers.sh).
#
#   export_both doc.txt   # -T markdown and -T html: no report, status 0, output equal
#                         # to expected/doc.md and expected/doc.html; the HTML parses in
#                         # html5lib's strict mode, the Markdown through cmark
#   NOTE="qxfmt: ..." export_both doc.txt   # the one report the run may make
#
# With QX_UPDATE_EXPECTED=1 in the environment the expected files are written instead.

# A Python that has html5lib (a system one, when the first on the path has not).
html5lib_python() {
  local p
  for p in python3 /usr/bin/python3; do
    if command -v "$p" >/dev/null && "$p" -c 'import html5lib' 2>/dev/null; then
      echo "$p"
      return
    fi
  done
  fail "no Python with html5lib (python3-html5lib)"
}

export_one() {
  local doc=$1 format=$2 suffix=$3
  local base=${doc%.txt}
  OUT=$base.$suffix run qxfmt --batch "$doc" -T "$format"
  expect_status 0
  if [[ -n ${NOTE:-} ]]; then
    expect_err "$NOTE"
    [[ $(wc -l <err) == 1 ]] || fail "standard error has more than the note"
  else
    expect_no_err
  fi
  if [[ ${QX_UPDATE_EXPECTED:-} == 1 ]]; then
    mkdir -p "$CASE/expected"
    cp "$base.$suffix" "$CASE/expected/$base.$suffix"
  elif ! cmp -s "$base.$suffix" "$CASE/expected/$base.$suffix"; then
    diff -u "$CASE/expected/$base.$suffix" "$base.$suffix" | head -60 >&2
    fail "qxfmt -T $format $doc differs from expected/$base.$suffix"
  fi
}

export_both() {
  local doc=$1
  local base=${doc%.txt}
  export_one "$doc" markdown md
  export_one "$doc" html html
  "$(html5lib_python)" -c '
import sys, html5lib
html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], "rb").read())
' "$base.html" || fail "$base.html does not parse in html5lib's strict mode"
  if command -v cmark >/dev/null; then
    cmark "$base.md" >/dev/null || fail "cmark does not read $base.md"
  fi
}
