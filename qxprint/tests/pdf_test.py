#!/usr/bin/env python3
"""qxprint's PDF read back by the PDF tools: page count and size (pdfinfo), text and
columns against the text back end (pdftotext -fixed), glyph positions (pdftotext
-bbox), bold and underline and joined boxes in pixels (pdftoppm), the code pages'
letters in glyphs of their own (pdftoppm, pdftotext), the structure
(qpdf --check), and the same bytes from the same input.

    pdf_test.py QXPRINT WORKDIR
"""

import os
import re
import subprocess
import sys

from checks import check, fresh_folder, finish, need, run

qxprint, work = sys.argv[1], sys.argv[2]
need("pdfinfo", "pdftotext", "pdftoppm", "qpdf")
fresh_folder(work)


def qx(name, data, *options, env=None):
    with open(name + ".prn", "wb") as f:
        f.write(data)
    run(qxprint, *options, "-o", name + ".pdf", name + ".prn", env=env)
    return name + ".pdf"


def info(pdf):
    text = run("pdfinfo", pdf).decode()
    return dict(re.findall(r"^([^:]+):\s*(.*)$", text, re.M))


ESC = b"\x1b"
CRLF = b"\r\n"

# A document: three pages, the last begun by running past the end of the second.
lines = [b"Report of the year", b"", b"   Column one      Column two", b"\tTabbed"]
doc = CRLF.join(lines) + CRLF + b"\x0c" + b"".join(b"line %d\r\n" % i for i in range(70))
pdf = qx("doc", doc, "--paper", "letter")
i = info(pdf)
check(i.get("Pages") == "3", "pages: %s" % i.get("Pages"))
check(i.get("Page size", "").startswith("612 x 792"), "letter size: %s" % i.get("Page size"))
check(b"No syntax or stream encoding errors" in run("qpdf", "--check", pdf), "qpdf --check")

for paper, size in (("a4", "595.27"), ("legal", "612 x 1008"), ("100x200mm", "283.46")):
    i = info(qx("paper", b"x", "--paper", paper))
    check(i.get("Page size", "").startswith(size), "%s: %s" % (paper, i.get("Page size")))

# A form longer than the paper: the full page of 66 lines grows to hold its text (11
# inches), with a note; the short pages keep the paper's size.
proc = subprocess.run([qxprint, "--paper", "a5", "-o", "a5.pdf", "doc.prn"], capture_output=True)
check(b"pages larger than the paper: a5: 1 page(s)" in proc.stderr, "a5: %s" % proc.stderr)
sizes = re.findall(r"Page +\d+ size: +([\d.]+ x [\d.]+)",
                   run("pdfinfo", "-f", "1", "-l", "3", "a5.pdf").decode())
check(sizes == ["419.527 x 595.273", "419.527 x 792", "419.527 x 595.273"],
      "a5 page sizes: %s" % sizes)

# Text and columns: pdftotext at the 10-cpi pitch sees what the text back end writes.
run(qxprint, "--paper", "letter", "--left", "0", "-o", "doc.txt", "doc.prn")
plain = open("doc.txt", encoding="utf-8").read()


def pages_of(text):
    return [[l.rstrip() for l in page.split("\n") if l.strip()] for page in text.split("\f")
            if page.strip()]


run(qxprint, "--paper", "letter", "--left", "0", "-o", "left0.pdf", "doc.prn")
fixed = run("pdftotext", "-fixed", "7.2", "left0.pdf", "-").decode()
check(pages_of(fixed) == pages_of(plain),
      "pdftotext -fixed differs from the text back end:\n%s\n---\n%s" % (fixed, plain))

# Positions: "two" stands in column 26 of row 2; "Tabbed" at the first tab stop; the
# first line of page 3 at the top of the form (--top 1in).
run(qxprint, "--paper", "letter", "--left", "0.5in", "--top", "1in", "-o", "pos.pdf", "doc.prn")
bbox = run("pdftotext", "-bbox", "pos.pdf", "-").decode()
pages = bbox.split("<page ")[1:]
words = [re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<',
                    p) for p in pages]


def word(page, text):
    for x, y0, y1, w in words[page]:
        if w == text:
            return float(x), float(y0), float(y1)
    return None


two = word(0, "two")
check(two is not None and abs(two[0] - (36 + 26 * 7.2)) < 0.5, "'two' at x %s" % (two,))
# Rows by the middle of the word's box: the font's box reaches a little above the print
# position, from which the type hangs (the baselines are checked below).
check(two is not None and 72 + 2 * 12 < (two[1] + two[2]) / 2 < 72 + 3 * 12,
      "'two' in row 2: %s" % (two,))
