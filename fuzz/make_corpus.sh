#!/usr/bin/env bash
# Rebuilds the seed corpora in fuzz/corpus/ from the golden cases and sample files.
# Needs the qxhelp and qxkeys tools of any build: make_corpus.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?usage: make_corpus.sh BUILD_DIR}" && pwd)
qxhelp=$(find "$build" -name qxhelp -type f -perm -u+x | head -1)
qxkeys=$(find "$build" -name qxkeys -type f -perm -u+x | head -1)
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for t in formatter font_file help_file key_file qualify_path line_editor qxhelp_compile \
         qxhelp_decompile; do
  rm -rf "${corpus:?}/$t"
  mkdir -p "$corpus/$t"
done

sep=$'%%\n'

# Formatter: every golden document, with its font file and nested sources after it.
for case_dir in "$root"/tests/qxfmt/cases/*/; do
  name=$(basename "$case_dir")
  rm -rf "$work/case" && cp -r "$case_dir" "$work/case"
  if [[ -f $work/case/setup.sh ]]; then (cd "$work/case" && bash setup.sh >/dev/null 2>&1 || true); fi
  [[ -f $work/case/doc.txt ]] || continue
  {
    cat "$work/case/doc.txt"
    printf '\n%s' "$sep"
    [[ -f $work/case/qx.fnt ]] && cat "$work/case/qx.fnt"
    for src in "$work"/case/*.txt "$work"/case/*.bin; do
      [[ -f $src && $(basename "$src") != doc.txt ]] || continue
      printf '\n%s' "$sep"
      head -c 4096 "$src"
    done
  } > "$corpus/formatter/$name"
done
# Nested sources, includes, contents file and every command in one run.
{
  printf '.file toc\n.hl 1 Start\n.req s1\n.include s2\n.le one\n.ls\n.nmlv 2 4\n.hl 2 Next\n'
  printf '.ti 2 Page # of #\n.fo 1 - # -\n.bold * +\n.ul ~ _\n.bs ^ <\n.be ^ >\n'
  printf '^a*b~c~*d^ \377\007x\377\007\n.dump extra\n.output raw\n.sp 2\n.lm 3\n.ps 20\n'
  printf '.fm 1 1 1 1\n.nmpg 7\n.enable @\n@7on@7\n.pg\n\fgone\n.req s3\n.req missing\n'
  printf '%s7 27,69 27,70\n3 27,45,  1 27,45,0\n%s.hl 3 Inside\ntext\n.req s3\n' "$sep" "$sep"
  printf '%sincluded\n\f%s.le deep\n.req s1\n' "$sep" "$sep"
} > "$corpus/formatter/all_commands"

# Three markups stacked on a long line: it would grow past any memory.
python3 -c '
seq = "s" * 255
print(".bs ^ %s\n.be ^ %s\n.bold * %s\n.ul ~ %s\n~\n*\n^%s" % (seq, seq, seq, seq, "x" * 1021))' \
  > "$corpus/formatter/markup_stacked"

# Font files: the samples, and a few awkward lines.
for f in "$root"/examples/qxfmt/qx.fnt "$root"/tests/qxfmt/cases/*/qx.fnt \
         "$root"/tests/qxfmt/cases/*/printers/*.fnt; do
  [[ -f $f ]] && cp "$f" "$corpus/font_file/$(basename "$(dirname "$f")")_$(basename "$f")"
done
printf '7 27,69 27,70\n3\t27,45,  1 27,45,0\n49 1\n50 2 3\n99999 1,2 3\n\n%s\377\007x\377\007\377\061\n' \
  "$sep" > "$corpus/font_file/awkward"

# Help files: the golden topics and the tool's sample, compiled; and their sources.
for src in "$root"/tests/qxdoc/topics.src "$root"/tools/qxhelp/tests/sample.src; do
  base=$(basename "$src" .src)
  cp "$src" "$corpus/qxhelp_compile/$base"
  "$qxhelp" compile "$src" -o "$corpus/help_file/$base"
  cp "$corpus/help_file/$base" "$corpus/qxhelp_decompile/$base"
done
{ cat "$corpus/help_file/topics"; printf '\n%s.Keys\n5 home\n007\n61\n\n.\n32767\n' "$sep"; } \
  > "$corpus/help_file/topics_with_outline"
printf '\377\177' > "$corpus/help_file/count_32767"
printf '\001' > "$corpus/help_file/one_byte"

# Key binding files: the defaults, and lengths around the two maps.
"$qxkeys" list > "$work/defaults.list"
"$qxkeys" compile "$work/defaults.list" -o "$corpus/key_file/defaults"
: > "$corpus/key_file/empty"
printf '\001' > "$corpus/key_file/one_byte"
head -c 266 "$corpus/key_file/defaults" > "$corpus/key_file/scan_map_only"
head -c 777 "$corpus/key_file/defaults" > "$corpus/key_file/short_by_one"
{ cat "$corpus/key_file/defaults"; head -c 100 /dev/zero | tr '\0' '\377'; } \
  > "$corpus/key_file/trailing_bytes"

# Names for qualify_path.
printf 'memo.txt' > "$corpus/qualify_path/relative"
printf 'c:\\docs\\read.me' > "$corpus/qualify_path/absolute"
printf 'a:memo' > "$corpus/qualify_path/other_drive"
printf '/tmp/x/../Memo.Txt' > "$corpus/qualify_path/slashes"
printf '..\\..\\MEMO.TXT' > "$corpus/qualify_path/parents"
head -c 78 /dev/zero | tr '\0' 'n' > "$corpus/qualify_path/long_rest"

# Key sequences for the line editor (first byte: start column and insert mode).
key() { printf "\\x$(printf %02x "$1")\\x$(printf %02x "$2")"; }
{ printf '\x0a'; for c in 109 101 109 111; do key "$c" 0x32; done; key 13 0x1c; } \
  > "$corpus/line_editor/typed_name"
{ printf '\x0a'; for c in 97 98 99; do key "$c" 0x1e; done; key 0 0x47; key 120 0x2d
  key 0 0x4b; key 8 0x0e; key 0 0x53; key 0 0x4d; key 0 0x4d; key 0 0x52; key 121 0x15
  key 0 0x4f; key 0 0x23; key 0 0x75; key 0 0x77; key 27 0x01; } > "$corpus/line_editor/editing_keys"
{ printf '\x8a'; for ((i = 0; i < 85; i++)); do key 120 0x2d; done; key 0 0x4d; key 13 0x1c; } \
  > "$corpus/line_editor/full_overtype"
{ printf '\x4f'; for ((i = 0; i < 82; i++)); do key 0 0x4d; done; key 0 0x47; key 122 0x2c; } \
  > "$corpus/line_editor/right_to_the_end"
