# Documents whose sources fan out: each source requires itself (or a file that does)
# twice, so the work would double at every one of the 26 levels. A run opens at most
# 10000 files with .req and .include together; the first refused open is reported
# once, later ones are not, and the pages are finished.

# Runs qxfmt with the options given on doc.txt and checks the status, the last page, a
# single report naming `refused`, and that the output holds `least` to `most` lines x.
check() {  # status refused least most options...
  local want_status=$1 refused=$2 least=$3 most=$4
  shift 4
  local started=$SECONDS
  run qxfmt "$@" doc.txt
  ((SECONDS - started <= 10)) || fail "$*: took $((SECONDS - started)) s"
  expect_status "$want_status"
  expect_final_page
  expect_err_placed qxfmt "Too many sources: $refused (10000 opened in this run)"
  [[ $(grep -c "Too many sources" err) == 1 ]] || fail "$*: the limit reported more than once"
  local n
  n=$(grep -c x out || true)
  ((n >= least && n <= most)) || fail "$*: $n lines x, expected $least to $most"
}

# The document and each of the 10000 sources it opened print one x.
printf '.req doc.txt\n.req doc.txt\nx\n' >doc.txt
check 0 doc.txt 10001 10001 --batch
check 0 doc.txt 10001 10001 --batch --safer
check 4 doc.txt 10001 10001 --batch --strict
# The stack of 26 is still reached first on every branch, with its own message.
expect_err_placed qxfmt "Too many nested files: doc.txt"

# Two files that require each other twice: only the document's x lines print.
printf '.req b.txt\n.req b.txt\nx\n' >doc.txt
printf '.req doc.txt\n.req doc.txt\n' >b.txt
check 0 b.txt 3000 5001 --batch

# Includes count too: every source includes a file between its two .req lines.
printf '.req doc.txt\n.include part.prn\n.req doc.txt\n' >doc.txt
printf 'x\n' >part.prn
check 0 doc.txt 3000 9999 --batch

# Includes alone: the ten thousandth is copied, the next one refused.
printf 'x\n' >part.prn
for _ in $(seq 10001); do printf '.include part.prn\n'; done >doc.txt
check 0 part.prn 10000 10000 --batch
head -n 10000 doc.txt >exactly.txt
mv exactly.txt doc.txt
run qxfmt --batch doc.txt
expect_status 0
if grep -q "Too many sources" err; then fail "10000 includes reached the limit"; fi
[[ $(grep -c x out) == 10000 ]] || fail "10000 includes: $(grep -c x out) lines x"

# A chain of 26 nested sources opens 25 files: no report.
printf '.req doc.txt\nx\n' >doc.txt
run qxfmt --batch doc.txt
expect_status 0
if grep -q "Too many sources" err; then fail "a plain chain reached the limit"; fi