tabbed = word(0, "Tabbed")
check(tabbed is not None and abs(tabbed[0] - (36 + 8 * 7.2)) < 0.5, "'Tabbed' at %s" % (tabbed,))
first = word(2, "line")
check(first is not None and 72 < (first[1] + first[2]) / 2 < 72 + 12,
      "page 3 starts at the top: %s" % (first,))

# Baselines in the text matrices: text hangs from the print position, its baseline
# 20/180 inch (8 points) below it on 24 pins, 7/72 inch (7 points) on 9; superscript
# and subscript stand in the upper and lower two-thirds of the head's 24/180 (9/72)
# inch; an underline runs 1.5 points under the baseline. ESC @ ten lines down, under
# text, ends that page: the new form is the next page, from its top a form long.
# Each row: the stream, the options, the page, a word drawn first on its line, its
# baseline and the underline's height, in points from the top of the form (--top 0).
def text_lines(pdf):
    """Per page, the (text, baseline) of every run of literal text, and the underlines'
    heights, from the uncompressed content streams."""
    run("qpdf", "--qdf", "--object-streams=disable", pdf, "qdf.pdf")
    content = open("qdf.pdf", "rb").read().decode("latin-1")
    pages = []
    for part in content.split("%% Contents for page ")[1:]:
        stream = part.split("stream\n", 1)[1].split("endstream", 1)[0]
        runs, rules, f, d = [], [], 0.0, 1.0
        for line in stream.splitlines():
            m = re.match(r"[-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+) [-\d.]+ ([-\d.]+) Tm$", line)
            if m:
                d, f = float(m.group(1)), float(m.group(2))
            m = re.match(r"[-\d.]+ ([-\d.]+) Td$", line)
            if m:
                f += float(m.group(1)) * d
            if line.endswith("Tj") or line.endswith("TJ"):
                runs.append(("".join(re.findall(r"\(([^)]*)\)", line)), round(f, 3)))
            rules += [round(float(y), 3)
                      for y in re.findall(r"[-\d.]+ ([-\d.]+) m [-\d.]+ [-\d.]+ l", line)]
        pages.append((runs, rules))
    return pages


ten = b"x\r\n" * 10
baselines = [
    ("24 pins", b"Word", [], 1, "Word", 8, None),
    ("9 pins", b"Word", ["--pins", "9"], 1, "Word", 7, None),
    ("third line at 8 lpi", ESC + b"0a\r\nb\r\nWord", [], 1, "Word", 2 * 9 + 8, None),
    ("ESC 3 24/216 on 9 pins", ESC + b"3\x18a\nWord", ["--pins", "9"], 1, "Word", 8 + 7, None),
    ("superscript", ESC + b"S0Up", [], 1, "Up", 16 / 3, None),
    ("subscript, 9 pins", ESC + b"S1Down", ["--pins", "9"], 1, "Down", 23 / 3, None),
    ("underline", ESC + b"-1Under", [], 1, "Under", 8, 9.5),
    ("underline, 9 pins", ESC + b"-1Under", ["--pins", "9"], 1, "Under", 7, 8.5),
    ("ESC @ ten lines down", ten + ESC + b"@" + b"x\r\n" * 65 + b"Next", [], 2, "Next", 65 * 12 + 8,
     None),
]
for name, data, options, page, text, baseline, rule in baselines:
    pages = text_lines(qx("baseline", data, "--paper", "a4", "--top", "0", *options))
    runs, rules = pages[page - 1] if len(pages) >= page else ([], [])
    found = [f for t, f in runs if t.startswith(text)]
    check(found and abs(found[0] - baseline) < 0.001, "%s: the baseline of '%s' on page %d at %s,"
          " not %.3f" % (name, text, page, found, baseline))
    if rule is not None:
        check(rules and abs(rules[0] - rule) < 0.001,
              "%s: underline at %s, not %s" % (name, rules, rule))

# The same input gives the same bytes; SOURCE_DATE_EPOCH sets the date.
run(qxprint, "-o", "same1.pdf", "doc.prn")
run(qxprint, "-o", "same2.pdf", "doc.prn")
a, b = open("same1.pdf", "rb").read(), open("same2.pdf", "rb").read()
check(a == b, "two runs differ")
env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
dated = qx("dated", doc, env=env)
check("2023" in info(dated).get("CreationDate", ""), "date: %s" % info(dated).get("CreationDate"))

# Pixels. Rows: plain, ESC E bold, bold by overstriking, ESC - underline, underline by
# "_" overstriking, and three rows of a double vertical box line.
rows = [b"MMMM", ESC + b"EMMMM" + ESC + b"F", b"MMMM\b\b\b\bMMMM", ESC + b"-1MMMM" + ESC + b"-0",
        b"_\bM_\bM_\bM_\bM", b"\xba", b"\xba", b"\xba"]
