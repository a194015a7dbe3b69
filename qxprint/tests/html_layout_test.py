#!/usr/bin/env python3
"""qxprint's HTML laid out by headless Chromium: every word of a page set in several
pitches (10, 12, 15, 17.14 and 20 cpi, double width, ESC $ positions, underlined
spaces) starts and ends where the PDF places it (pdftotext -bbox), within a pixel at
96 dpi, and the page reads (innerText) as the text output does.

    html_layout_test.py QXPRINT WORKDIR

Skipped (exit 77) when chromium or pdftotext is not installed.
"""

import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from checks import check, fresh_folder, finish, need, run

qxprint, work = sys.argv[1], sys.argv[2]
chromium = shutil.which("chromium") or shutil.which("chromium-browser")
if chromium is None:
    print("SKIP: chromium is not installed (apt-get install chromium)")
    sys.exit(77)
need("pdftotext")
fresh_folder(work)


ESC, SI, DC2 = b"\x1b", b"\x0f", b"\x12"


def at(inches60):
    """ESC $ to n/60 inch."""
    return ESC + b"$" + bytes([inches60 % 256, inches60 // 256])


# Each line: runs of several pitches; where two runs meet, the later one must start
# where the paper has it.
lines = [
    b"pica words " + SI + b"condensed words here" + DC2 + b" pica again",
    ESC + b"Melite text at 12" + ESC + b"P" + at(180) + ESC + b"W\x01wide" + ESC + b"W\x00 after",
    ESC + b"gfifteen cpi" + at(150) + ESC + b"M" + SI + b"twenty cpi words" + DC2 + ESC + b"P end",
    b"Name:" + at(60) + SI + b"small print" + DC2 + at(240) + b"ab c\r" + at(240) + b"____",
    b"\x0edouble width line",
    b"x" + ESC + b"\\\x05\x00y moved" + ESC + b"\\\x1e\x00" + ESC + b"gon" + ESC + b"\\\xf6\xffback",
]
stream = b"\r\n".join(lines) + b"\r\n"
with open("mixed.prn", "wb") as f:
    f.write(stream)
run(qxprint, "--paper", "letter", "--left", "0", "--top", "0", "-o", "mixed.pdf", "mixed.prn")
run(qxprint, "-o", "mixed.html", "mixed.prn")
run(qxprint, "-o", "mixed.txt", "mixed.prn")

# The PDF's words, in points from the printable origin, line by line.
bbox = run("pdftotext", "-bbox", "mixed.pdf", "-").decode()
pdf_words = [(html.unescape(w), float(x0), float(x1), float(y0))
             for x0, y0, x1, w in re.findall(
                 r'xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="[\d.]+">([^<]*)<', bbox)]
# In reading order: by row (12 points at 6 lines per inch), then from the left.
pdf_words.sort(key=lambda w: (int(w[3] // 12), w[1]))

# The words of the HTML page as Chromium lays them out, in CSS pixels from the left of
# the page's content box.
SCRIPT = """<script>
const words = [];
for (const pre of document.querySelectorAll('pre.page')) {
  const cs = getComputedStyle(pre), box = pre.getBoundingClientRect();
  const left = box.left + parseFloat(cs.borderLeftWidth) + parseFloat(cs.paddingLeft);
  const top = box.top + parseFloat(cs.borderTopWidth) + parseFloat(cs.paddingTop);
  const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
  let word = null;
  const end = () => { if (word) words.push(word); word = null; };
  for (let node; (node = walker.nextNode());) {
    for (let i = 0; i < node.data.length; ++i) {
      const c = node.data[i];
      if (c === ' ' || c === '\\n') { end(); continue; }
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const r = range.getBoundingClientRect();
      if (!word) word = {text: '', x0: r.left - left, top: r.top - top};
      word.text += c;
      word.x1 = r.right - left;
    }
  }
  end();
}
const out = document.createElement('div');
out.id = 'layout';
out.textContent = JSON.stringify({words: words,
    text: Array.from(document.querySelectorAll('pre.page')).map(p => p.innerText)});
document.body.appendChild(out);
</script>
"""


def layout(page):
    page_text = open(page, encoding="utf-8").read().replace("</body>", SCRIPT + "</body>")
    with open("probe.html", "w", encoding="utf-8") as f:
        f.write(page_text)
    with tempfile.TemporaryDirectory() as profile:
        dom = subprocess.run(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + profile, "--dump-dom",
             "file://" + os.path.abspath("probe.html")],
            check=True, capture_output=True, timeout=120).stdout.decode()
    found = re.search(r'<div id="layout">(.*?)</div>', dom, re.S)
    return json.loads(html.unescape(found.group(1)))


result = layout("mixed.html")
px = 96 / 72
html_words = sorted(result["words"], key=lambda w: (round(w["top"] / 16), w["x0"]))
check([w["text"] for w in html_words] == [w[0] for w in pdf_words],
      "the words differ:\n%s\n%s" % ([w["text"] for w in html_words], [w[0] for w in pdf_words]))
for h, (text, x0, x1, _) in zip(html_words, pdf_words):
    check(abs(h["x0"] - x0 * px) <= 1, "%r starts at %.2f px, in the PDF at %.2f px"
          % (text, h["x0"], x0 * px))
    check(abs(h["x1"] - x1 * px) <= 1, "%r ends at %.2f px, in the PDF at %.2f px"
          % (text, h["x1"], x1 * px))
# Rows: the lines are 1/6 inch (16 px) apart, as on paper.
rows = sorted({round(h["top"] / 16) for h in html_words})
check(rows == list(range(len(lines))), "rows of the words: %s" % rows)
plain = open("mixed.txt", encoding="utf-8").read().rstrip("\f")
check(result["text"] == [plain], "the page does not read as the text output:\n%r\n%r"
      % (result["text"], plain))

finish("ok: %d words in place" % len(html_words))
