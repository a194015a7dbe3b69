# A document run from another folder: the names it gives are looked for in the working
# directory, as designed, and each one found beside the document instead is pointed out
# with -C; -C DIR runs as if started in DIR (document, includes, contents file, fonts).
mkdir docs
printf 'Intro.\n.req appendix.txt\n.include table.prn\n.file toc.txt\n.hl 1 A\n' >docs/report.txt
printf 'Appendix text.\n' >docs/appendix.txt
printf 'TABLE\r\n' >docs/table.prn
printf '1 27,69 27,70\n' >docs/qx.fnt

run qxfmt --batch docs/report.txt
expect_status 0
expect_err "qxfmt: no font file qx.fnt here; docs/qx.fnt is beside the document: run with -C docs"
expect_err "qxfmt: docs/report.txt:2: appendix.txt file not found! (No such file or directory; docs/appendix.txt is beside the document: run with -C docs)"
expect_err "qxfmt: docs/report.txt:3: File Not FOUND (table.prn: No such file or directory; docs/table.prn is beside the document: run with -C docs)"
[[ -e toc.txt ]] || fail "the contents file is not in the working directory"
rm toc.txt

# -C after the document's name too, as every option.
run qxfmt --batch report.txt -C docs
expect_status 0
expect_no_err
expect_out_has "Appendix text."
expect_out_has "TABLE"
[[ -e docs/toc.txt && ! -e toc.txt ]] || fail "the contents file is not in docs: $(ls)"

run qxfmt --batch -C nowhere report.txt
expect_status 1
expect_err "qxfmt: cannot change to directory 'nowhere': No such file or directory"
