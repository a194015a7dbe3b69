#!/usr/bin/env python3
"""qxfmt -T markdown read back by two CommonMark parsers (cmark and pandoc): the
headings, in order, with their levels (at most 6) and texts, are the contents file's
entries of the printer run; the title the running header gives when it holds text is
the metadata block's, which pandoc reads as the document's title; the ordered lists' item numbers and texts are the list entries the printer run
prints. For the bundled guide and for generated documents.

    heading_tree_test.py QXFMT GUIDE_FOLDER WORKDIR [DOCUMENTS]

Skipped (exit 77) when cmark or pandoc is not installed.
"""

import os
import re
import sys

from export_checks import (check, cmark_headings, cmark_lists, cmark_tree, contents_headings,
                           finish, fresh_folder, front_matter, pandoc_title, generate_document, header_title, need,
                           pandoc_ast, pandoc_headings, pandoc_lists, printed_lines,
                           qxfmt_outputs, squeeze, write_document)

qxfmt, guide, work = sys.argv[1:4]
count = int(sys.argv[4]) if len(sys.argv) > 4 else 40
need("cmark", "pandoc")


def expected_headings(document_text, toc):
    return [(min(level, 6), text) for level, _, text in contents_headings(toc)]


def printed_entries(printed, entries):
    """(number, text) of each list entry as the printer run prints it; every entry's
    text starts with a word of its own ("entry-N")."""
    found = []
    lines = printed_lines(printed)
    for text in entries:
        tag = re.escape(text.split()[0]) + r"(\s|$)"
        line = next((l for l in lines if re.search(r"^\s*-?\d+\.\s*" + tag, l)), None)
        check(line is not None, "list entry %r not in the printer output" % text)
        if line is not None:
            m = re.match(r"\s*(-?\d+)\.\s*(.*)$", line)
            found.append((int(m.group(1)), m.group(2).strip()))
    return found


def check_document(name, document, document_text, entries=None):
    printed, markdown, _, toc = qxfmt_outputs(qxfmt, document)
    want = expected_headings(document_text, toc)
    check(len(contents_headings(toc)) > 0 or "hl" not in document_text,
          "%s: no headings in the contents file" % name)
    title, _ = front_matter(markdown)
    want_title = header_title(document_text) or None
    check(title == want_title, "%s: the title is %r, the running header's %r"
          % (name, title, want_title))
    got = cmark_headings(cmark_tree(markdown))
    check(got == want, "%s: cmark's headings differ from the contents file:\n  %s\n  %s"
          % (name, got, want))
    ast = pandoc_ast(markdown)
    check(pandoc_title(ast) == (squeeze(want_title) if want_title else None),
          "%s: pandoc's title is %r" % (name, pandoc_title(ast)))
    got = pandoc_headings(ast)
    squeezed = [(level, squeeze(text)) for level, text in want]
    check(got == squeezed, "%s: pandoc's headings differ from the contents file:\n  %s\n  %s"
          % (name, got, squeezed))
    if entries is None:
        return
    want_items = printed_entries(printed, entries)
    cm_items = [item for lst in cmark_lists(cmark_tree(markdown)) if lst for item in lst]
    check([(n, squeeze(t)) for n, t in cm_items] == [(n, squeeze(t)) for n, t in want_items],
          "%s: cmark's list items differ from the printed entries:\n  %s\n  %s"
          % (name, cm_items, want_items))
    pd_items = [item for lst in pandoc_lists(ast) for item in lst]
    check(pd_items == [(n, squeeze(t)) for n, t in want_items],
          "%s: pandoc's list items differ from the printed entries:\n  %s\n  %s"
          % (name, pd_items, want_items))


# The bundled guide, in a copy of its folder (qx.fnt, other.txt; it writes guide.toc).
fresh_folder(os.path.join(work, "guide"), copy_of=guide)
with open("guide.txt", encoding="utf-8", errors="replace") as f:
    guide_text = f.read()
check_document("guide", "guide.txt", guide_text,
               entries=["apples", "pears", "plums"])

# Generated documents.
fresh_folder(os.path.join(work, "generated"))
for seed in range(count):
    text, entries = generate_document(seed)
    write_document("doc.txt", text)
    if os.path.exists("toc.txt"):
        os.unlink("toc.txt")
    before = len(sys.modules["checks"].failures)
    check_document("seed %d" % seed, "doc.txt", text, entries)
    if len(sys.modules["checks"].failures) > before:
        write_document("failed-%d.txt" % seed, text)

finish("ok: the guide and %d generated documents" % count)
