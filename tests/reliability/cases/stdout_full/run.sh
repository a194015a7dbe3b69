# Output that cannot be written: a message and status 3; the run is not reported as
# complete.
make_long_document
OUT=/dev/full run qxfmt doc.txt
expect_status 3
expect_err "qxfmt: cannot write: standard output: No space left on device"
if grep -q "Formatting complete" err; then fail "reported as complete"; fi

# Written as Markdown or HTML, part by part on other threads: the same.
make_long_structured_document
for format in markdown html; do
  OUT=/dev/full run qxfmt structured.txt -T "$format"
  expect_status 3
  expect_err "qxfmt: cannot write: standard output: No space left on device"
  if grep -q "Formatting complete" err; then fail "-T $format: reported as complete"; fi
done

make_generator_files
OUT=/dev/full run qxdoc outline
expect_status 3
expect_err "qxdoc: cannot write: standard output: No space left on device"
