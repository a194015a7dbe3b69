#!/usr/bin/env python3
"""The bundled guide's qxfmt -T html page laid out by headless Chromium: the header,
the contents and every block of <main> stand one below the other in document order,
none of them empty; each heading, paragraph, list and preformatted block has a box of
nonzero size; list items are stacked at one left edge; a <pre> keeps its lines (its
text is as tall as its lines at one line height, as wide as its longest line in a
monospace font). A screenshot of the page is kept in WORKDIR and its path printed.

    guide_layout_test.py QXFMT GUIDE_FOLDER WORKDIR

Skipped (exit 77) when chromium is not installed.
"""

import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from export_checks import check, finish, fresh_folder, run

qxfmt, guide, work = sys.argv[1:4]
chromium = shutil.which("chromium") or shutil.which("chromium-browser")
if chromium is None:
    print("SKIP: chromium is not installed (apt-get install chromium)")
    sys.exit(77)
fresh_folder(work, copy_of=guide)

SCRIPT = """<script>
const box = e => { const r = e.getBoundingClientRect();
  return {tag: e.tagName.toLowerCase(), cls: e.className, top: r.top + scrollY,
          bottom: r.bottom + scrollY, left: r.left, width: r.width, height: r.height}; };
const blocks = [];
for (const e of document.querySelectorAll('body > header, body > nav, body > main')) {
  blocks.push(box(e));
}
const main = Array.from(document.querySelectorAll('main > *')).map(box);
const lists = Array.from(document.querySelectorAll('main ol')).map(
    ol => Array.from(ol.children).map(box));
const pres = Array.from(document.querySelectorAll('main pre')).map(pre => {
  const range = document.createRange();
  range.selectNodeContents(pre);
  const r = range.getBoundingClientRect();
  const probe = (text) => { const s = document.createElement('span');
    s.textContent = text; pre.appendChild(s); const w = s.getBoundingClientRect().width;
    s.remove(); return w; };
  const cs = getComputedStyle(pre);
  const inner = pre.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
  const lines = pre.textContent.replace(/\\n$/, '').split('\\n');
  return {box: box(pre), text_width: r.width, text_height: inner, glyphs_height: r.height, lines: lines.length,
          longest: Math.max(...lines.map(l => l.length)),
          narrow: probe('iiiiiiiiii'), wide: probe('MMMMMMMMMM'),
          scroll: pre.scrollWidth, client: pre.clientWidth};
});
const out = document.createElement('div');
out.id = 'layout';
out.textContent = JSON.stringify({blocks, main, lists, pres});
document.body.appendChild(out);
</script>
"""

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"]


def chromium_run(*args):
    with tempfile.TemporaryDirectory() as profile:
        return subprocess.run([chromium] + FLAGS + ["--user-data-dir=" + profile] + list(args),
                              check=True, capture_output=True, timeout=120).stdout.decode()


page = run(qxfmt, "--batch", "-T", "html", "guide.txt").decode("utf-8")
with open("guide.html", "w", encoding="utf-8") as f:
    f.write(page)
with open("probe.html", "w", encoding="utf-8") as f:
    f.write(page.replace("</body>", SCRIPT + "</body>"))
screenshot = os.path.abspath("guide.png")
chromium_run("--screenshot=" + screenshot, "--window-size=1000,3000",
             "file://" + os.path.abspath("guide.html"))
check(os.path.exists(screenshot) and os.path.getsize(screenshot) > 0, "no screenshot")
print("screenshot:", screenshot)

dom = chromium_run("--window-size=1000,3000", "--run-all-compositor-stages-before-draw",
                   "--dump-dom", "file://" + os.path.abspath("probe.html"))
found = re.search(r'<div id="layout">(.*?)</div>', dom, re.S)
check(found is not None, "the page script wrote no measurements")
if found is None:
    finish("")
m = json.loads(html.unescape(found.group(1)))

# header, nav, main: in that order, one below the other.
tags = [b["tag"] for b in m["blocks"]]
check(tags == ["header", "nav", "main"], "the page's parts: %s" % tags)
for a, b in zip(m["blocks"], m["blocks"][1:]):
    check(a["bottom"] <= b["top"] + 0.5, "<%s> ends at %.1f, below the start of <%s> at %.1f"
          % (a["tag"], a["bottom"], b["tag"], b["top"]))

# The blocks of <main>, in document order top to bottom, none of them empty.
shown = [b for b in m["main"] if "page-break" not in b["cls"] and "contents-entry" not in b["cls"]]
check(len(shown) > 20, "only %d blocks in <main>" % len(shown))
for b in shown:
    check(b["width"] > 0 and b["height"] > 0, "<%s> at %.1f has an empty box (%.1f x %.1f)"
          % (b["tag"], b["top"], b["width"], b["height"]))
for a, b in zip(shown, shown[1:]):
    check(a["bottom"] <= b["top"] + 0.5, "<%s> ends at %.1f, below the next <%s> at %.1f"
          % (a["tag"], a["bottom"], b["tag"], b["top"]))
seen = {b["tag"] for b in shown}
check({"h1", "h2", "p", "pre", "ol"} <= seen, "blocks of <main>: %s" % sorted(seen))

# List items: stacked one below the other at one left edge.
check(len(m["lists"]) > 0 and all(m["lists"]), "no list items")
for items in m["lists"]:
    for a, b in zip(items, items[1:]):
        check(a["bottom"] <= b["top"] + 0.5 and a["left"] == b["left"] and b["height"] > 0,
              "list items not stacked: %s, %s" % (a, b))

# Preformatted text keeps its lines: one line height for every line of every block, and
# the longest line's width in a monospace font.
pres = m["pres"]
check(len(pres) >= 5, "only %d <pre> blocks" % len(pres))
heights = [p["text_height"] / p["lines"] for p in pres]
check(max(heights) - min(heights) < 1,
      "the lines of <pre> blocks are not of one height: %s" % heights)
check(any(p["lines"] > 1 for p in pres), "no <pre> of several lines")
for p in pres:
    check(p["glyphs_height"] <= p["text_height"] + 0.5,
          "the text of a <pre> of %d lines overflows its box" % p["lines"])
for p in pres:
    char = p["wide"] / 10
    check(abs(p["narrow"] - p["wide"]) < 0.5, "the font of a <pre> is not monospace")
    check(abs(p["text_width"] - p["longest"] * char) <= char,
          "a <pre> of %d lines is %.1f px wide, its longest line (%d characters) %.1f px"
          % (p["lines"], p["text_width"], p["longest"], p["longest"] * char))

finish("ok: %d blocks, %d lists, %d preformatted blocks in place; screenshot %s"
       % (len(shown), len(m["lists"]), len(pres), screenshot))