qx("pixels", CRLF.join(rows) + CRLF, "--paper", "2x2in", "--left", "0", "--top", "0")
dpi = 144
run("pdftoppm", "-r", str(dpi), "-gray", "-singlefile", "pixels.pdf", "pixels")
with open("pixels.pgm", "rb") as f:
    data = f.read()
magic, width, height, _, pixels = re.match(rb"(P5)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data,
                                           re.S).groups()
width, height = int(width), int(height)
row_px = dpi // 6  # one line at 6 lpi
cell_px = dpi // 10


def dark(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if pixels[y * width + x] < 128)


def ink(row):
    return dark(0, 4 * cell_px, row * row_px, (row + 1) * row_px)


plain_ink, bold_ink, struck_ink = ink(0), ink(1), ink(2)
check(bold_ink > plain_ink * 1.15, "bold %d not darker than plain %d" % (bold_ink, plain_ink))
check(struck_ink == bold_ink, "overstruck bold %d is not the bold face %d" % (struck_ink, bold_ink))


def underline_span(row):
    """Columns with ink in the bottom sixth of the row, below the letters."""
    y0 = row * row_px + row_px * 5 // 6 - 2
    y1 = (row + 1) * row_px - 1
    return sum(1 for x in range(0, 4 * cell_px) if dark(x, x + 1, y0, y1) > 0)


check(underline_span(0) == 0, "plain text has ink under it")
for row in (3, 4):
    check(underline_span(row) >= 4 * cell_px - 2, "row %d: underline spans %d of %d"
          % (row, underline_span(row), 4 * cell_px))
# The box line runs without a gap through its three rows.
column = [max(pixels[y * width + x] < 128 for x in range(0, cell_px))
          for y in range(5 * row_px + 2, 8 * row_px - 2)]
check(all(column), "the box line has a gap")

# The code page's characters in glyphs of their own. One letter reached through two code
# pages (at other bytes) draws the same pixels, text-sized where 437 has box drawing at
# the byte; different characters, the pictures of the control codes (ESC ( ^) among
# them, draw differently. The text layer reads the letters.
def cell_pixels(data, *options):
    qx("cell", data, "--paper", "1x1in", "--left", "0", "--top", "0", *options)
    run("pdftoppm", "-r", str(dpi), "-gray", "-singlefile", "cell.pdf", "cell")
    with open("cell.pgm", "rb") as f:
        return f.read()


letters = {"À": ((850, b"\xb7"), (860, b"\x91"), (863, b"\x8e")),
           "Ê": ((850, b"\xd2"), (863, b"\x92")),
           "Î": ((850, b"\xd7"), (852, b"\xd7"), (863, b"\xa8")),
           "Ø": ((850, b"\x9d"), (865, b"\x9d")),
           "ã": ((850, b"\xc6"), (860, b"\x84")),
           "õ": ((850, b"\xe4"), (860, b"\x94")),
           "Ł": ((852, b"\x9d"),),
           "ő": ((852, b"\x8b"),),
           "ů": ((852, b"\x85"),),
           "☺": ((437, ESC + b"(^\x01\x00\x01"), (850, ESC + b"(^\x01\x00\x01")),
           "☻": ((437, ESC + b"(^\x01\x00\x02"),),
           "╖": ((437, b"\xb7"),),
           "╥": ((437, b"\xd2"),)}
drawn = {}
for letter, places in letters.items():
    seen = [cell_pixels(data, "--code-page", str(page)) for page, data in places]
    check(all(p == seen[0] for p in seen), "%s differs between %s" % (letter, places))
    drawn[letter] = seen[0]
blank = cell_pixels(b" ")
for letter, pixels in drawn.items():
    check(pixels != blank, "%s draws nothing" % letter)
    same = [other for other, p in drawn.items() if other != letter and p == pixels]
    check(not same, "%s draws as %s" % (letter, same))
qx("letters", b"\xb7\xd2\xd7\x9d\xc6\xe4", "--code-page", "850")
text = run("pdftotext", "letters.pdf", "-").decode()
check(text.strip() == "ÀÊÎØãõ", "cp850 letters read '%s'" % text.strip())

# Random bytes give a sound PDF and a zero status; the unknown codes are reported.
import random
rng = random.Random(7)
noise = bytes(rng.randrange(256) for _ in range(200_000))
with open("noise.prn", "wb") as f:
    f.write(noise)
proc = subprocess.run([qxprint, "-o", "noise.pdf", "noise.prn"], capture_output=True)
check(proc.returncode == 0, "random bytes: status %d" % proc.returncode)
check(b"unknown printer code" in proc.stderr, "random bytes: no report")
check(b"No syntax or stream encoding errors" in run("qpdf", "--check", "noise.pdf"),
      "random bytes: qpdf --check")

finish("ok")
