"""Deterministic inputs for the whole-program benchmarks.

Every generator takes a seed and a size and always writes the same bytes for them, so
runs on different days and machines format the same documents.
"""

import random
import struct

WORDS = (
    "the of and to in is that for it as was with be by on not he this are or his from at "
    "which but have an they you were her she there been one all we their has would when "
    "if so no will what can more about out up them some could other into only time may "
    "then these two its any new like such than first also our should after where well "
    "printer page margin heading footer header line text document report format section "
    "table index number chapter value system program output input file stream character "
    "font bold underline paragraph summary result figure method measure review draft"
).split()


def _words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def _plain_line(rng):
    """An ordinary text line: about 10 % empty, some indented or split by tabs."""
    r = rng.random()
    if r < 0.10:
        return ""
    text = _words(rng, rng.randint(3, 13))
    if r < 0.16:
        text = "\t" + text
    elif r < 0.20:
        words = text.split(" ")
        cut = rng.randint(1, len(words))
        text = " ".join(words[:cut]) + "\t" + " ".join(words[cut:])
    if rng.random() < 0.5:
        text = text[0].upper() + text[1:] + "."
    return text


def plain_document(path, size, seed=1):
    """Ordinary text lines, default settings: no commands at all."""
    rng = random.Random(seed)
    pool = [_plain_line(rng).encode("ascii") + b"\n" for _ in range(8192)]
    chunks, written = [], 0
    with open(path, "wb") as f:
        while written < size:
            line = pool[rng.randrange(len(pool))]
            chunks.append(line)
            written += len(line)
            if len(chunks) >= 4096:
                f.write(b"".join(chunks))
                chunks = []
        f.write(b"".join(chunks))


FONT_FILE = b"1 27,69 27,70\n2\t27,45,1\t27,45,0\n3 27,52 27,53\n4 27,87,1 27,87,0\n"

BACKSPACE = "\b"


def _font_escape(rng, text):
    """Wraps one word of the text in a font escape pair (marker 255, selector 1-4)."""
    words = text.split(" ")
    i = rng.randrange(len(words))
    sel = chr(rng.randint(1, 4))
    words[i] = "\xff" + sel + words[i] + "\xff" + sel
    return " ".join(words)


class _RichWriter:
    """Builds the rich document line by line, keeping the markup state it opened."""

    def __init__(self, rng, contents_name):
        self.rng = rng
        self.lines = [
            ".file " + contents_name,
            ".ti Quarterly report, page #",
            ".ti 1 Printed by the formatter benchmark",
            ".fo 0                              - # -",
            ".fo 1 Confidential ## draft",
            ".bold * " + BACKSPACE,
            ".ul ~ " + BACKSPACE + "_",
        ]
        self.open_marker = None  # a stretch left open at the end of a line
        self.spacing_left = 0
        self.list_left = 0

    def text_line(self):
        rng = self.rng
        r = rng.random()
        if r < 0.08:
            return ""
        words = _words(rng, rng.randint(4, 12)).split(" ")
        if r < 0.18:
            words[0] = "\t" + words[0]
        elif r < 0.24:
            words[len(words) // 2] += "\t"
        if self.open_marker:
            # A stretch opened on an earlier line: close it somewhere in this one.
            cut = rng.randint(1, len(words))
            words[cut - 1] += self.open_marker
            self.open_marker = None
        elif rng.random() < 0.62:
            # One marked stretch of about half the line, bold or underline.
            marker = "*" if rng.random() < 0.5 else "~"
            start = rng.randrange(len(words))
            end = min(len(words), start + max(1, len(words) // 2))
            words[start] = marker + words[start]
            if rng.random() < 0.1:
                self.open_marker = marker  # left open: closes on the next line
            else:
                words[end - 1] += marker
        text = " ".join(words)
        if self.open_marker is None and rng.random() < 0.15:
            text = _font_escape(rng, text) if "*" not in text and "~" not in text else text
        return text

    def block(self, number):
        """Twenty lines: a heading, then text, list entries and spacing changes."""
        rng = self.rng
        level = 1 + (number % 7 if number % 7 < 4 else rng.randint(1, 3))
        out = [".hl %d %s" % (level, _words(rng, rng.randint(2, 5)).capitalize())]
        if self.spacing_left == 0 and rng.random() < 0.15:
            out.append(".sp 2")
            self.spacing_left = 3
        if rng.random() < 0.2:
            out.append(".ls")
            self.list_left = rng.randint(2, 5)
        while len(out) < 20:
            if self.list_left > 0 and self.open_marker is None:
                out.append(".le " + _words(rng, rng.randint(2, 8)))
                self.list_left -= 1
            else:
                out.append(self.text_line())
        if self.spacing_left > 0:
            self.spacing_left -= 1
            if self.spacing_left == 0:
                out.append(".sp 1")
        return out


def rich_document(path, size, contents_name="contents.txt", seed=2):
    """A document that uses the language hard: headings every 20 lines with a contents
    file, list entries, running lines with "#", '.sp 2' stretches, bold and underline
    with backspace sequences over about a third of the text, font escapes and tabs."""
    rng = random.Random(seed)
    writer = _RichWriter(rng, contents_name)
    written = 0
    with open(path, "wb") as f:
        head = "\n".join(writer.lines) + "\n"
        f.write(head.encode("latin-1"))
        written += len(head)
        number = 0
        while written < size:
            chunk = "\n".join(writer.block(number)) + "\n"
            data = chunk.encode("latin-1")
            f.write(data)
            written += len(data)
            number += 1


def font_file(path):
    with open(path, "wb") as f:
        f.write(FONT_FILE)


HELP_TOPICS = 1130  # the most a help file can hold: records lie at 2 + 29 x t in 16 bits
HELP_LINES = 23
HELP_WIDTH = 60


def help_file(path, topics=HELP_TOPICS, seed=3):
    """The largest help file the layout can reach: every topic a title and 23 lines of
    60 characters. Written directly in the file's layout."""
    rng = random.Random(seed)
    index = bytearray(struct.pack("<h", topics))
    text = bytearray()
    base = 2 + 29 * topics
    for t in range(topics):
        title = ("Topic %d: " % t + _words(rng, 6))[:60].encode("ascii")
        entries = [title]
        for _ in range(HELP_LINES):
            line = _words(rng, 14).encode("ascii")
            entries.append((line + b" " * HELP_WIDTH)[:HELP_WIDTH])
        lengths = bytes(len(e) for e in entries) + b"\0"  # 23 lines need no 0xFF
        index += struct.pack("<I", base + len(text)) + lengths
        for e in entries:
            text += e
    with open(path, "wb") as f:
        f.write(index)
        f.write(text)


def outline(path, topics=HELP_TOPICS):
    """An outline that names every topic, with a dot line before every tenth."""
    with open(path, "wb") as f:
        for t in range(topics):
            if t % 10 == 0:
                f.write(b".Commands %d to %d\n" % (t, t + 9))
            f.write(b"%d\n" % t)
