# A document that cannot be opened: the run reports it, writes the one empty page of
# a document with no lines, and ends with status 1.
expect_err "qxfmt: cannot open document: folder: Is a directory"
expect_final_page
