# Documents of the kinds an archive holds, in two languages, as a reader would have
# written them by hand: justified prose and first-line indents are paragraphs, a list
# entry keeps its wrapped lines, hand-typed bullets are a nested bulleted list, a line
# of 1500 characters is one line, and a title with a page label is the document's
# title. cmark and pandoc read the block types and line breaks of both outputs.
. "$CASE/../export_case.sh"
for doc in justified indents wrapped-list long-line; do
  export_both $doc.txt
done
NOTE="qxfmt: not in code page 437: bullets.txt:11:1: '•' (U+2022) written as 'o'" \
  export_both bullets.txt
if command -v pandoc >/dev/null; then
  for doc in justified indents wrapped-list long-line bullets; do
    pandoc -f commonmark+yaml_metadata_block -t json $doc.md >$doc.md.json
    pandoc -f html -t json $doc.html >$doc.html.json
  done
  python3 - <<'PY' || fail "pandoc reads the blocks otherwise"
import json, sys

def body(doc):
    """The document's blocks: an HTML page's those of its main element."""
    for b in doc["blocks"]:
        if b["t"] == "Div" and ["role", "main"] in b["c"][0][2]:
            return b["c"][1]
    return doc["blocks"]

def shape(b):
    """A block as a short string: P and its hard line breaks, lists with their items."""
    t = b["t"]
    if t in ("Para", "Plain"):
        return "P%d" % sum(i["t"] == "LineBreak" for i in b["c"])
    if t == "BulletList":
        return "UL[" + ",".join(" ".join(shape(x) for x in item) for item in b["c"]) + "]"
    if t == "OrderedList":
        return "OL[" + ",".join(" ".join(shape(x) for x in item) for item in b["c"][1]) + "]"
    return t

def text(inlines):
    out = []
    for i in inlines:
        if i["t"] == "Str":
            out.append(i["c"])
        elif i["t"] in ("Space", "SoftBreak"):
            out.append(" ")
        elif i["t"] in ("Strong", "Emph"):
            out.append(text(i["c"]))
    return "".join(out)

want = {
    "justified": ["P0", "P0"],
    "indents": ["P0", "P0", "P0", "P0"],
    "wrapped-list": ["P0", "OL[P0,P0,P0]", "P0"],
    "long-line": ["P0", "P0", "P0"],
    "bullets": ["P0", "UL[P0 UL[P0,P0],P0 UL[P0,P0],P0,P0]"],
}
bad = False
for doc, blocks in want.items():
    for fmt in ("md", "html"):
        got = [shape(b) for b in body(json.load(open("%s.%s.json" % (doc, fmt))))]
        if got != blocks:
            print("%s.%s: %s, not %s" % (doc, fmt, got, blocks), file=sys.stderr)
            bad = True
long_line = open("long-line.txt", encoding="utf-8").read().split("\n")[2]
for fmt in ("md", "html"):
    para = body(json.load(open("long-line.%s.json" % fmt)))[1]
    if text(para["c"]) != " ".join(long_line.split()):
        print("long-line.%s: the long line's text differs" % fmt, file=sys.stderr)
        bad = True
meta = json.load(open("justified.md.json"))["meta"]
if text(meta.get("title", {}).get("c", [])) != "Rapport annuel":
    print("justified.md: no title Rapport annuel: %s" % meta, file=sys.stderr)
    bad = True
html_meta = json.load(open("justified.html.json"))["meta"]
if text(html_meta.get("title", {}).get("c", [])) != "Rapport annuel":
    print("justified.html: no title Rapport annuel: %s" % html_meta, file=sys.stderr)
    bad = True
sys.exit(1 if bad else 0)
PY
fi
# As pages: each paragraph a box of its own, the long line wrapped within the page,
# the inner bullets further right than the outer ones.
if command -v chromium >/dev/null; then
  python3 - <<'PY' || fail "Chromium lays the pages out otherwise"
import json, os, re, subprocess, sys, tempfile
SCRIPT = """<script>
const box = e => { const r = e.getBoundingClientRect();
  return {tag: e.tagName.toLowerCase(), left: r.left, width: r.width, height: r.height}; };
const out = document.createElement('div');
out.id = 'layout';
out.textContent = JSON.stringify({
  main: Array.from(document.querySelectorAll('main > *')).map(box),
  outer: Array.from(document.querySelectorAll('main > ul > li')).map(box),
  inner: Array.from(document.querySelectorAll('main > ul > li > ul > li')).map(box)});
document.body.appendChild(out);
</script>"""
def layout(name):
    page = open(name + ".html", encoding="utf-8").read()
    with open(name + ".probe.html", "w", encoding="utf-8") as f:
        f.write(page.replace("</body>", SCRIPT + "</body>"))
    with tempfile.TemporaryDirectory() as profile:
        dom = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                              "--no-first-run", "--user-data-dir=" + profile,
                              "--window-size=900,2000", "--dump-dom",
                              "file://" + os.path.abspath(name + ".probe.html")],
                             check=True, capture_output=True, timeout=120).stdout.decode()
    import html
    return json.loads(html.unescape(re.search(r'<div id="layout">(.*?)</div>', dom, re.S).group(1)))
bad = []
for name, paragraphs in (("justified", 2), ("indents", 4), ("long-line", 3)):
    m = layout(name)
    tags = [b["tag"] for b in m["main"]]
    if tags != ["p"] * paragraphs:
        bad.append("%s: %s" % (name, tags))
    if any(b["height"] <= 0 for b in m["main"]):
        bad.append("%s: an empty paragraph" % name)
m = layout("long-line")
widest = max(b["width"] for b in m["main"])
if m["main"][1]["height"] < 10 * m["main"][0]["height"] or m["main"][1]["width"] > widest:
    bad.append("long-line: the long line is not wrapped within the page: %s" % m["main"][1])
m = layout("bullets")
if len(m["outer"]) != 4 or len(m["inner"]) != 4 or \
        min(b["left"] for b in m["inner"]) <= max(b["left"] for b in m["outer"]):
    bad.append("bullets: %s" % m)
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
fi
