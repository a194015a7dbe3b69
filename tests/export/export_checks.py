"""What the tests of qxfmt -T share: the bundled guide and generated documents formatted
for the printer and written as Markdown or HTML from one folder, the contents file
read back, and the heading trees of the Markdown as cmark and pandoc parse it."""

import json
import os
import random
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "qxprint", "tests"))
from checks import check, failures, finish, fresh_folder, need, run  # noqa: E402,F401

# Heading numbers as printed: "1.", "2.0.1.".
NUMBER = re.compile(r"^(-?\d+\.)+")


def qxfmt_outputs(qxfmt, document):
    """Formats `document` (in the current folder) for the printer and as Markdown and
    HTML; returns the three outputs (bytes) and the contents file's lines (CR LF and
    code page 437 as the printer run writes them)."""
    printed = run(qxfmt, "--batch", document)
    toc = contents_lines()
    markdown = run(qxfmt, "--batch", "-T", "markdown", document)
    html = run(qxfmt, "--batch", "-T", "html", document)
    return printed, markdown, html, toc


def contents_lines(name=None):
    if name is None:
        name = next(n for n in ("toc.txt", "guide.toc") if os.path.exists(n))
    with open(name, "rb") as f:
        data = f.read()
    # A converted document's contents file is UTF-8; one read as it stands, code page 437.
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp437")
    return [line for line in text.split("\r\n") if line]


def contents_headings(toc):
    """The headings of the contents file: (level, number, "NUMBER TEXT"), the page
    number and the two spaces before it left out. Lines of .dump (no heading number)
    are no headings."""
    headings = []
    for line in toc:
        entry = line.rsplit("  ", 1)[0]
        m = NUMBER.match(entry)
        if m:
            headings.append((m.group(0).count("."), m.group(0), entry.rstrip(" ")))
    return headings


def printed_lines(printed):
    """The printer stream's lines, code page 437 decoded, line ends and form feeds out."""
    return [line for line in printed.decode("cp437").replace("\f", "\r\n").split("\r\n")]


def squeeze(text):
    return " ".join(text.split())


# cmark's XML: the document's nodes in order.
CM = "{http://commonmark.org/xml/1.0}"


def front_matter(markdown):
    """The metadata block the Markdown begins with (the title), and the rest."""
    if isinstance(markdown, bytes):
        markdown = markdown.decode("utf-8")
    m = re.match(r'---\ntitle: "((?:[^"\\]|\\.)*)"\n---\n(?:\n|$)', markdown)
    if not m:
        return None, markdown
    return re.sub(r"\\(.)", r"\1", m.group(1)), markdown[m.end():]


def cmark_tree(markdown):
    """cmark's reading of the Markdown after its metadata block (cmark has none)."""
    return ET.fromstring(run("cmark", "--to", "xml", stdin=front_matter(markdown)[1].encode()))


def cmark_text(node):
    """The text a node shows: its text and code spans, soft breaks as line feeds."""
    parts = []
    for n in node.iter():
        tag = n.tag[len(CM):]
        if tag in ("text", "code"):
            parts.append(n.text or "")
        elif tag == "softbreak":
            parts.append("\n")
        elif tag == "linebreak":
            parts.append("\n")
    return "".join(parts)


def cmark_headings(tree):
    """(level, text) of every heading, in order."""
    return [(int(n.get("level")), cmark_text(n).strip())
            for n in tree.iter(CM + "heading")]


def cmark_lists(tree):
    """Every ordered list as the numbers and texts of its items."""
    lists = []
    for n in tree.iter(CM + "list"):
        if n.get("type") != "ordered":
            lists.append(None)
            continue
        start = int(n.get("start", "1"))
        items = [cmark_text(item).strip() for item in n.findall(CM + "item")]
        lists.append([(start + i, text) for i, text in enumerate(items)])
    return lists


def pandoc_ast(markdown):
    return json.loads(run("pandoc", "-f", "commonmark+yaml_metadata_block", "-t", "json",
                          stdin=markdown))


def pandoc_title(ast):
    """The title pandoc reads from the metadata block, as text; None without one."""
    title = ast.get("meta", {}).get("title")
    return None if title is None else pandoc_text(title["c"])


def pandoc_text(inlines):
    parts = []
    for i in inlines:
        t, c = i["t"], i.get("c")
        if t == "Str":
            parts.append(c)
        elif t in ("Space", "SoftBreak", "LineBreak"):
            parts.append(" ")
        elif t == "Code":
            parts.append(c[1])
        elif t in ("Emph", "Strong", "Underline", "Strikeout", "SmallCaps", "Superscript",
                   "Subscript"):
            parts.append(pandoc_text(c))
        elif t == "Span":
            parts.append(pandoc_text(c[1]))
        elif t == "Quoted":
            q = '"' if c[0]["t"] == "DoubleQuote" else "'"
            parts.append(q + pandoc_text(c[1]) + q)
        # RawInline, Link targets and the like show no text of the document.
    return "".join(parts)


