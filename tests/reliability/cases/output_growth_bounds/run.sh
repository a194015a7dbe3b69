# Page values, margins and running lines make the output grow, but only by a fixed
# factor per line read: every count is 16-bit, so a run of blank lines is at most 32767
# lines, a left margin at most 32767 spaces and a running line at most 1019 characters
# with each "#" at most 6 digits (38883 bytes with the margin and its line end). A top
# block is two blank runs and 10 header lines (under 520 kB); a page end is a blank run
# and 10 footer lines, each of which may bring a top block and its own line spacing
# (under 6.4 MB). A line read brings at most two page ends (.include), a top block and
# the line with its margin and spacing: under 13 MB (13,000,000 bytes), markup (at most
# 4 MiB more, reliability case markup_stacked) and the bytes of an included file aside.
# Each row: a setup of a few lines, then a line repeated 10 times; the output must stay
# within 13 MB for each line read, and the run must end within seconds.
per_line=13000000
hashes=$(printf '#%.0s' $(seq 1000))
running=""
for i in 0 1 2 3 4 5 6 7 8 9; do running+=".ti $i $hashes\n.fo $i $hashes\n"; done
rows=(
  ".sp 32767|x"
  ".ps 32767|.pg"
  ".fm 32767 32767 0 0\n.ps 32767|.pg"
  ".nmpg 32000\n.lm 32767\n.sp 32767\n.fm 32767 32767 0 0\n.ps 32767\n$running|.pg"
  ".nmpg 32000\n.lm 32767\n.sp 32767\n.fm 32767 32767 0 0\n.ps 1\n$running|"
  ".nmpg 32000\n.lm 32767\n.sp 32767\n.fm 0 0 32767 32767\n.ps 3\n$running|x"
  ".nmpg 32000\n.lm 32767\n.sp 32767\n.ps 0\n$running|.hl 1 heading"
  ".lm 32767\n.sp 32767\n.ps 32767\n.fm 32767 32767 32767 32767\n$running|.include part.prn"
)
printf 'x\n' >part.prn
for row in "${rows[@]}"; do
  IFS='|' read -r setup repeated <<<"$row"
  { printf "$setup\n"; for ((i = 0; i < 10; i++)); do printf '%s\n' "$repeated"; done; } >doc.txt
  lines=$(wc -l <doc.txt)
  started=$SECONDS
  run qxfmt --batch doc.txt
  ((SECONDS - started <= 15)) || fail "${setup:0:40} / $repeated: took $((SECONDS - started)) s"
  expect_status 0
  expect_final_page
  size=$(wc -c <out)
  ((size <= lines * per_line)) ||
    fail "${setup:0:40} / $repeated: $size bytes from $lines lines, more than $per_line a line"
  echo "$lines lines, $size bytes: $((size / lines)) a line (${setup:0:40} / $repeated)"
done
