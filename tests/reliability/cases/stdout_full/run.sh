# Output that cannot be written: a message and status 3; the run is not reported as
# complete.
make_long_document
OUT=/dev/full run qxfmt doc.txt
expect_status 3
expect_err "qxfmt: cannot write: standard output: No space left on device"
if grep -q "Formatting complete" err; then fail "reported as complete"; fi

make_generator_files
OUT=/dev/full run qxdoc outline
expect_status 3
expect_err "qxdoc: cannot write: standard output: No space left on device"
