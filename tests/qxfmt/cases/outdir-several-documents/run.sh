# --outdir with -j: a folder of 200 documents (UTF-8, code page 437, some with errors,
# one unreadable) formatted four at a time. Every document gets the bytes a run of its
# own writes, its contents file beside it; the summary names the worst; the status is
# the worst of the runs; no progress line goes into a pipe.
mkdir docs
for i in $(seq -w 1 200); do
  case $((10#$i % 4)) in
    0) printf 'Lettre %s\nCher Monsieur, voilà la réponse à votre lettre.\n' "$i" ;;
    1) printf 'Bericht %s\n\x84rger \x81ber Gr\x94\xe1e\n\xda\xc4\xc4\xbf\n' "$i" ;;
    2) printf '.file toc-%s.txt\n.hl 1 Report %s\nSome text.\n' "$i" "$i" ;;
    3) printf 'Plain %s\n.xyz\nafter the error\n' "$i" ;;
  esac >"docs/doc-$i.txt"
done
unreadable=$(unreadable_name)
documents=(docs/*.txt "$unreadable")

run_limit=600  # 201 runs, on a machine that may be busy, in a sanitizer build
run qxfmt -j 4 "${documents[@]}" --outdir formatted
expect_status 1
grep -q $'\e\|\r' err && fail "a progress line went into the pipe: $(head -3 err | cat -v)"
grep -qFx "qxfmt: 201 documents: 150 converted, 50 with messages, 1 failed" err ||
  fail "summary: $(tail -5 err)"
grep -qF "qxfmt:   failed: cannot open document: $unreadable" err ||
  fail "the unreadable document is not named first: $(tail -4 err)"
[[ $(grep -c '^qxfmt:   with messages: docs/doc-[0-9]*\.txt:2: Unrecognized command: \.xyz$' err) == 2 ]] ||
  fail "the next two are not named with file:line: $(tail -4 err)"
[[ $(grep -c 'Unrecognized command: .xyz$' err) == 52 ]] || fail "messages passed on: $(grep -c xyz err)"

# Each the same as a run of its own: every fifth document, which takes in each kind.
mkdir single
for document in docs/doc-*[05].txt; do
  name=$(basename "$document" .txt)
  (cd single && "$QXFMT" --batch "../$document" >"$name.prn" 2>/dev/null </dev/null) || true
  cmp -s "single/$name.prn" "formatted/$name.prn" || fail "$name: not the bytes of a run of its own"
done
[[ $(ls single/*.prn | wc -l) == 40 ]] || fail "compared $(ls single/*.prn | wc -l) documents"
for toc in single/toc-*.txt; do
  cmp -s "$toc" "formatted/$(basename "$toc")" || fail "$toc: not beside the output"
done
[[ $(ls formatted | wc -l) == 250 ]] || fail "out holds $(ls formatted | wc -l) files: 200 outputs and 50 contents files"

# -T markdown names the files .md; --strict makes messages the status (4).
run qxfmt --strict -T markdown --outdir md docs/doc-001.txt docs/doc-003.txt
expect_status 4
[[ -s md/doc-001.md && -s md/doc-003.md ]] || fail "-T markdown: $(ls md)"

# Wrong command lines: nothing is formatted.
# arguments | the message
cases=(
  "--outdir formatted|qxfmt: --outdir needs the documents to format"
  "--outdir formatted -|qxfmt: --outdir formats named documents, not standard input"
  "--outdir formatted -o x.prn docs/doc-001.txt|qxfmt: -o and --outdir cannot be given together"
  "--outdir formatted docs/doc-001.txt single/../docs/doc-001.txt|qxfmt: 'docs/doc-001.txt' and 'single/../docs/doc-001.txt' would both be written to 'formatted/doc-001.prn'"
  "--outdir docs docs/doc-001.txt docs/doc-001.prn|qxfmt: 'docs/doc-001.txt' and 'docs/doc-001.prn' would both be written to 'docs/doc-001.prn'"
  "-j 0 --outdir formatted docs/doc-001.txt|qxfmt: invalid number of jobs '0' (1 to 256)"
  "docs/doc-001.txt docs/doc-002.txt|qxfmt: extra operand 'docs/doc-002.txt' (several documents are formatted with --outdir=DIR)"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments message <<<"$case"
  read -ra words <<<"$arguments"
  run qxfmt "${words[@]}"
  expect_status 1
  [[ $(head -1 err) == "$message" ]] || fail "$arguments: $(head -1 err)"
done
touch docs/memo.prn
run qxfmt --outdir docs docs/memo.prn
expect_status 1
expect_err "qxfmt: 'docs/memo.prn' would be written over itself
Try 'qxfmt --help' for more information."

printf 'x\n' >file
run qxfmt --outdir file/out docs/doc-001.txt
expect_status 3
grep -q "^qxfmt: cannot make the output folder 'file/out': " err || fail "not a folder: $(cat err)"

# --safer: a contents file named as the document may name it is made in the output
# folder, the user's choice; one that leads up with .. is refused there as anywhere.
printf '.file ../up.toc\n.hl 1 Up\n' >docs/up.txt
run qxfmt --safer --outdir safe docs/doc-002.txt docs/up.txt
expect_status 0
[[ -s safe/toc-002.txt && ! -e up.toc && ! -e safe/../up.toc ]] || fail "--safer: $(ls safe)"
grep -qFx "qxfmt: docs/up.txt:1: Refused by --safer: ../up.toc: leads out with .." err ||
  fail "--safer: $(cat err)"
