#!/usr/bin/env python3
"""Text full of what Markdown takes for syntax (* _ ` # - + = > < & [ ] | ~ \\ 1. 1)
***, ---, ===, entities, tags, links) comes out of qxfmt -T markdown as the same text:
read back by cmark, the paragraphs hold the document's lines (spaces at their ends
trimmed) joined by line breaks (soft where a line was wrapped, hard where the writer
broke it), the preformatted blocks (lines indented deeper than the body, lines with a
tab) hold them as printed, and there is no emphasis, heading, list, link, image, HTML,
code span, quote or rule.

    markdown_escaping_test.py QXFMT WORKDIR [DOCUMENTS]

Skipped (exit 77) when cmark is not installed.
"""

import os
import random
import sys

from export_checks import CM, check, cmark_tree, failures, finish, fresh_folder, need, run

qxfmt, work = sys.argv[1:3]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 60
need("cmark")

SPECIALS = ["*", "**", "***", "_", "__", "`", "``", "```", "~~~", "#", "##", "-", "--", "---",
            "+", "=", "===", ">", ">>", "<", "<b>", "</p>", "<!--", "-->", "<div>", "&",
            "&amp;", "&copy;", "&#65;", "[", "]", "[x]", "[a](b)", "![i](j)", "<http://a.b>",
            "[x]: /u", "|", "| a |", "~", "~~x~~", "\\", "\\*", "\\\\", "1.", "1)", "2.", "99)",
            "*a*", "_b_", "`c`", "**d**", "a*b*c", "x_y_z", "(", ")", "!", "{", "}", "^", "'",
            '"', ":", ";", "word", "text", "caf\u00e9"]


BULLETS = ("- ", "* ")


def unbulleted(line):
    return "word " + line if line[:2] in BULLETS else line


def special_line(rnd, start_special=True):
    n = rnd.randint(1, 7)
    tokens = [rnd.choice(SPECIALS) for _ in range(n)]
    if not start_special and rnd.random() < 0.5:
        tokens[0] = "word"
    line = " ".join(tokens)
    # A full stop first would make a command line.
    return line.lstrip(".") or "x"


def generate(seed):
    """A document of blocks, and the blocks cmark must find: ("p", text with line feeds)
    or ("code", literal)."""
    rnd = random.Random(seed)
    lines, blocks = [], []
    for _ in range(rnd.randint(3, 12)):
        kind = rnd.random()
        if kind < 0.7:
            # A paragraph; its first line may be indented (a first-line indent). Of its
            # lines one at most begins with a bullet ("- ", "* "): two would be a list
            # typed by hand.
            body = [special_line(rnd) for _ in range(rnd.randint(1, 4))]
            bulleted = [i for i, l in enumerate(body) if l[:2] in BULLETS]
            for i in bulleted[1:]:
                body[i] = "word " + body[i]
            first = body[0]
            if len(body) > 1 and rnd.random() < 0.3:
                first = " " * rnd.randint(1, 6) + first
            lines += [first] + body[1:]
            blocks.append(("p", "\n".join(l.strip(" ") for l in body)))
        elif kind < 0.85:
            # Indented lines: preformatted (none begins with a bullet: bullets in two
            # lines are a list, however indented).
            body = [" " * rnd.randint(4, 8) + unbulleted(special_line(rnd))
                    for _ in range(rnd.randint(2, 3))]
            lines += body
            blocks.append(("code", "\n".join(body) + "\n"))
        else:
            # Lines with a tab: preformatted, the tab expanded as the printer run does.
            body = [special_line(rnd, False) + "\t" + special_line(rnd)
                    for _ in range(rnd.randint(1, 3))]
            lines += body
            blocks.append(("code", "\n".join(l.expandtabs(8) for l in body) + "\n"))
        lines.append("")
    return "\n".join(lines) + "\n", blocks


ALLOWED = {"document", "paragraph", "text", "softbreak", "linebreak", "code_block"}
BREAKS = (CM + "softbreak", CM + "linebreak")


def found_blocks(tree):
    blocks = []
    for block in tree:
        tag = block.tag[len(CM):]
        if tag == "paragraph":
            text = "".join("\n" if n.tag in BREAKS else (n.text or "")
                           for n in block.iter() if n is not block)
            blocks.append(("p", text))
        elif tag == "code_block":
            blocks.append(("code", block.text or ""))
        else:
            blocks.append((tag, ""))
    return blocks


fresh_folder(work)
for seed in range(count):
    document, want = generate(seed)
    with open("doc.txt", "w", encoding="utf-8") as f:
        f.write(document)
    markdown = run(qxfmt, "--batch", "-T", "markdown", "doc.txt")
    tree = cmark_tree(markdown)
    before = len(failures)
    kinds = {n.tag[len(CM):] for n in tree.iter()}
    check(kinds <= ALLOWED, "seed %d: cmark finds %s" % (seed, sorted(kinds - ALLOWED)))
    got = found_blocks(tree)
    check(got == want, "seed %d: the text read back differs" % seed)
    if len(failures) > before:
        for (gk, gt), (wk, wt) in zip(got, want):
            if (gk, gt) != (wk, wt):
                print("  first difference: cmark %s %r, document %s %r" % (gk, gt, wk, wt))
                break
        if len(got) != len(want):
            print("  %d blocks read back, %d in the document" % (len(got), len(want)))
        with open("failed-%d.txt" % seed, "w", encoding="utf-8") as f:
            f.write(document)
        with open("failed-%d.md" % seed, "wb") as f:
            f.write(markdown)

finish("ok: %d documents of Markdown syntax read back as their text" % count)
