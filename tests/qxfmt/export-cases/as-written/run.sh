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
