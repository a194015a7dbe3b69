#!/usr/bin/env python3
"""The bundled user guide, formatted by qxfmt and printed by qxprint: its text output
reads the same words, in the same order, as its PDF read back by pdftotext -layout,
and so do its ANSI and HTML outputs with their markup taken away. Then a table of small
streams whose underlined spaces must read as spaces in the PDF's text.

    guide_words_test.py QXFMT QXPRINT GUIDE_FOLDER WORKDIR
"""

import html
import re
import sys

from checks import check, fresh_folder, finish, need, run

qxfmt, qxprint, guide, work = sys.argv[1:5]
need("pdftotext")
fresh_folder(work, copy_of=guide)


with open("guide.prn", "wb") as f:
    f.write(run(qxfmt, "guide.txt"))
run(qxprint, "-o", "guide.pdf", "guide.prn")
pdf_words = run("pdftotext", "-layout", "guide.pdf", "-").decode().split()
outputs = {
    "text": run(qxprint, "--format", "text", "guide.prn").decode(),
    # The rules between pages are no part of the text.
    "ansi": re.sub(r"(?m)^\u2500.*$", "", re.sub(r"\x1b\[[0-9;]*m", "", run(
        qxprint, "--format", "ansi", "guide.prn").decode())),
    "html": html.unescape(re.sub(r"<[^>]*>", "", run(qxprint, "--format", "html", "guide.prn")
                                 .decode().split("<body>", 1)[1])),
}
for kind, text in outputs.items():
    words = text.split()
    if words != pdf_words:
        at = next((i for i, (a, b) in enumerate(zip(words, pdf_words)) if a != b),
                  min(len(words), len(pdf_words)))
        check(False, "%s: the words differ from the PDF's at %d: %s / %s"
              % (kind, at, words[at:at + 6], pdf_words[at:at + 6]))

# Underlined spaces read as spaces in the PDF; an underscore of its own stays.
ESC = b"\x1b"
cases = [
    (b"ab c\r____", "ab c"),
    (b"Formatting complete\r___________________", "Formatting complete"),
    (b"F\b_o\b_ \b_b\b_", "Fo b"),
    (ESC + b"-\x01ab" + ESC + b"-\x00__cd", "ab  cd"),
    (ESC + b"Mone two\r_______", "one two"),
    (b"Name: ______", "Name: ______"),
    (b"snake_case\r__________", "snake_case"),
]
for stream, expected in cases:
    with open("case.prn", "wb") as f:
        f.write(stream + b"\r\n")
    run(qxprint, "--left", "0", "-o", "case.pdf", "case.prn")
    # pdftotext -layout spaces words by its own measure: the words count.
    got = run("pdftotext", "-layout", "case.pdf", "-").decode()
    check(got.split() == expected.split(), "%r: the PDF reads %r, not %r"
          % (stream, got.strip(), expected))

finish("ok: %d words" % len(pdf_words))
