#!/usr/bin/env python3
"""qxfmt -T html read by html5lib in strict mode: no parse error at all; the headings
(tag h1 to h6 by level, id "section-2-1" for "2.1.", text) are the contents file's
entries in order; every link of the contents (nav.toc) leads to an id of the page, in
the headings' order; ids are unique; the title and the header's title are the running
header's text. For the bundled guide and for generated documents.

    html_strict_test.py QXFMT GUIDE_FOLDER WORKDIR [DOCUMENTS]

Skipped (exit 77) when html5lib (python3-html5lib) is not installed.
"""

import collections
import os
import sys

from export_checks import (check, contents_headings, failures, finish, fresh_folder,
                           generate_document, header_title, qxfmt_outputs, write_document)

try:
    import html5lib
except ImportError:
    print("SKIP: html5lib is not installed (apt-get install python3-html5lib)")
    sys.exit(77)

qxfmt, guide, work = sys.argv[1:4]
count = int(sys.argv[4]) if len(sys.argv) > 4 else 40


def text_of(element):
    return "".join(element.itertext())


def anchor(number):
    return "section-" + number.rstrip(".").replace(".", "-")


def check_page(name, document, document_text):
    _, _, page, toc = qxfmt_outputs(qxfmt, document)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        root = parser.parse(page.decode("utf-8"))
    except Exception as error:  # html5lib.html5parser.ParseError, UnicodeDecodeError
        check(False, "%s: not a valid HTML page: %s (%s)" % (name, error, parser.errors[:3]))
        return
    check(not parser.errors, "%s: parse errors %s" % (name, parser.errors[:3]))

    want = contents_headings(toc)
    title = header_title(document_text)
    page_title = root.find("head/title")
    check(page_title is not None and (page_title.text or "").strip() != "",
          "%s: no <title>" % name)
    header = root.find("body/header/p[@class='title']")
    if title:
        check(page_title is not None and page_title.text == title,
              "%s: <title> is not the running header's %r" % (name, title))
        check(header is not None and text_of(header) == title,
              "%s: the header's title is not %r" % (name, title))
    else:
        check(header is None, "%s: a title in the header, though the header is empty" % name)

    ids = [e.get("id") for e in root.iter() if e.get("id") is not None]
    duplicates = [i for i, n in collections.Counter(ids).items() if n > 1]
    check(not duplicates, "%s: ids used twice: %s" % (name, duplicates))

    main = root.find("body/main")
    check(main is not None, "%s: no <main>" % name)
    if main is None:
        return
    got = [(e.tag, e.get("id"), e.get("class"), text_of(e))
           for e in main.iter() if e.tag in ("h1", "h2", "h3", "h4", "h5", "h6")]
    numbers = collections.Counter(number for _, number, _ in want)
    check(len(got) == len(want), "%s: %d headings in <main>, %d in the contents file"
          % (name, len(got), len(want)))
    for (tag, id_, class_, text), (level, number, entry) in zip(got, want):
        check(tag == "h%d" % min(level, 6), "%s: %r is a <%s>" % (name, entry, tag))
        check(text.strip() == entry, "%s: heading %r, the contents file has %r"
              % (name, text, entry))
        if level > 6:
            check(class_ == "level-%d" % level, "%s: %r has class %r" % (name, entry, class_))
        if numbers[number] == 1:
            check(id_ == anchor(number), "%s: %r has the id %r" % (name, entry, id_))

    # Every entry of the contents file, in order: the headings', and those of .dump
    # (no heading number), each linked to the place it stands.
    entries = [line.rsplit("  ", 1)[0].rstrip(" ") for line in toc]
    nav = root.find("body/nav")
    if not entries:
        check(nav is None, "%s: contents without headings" % name)
        return
    check(nav is not None and nav.get("class") == "toc" and nav.get("aria-label") == "Contents",
          "%s: no <nav class=toc aria-label=Contents>" % name)
    if nav is None:
        return
    body = list(root.find("body"))
    check(body.index(nav) < body.index(main), "%s: the contents come after <main>" % name)
    links = [(li.get("class"), a.get("href"), text_of(a))
             for li in nav.iter("li") for a in li.iter("a")]
    heading_links = [href for c, href, _ in links if c != "toc-entry"]
    check(heading_links == ["#" + id_ for _, id_, _, _ in got],
          "%s: the contents' links are not the headings' ids in order" % name)
    check(all(href.startswith("#entry-") for c, href, _ in links if c == "toc-entry"),
          "%s: a .dump entry does not link to its place" % name)
    check(all(href[1:] in ids for _, href, _ in links), "%s: a link leads nowhere" % name)
    levels = {entry: level for level, _, entry in want}
    check([(c, t.strip()) for c, _, t in links]
          == [("toc-level-%d" % levels[e] if e in levels else "toc-entry", e) for e in entries],
          "%s: the contents' entries differ from the contents file" % name)


fresh_folder(os.path.join(work, "guide"), copy_of=guide)
with open("guide.txt", encoding="utf-8", errors="replace") as f:
    check_page("guide", "guide.txt", f.read())

fresh_folder(os.path.join(work, "generated"))
for seed in range(count):
    text, _ = generate_document(seed)
    write_document("doc.txt", text)
    if os.path.exists("toc.txt"):
        os.unlink("toc.txt")
    before = len(failures)
    check_page("seed %d" % seed, "doc.txt", text)
    if len(failures) > before:
        write_document("failed-%d.txt" % seed, text)

finish("ok: the guide and %d generated documents" % count)
