# A contents file named again by a later .file, under the same name or another one,
# holds exactly the entries written since the .file that last opened it; nothing else
# is left in the folder. Each row: what to set up, the document (\n between lines),
# then the files expected afterwards as NAME=ENTRIES (entries joined by ","; every
# entry is on page 1).
rows=(
  "|.file a.toc\n.dump one\n.file a.toc\n.dump two|a.toc=two"
  "|.file a.toc\n.dump one\n.file b.toc\n.dump b\n.file a.toc\n.dump two|a.toc=two b.toc=b"
  "|.file a.toc\n.dump one\n.file ./a.toc\n.dump two|a.toc=two"
  "ln -s a.toc l.toc|.file a.toc\n.dump one\n.file l.toc\n.dump two|a.toc=two"
  "ln -s a.toc l.toc|.file l.toc\n.dump one\n.file a.toc\n.dump two|a.toc=two"
  "ln -s a.toc l.toc|.file a.toc\n.dump one\n.file l.toc\n.dump two\n.file a.toc\n.dump three|a.toc=three"
  "ln -s a.toc l.toc; echo old >a.toc|.file l.toc\n.dump one\n.file a.toc\n.dump two\n.dump 2b|a.toc=two,2b"
  "|.file toc.txt\n.dump one\n.file TOC.TXT\n.dump two|toc.txt=two"
  "|.file toc.txt\n.dump one\n.file b.toc\n.file TOC.TXT\n.dump two\n.file b.toc\n.dump b|toc.txt=two b.toc=b"
  "echo old >TOC.TXT|.file toc.txt\n.dump one\n.file TOC.TXT\n.dump two|TOC.TXT=two"
  "|.file a.toc\n.dump one\n.file a.toc\n.file a.toc|a.toc="
  "mkdir sub|.file sub/a.toc\n.dump one\n.file a.toc\n.dump two|sub/a.toc=one a.toc=two"
)

entries() {  # the expected bytes of a contents file: each entry, two spaces, page 1
  local list=$1 entry
  [[ -z $list ]] && return
  IFS=, read -ra list <<<"$list"
  for entry in "${list[@]}"; do printf '%s  1\r\n' "$entry"; done
}

# Each row runs plain and with --safer, which creates the file in a folder found beneath
# the document's; a link that leads nowhere yet is refused there, so those rows run
# plain only.
for row in "${rows[@]}"; do
 for safer in "" --safer; do
  IFS='|' read -r setup document want <<<"$row"
  [[ -n $safer && $setup == *"ln -s"* && $setup != *"echo old"* ]] && continue
  rm -rf run && mkdir run && cd run
  eval "$setup"
  printf "$document\n" >doc.txt
  run qxfmt --batch $safer doc.txt
  expect_status 0
  expect_no_err
  expected_names="doc.txt"
  [[ -L l.toc ]] && expected_names+=" l.toc"
  for file in $want; do
    name=${file%%=*}
    [[ -f $name ]] || fail "$safer $document: $name was not written"
    cmp -s "$name" <(entries "${file#*=}") ||
      fail "$safer $document: $name holds $(cat -A "$name" | tr '\n' ' '), expected ${file#*=}"
    expected_names+=" ${name%%/*}"
  done
  # Besides the expected files only the document, its output and the link remain: no
  # temporary, no second file for a name that differs in case.
  left=$(ls -A | grep -vxF -e out -e err | sort | tr '\n' ' ')
  want_left=$(tr ' ' '\n' <<<"$expected_names" | sort -u | tr '\n' ' ')
  [[ $left == "$want_left" ]] || fail "$safer $document: the folder holds $left, expected $want_left"
  cd ..
 done
done
