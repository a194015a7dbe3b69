# A run whose output could not be written (a full disk) ends with status 3 and leaves
# the contents file as it was: the file named by .file takes its new text only when
# the whole output was written. The same for the printer stream, Markdown and HTML.
printf '.file doc.toc\n.hl 1 Chapter\nSome text.\n' >doc.txt
for format in printer markdown html; do
  printf 'the old contents\n' >doc.toc
  OUT=/dev/full run qxfmt -T "$format" doc.txt
  expect_status 3
  [[ $(cat doc.toc) == "the old contents" ]] || fail "$format: contents file replaced: $(cat doc.toc)"
  run qxfmt -T "$format" doc.txt
  expect_status 0
  [[ $(cat doc.toc) == $'1. Chapter  1\r' ]] || fail "$format: contents file not written: $(cat doc.toc)"
done