def pandoc_blocks(blocks):
    for b in blocks:
        yield b
        t, c = b["t"], b.get("c")
        if t in ("BlockQuote", "Div"):
            yield from pandoc_blocks(c if t == "BlockQuote" else c[1])
        elif t in ("OrderedList", "BulletList"):
            for item in (c[1] if t == "OrderedList" else c):
                yield from pandoc_blocks(item)


def pandoc_headings(ast):
    return [(b["c"][0], squeeze(pandoc_text(b["c"][2])))
            for b in pandoc_blocks(ast["blocks"]) if b["t"] == "Header"]


def pandoc_lists(ast):
    lists = []
    for b in ast["blocks"]:
        if b["t"] != "OrderedList":
            continue
        start = b["c"][0][0]
        texts = [squeeze(" ".join(pandoc_text(x["c"]) for x in item
                                  if x["t"] in ("Plain", "Para")))
                 for item in b["c"][1]]
        lists.append([(start + i, t) for i, t in enumerate(texts)])
    return lists


def header_title(document_text):
    """The title a generated or bundled document's running header gives: of its .ti
    lines with text (rule lines left out), the pieces between padding (two spaces or
    more) and separating dashes or bars that do not hold the page number '#', joined by
    ' - '."""
    lines = {}
    for line in document_text.splitlines():
        m = re.match(r"\.ti(?: (\d))?(?: (.*))?$", line, re.I)
        if not m:
            continue
        lines[int(m.group(1) or 0)] = (m.group(2) or "").strip(" ")
    pieces = []
    for _, text in sorted(lines.items()):
        if not text or (len(text) > 1 and text == text[0] * len(text)):
            continue
        for padded in re.split(r" {2,}", text):
            piece = []
            for word in padded.split(" ") + ["-"]:
                if word and all(c in "-|" for c in word) or word in ("\u2013", "\u2014"):
                    if piece and not any("#" in w for w in piece):
                        pieces.append(" ".join(piece))
                    piece = []
                elif word:
                    piece.append(word)
    return " - ".join(pieces)


# Generated documents: headings of levels 1 to 10, .nmlv, list entries, text with
# markup, UTF-8 text, page ends, a running header or none, and the contents file.
WORDS = ("alpha beta gamma delta report margin page printer ledger column draft "
         "caf\u00e9 na\u00efve \u00fcber se\u00f1or stra\u00dfe 12\u00b0 \u00a3 "
         "\u00bd").split()
# Words that Markdown and HTML would take for syntax when not escaped.
SPECIAL_WORDS = ["*star*", "_under_", "`tick`", "<b>", "a&b", "&amp;", "[link](x)",
                 "C#", "#", "1.", "-", "+", "x|y", "\\", "!", "~"]


def words(rnd, n, special=0.0):
    return " ".join(rnd.choice(SPECIAL_WORDS) if rnd.random() < special else rnd.choice(WORDS)
                    for _ in range(n))


def generate_document(seed):
    """A document (str) and what the test needs to know of it: the list entry texts."""
    rnd = random.Random(seed)
    out = []
    if rnd.random() < 0.7:
        # A first word of digits would be taken for the header line's number.
        out.append(".ti %s %s" % (rnd.choice(WORDS[:11]), words(rnd, rnd.randint(0, 3))))
        if rnd.random() < 0.5:
            out.append(".ti 1 Page # of %s" % words(rnd, 1))
        if rnd.random() < 0.5:
            out.append(".ti 2 " + "-" * 40)
    out.append(".file toc.txt")
    out.append(".bold ^ \b")
    out.append(".ul ~ \b_")
    entries = []
    depth = 1
    for _ in range(rnd.randint(5, 40)):
        r = rnd.random()
        if r < 0.3:
            depth = max(1, min(10, depth + rnd.choice((-2, -1, 0, 0, 1, 1, 2))))
            level = depth if rnd.random() < 0.8 else rnd.randint(1, 10)
            out.append(".hl %d %s" % (level, words(rnd, rnd.randint(1, 5), special=0.25)))
        elif r < 0.35:
            out.append(".nmlv %d %d" % (rnd.randint(1, 10), rnd.randint(0, 30)))
        elif r < 0.5:
            if rnd.random() < 0.3:
                out.append(".ls")
            for _ in range(rnd.randint(1, 4)):
                text = "entry-%d %s" % (len(entries), words(rnd, rnd.randint(1, 4)))
                entries.append(text)
                out.append(".le %s" % text)
        elif r < 0.55:
            out.append(".pg")
        else:
            for _ in range(rnd.randint(1, 4)):
                line = words(rnd, rnd.randint(1, 8))
                if rnd.random() < 0.3:
                    w = line.split(" ")
                    i = rnd.randrange(len(w))
                    mark = rnd.choice("^~")
                    w[i] = mark + w[i] + mark
                    line = " ".join(w)
                out.append(line)
            out.append("")
    return "\n".join(out) + "\n", entries


def write_document(name, text):
    with open(name, "w", encoding="utf-8") as f:
        f.write(text)
