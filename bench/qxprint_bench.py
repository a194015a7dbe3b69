#!/usr/bin/env python3
"""Benchmark of qxprint against what a user would pick today to turn a paginated text
into PDF: enscript piped to ps2pdf. Both take turns on the same formatter streams of
400 pages, in one run; PASS or FAIL for every target.

    bench/qxprint_bench.py [--build BUILD] [--runs N] [--work DIR] [--table]

BUILD holds qxfmt and qxprint (default: build-bench, then build). The documents are
generated from fixed seeds (bench/generate.py) and formatted by qxfmt: "rich" uses
the command language hard (bold and underline by backspace over a third of the text,
font escapes, headings), "plain" is ordinary text lines. The stream of 400 pages is
cut from the formatted document at its form feeds; the memory target compares it
with 4000 pages of the same document.

The contender: enscript -q -B -L66 -p - STREAM | ps2pdf - OUT.pdf (no header of its
own, since the formatter writes the page's header and footer; 66 lines a page, as the
printer's form).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402
from run_bench import (alternate, bench_arguments, measure, peak_rss_runs, report,  # noqa: E402
                       target)

MB = 1_000_000


def pages_of(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, check=True).stdout.decode()
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def cut(stream, pages, out):
    """The first `pages` pages of a formatter stream."""
    with open(stream, "rb") as f:
        data = f.read()
    at = -1
    for _ in range(pages):
        at = data.index(b"\f", at + 1)
    with open(out, "wb") as f:
        f.write(data[:at + 1])


def prepare(qxfmt, work):
    for name, make, size in (("rich", generate.rich_document, 7 * MB),
                             ("plain", generate.plain_document, 9 * MB)):
        folder = os.path.join(work, name)
        os.makedirs(folder, exist_ok=True)
        if os.path.exists(os.path.join(folder, "4000.prn")):
            continue
        make(os.path.join(folder, "doc.txt"), size)
        generate.font_file(os.path.join(folder, "qx.fnt"))
        with open(os.path.join(folder, "doc.prn"), "wb") as out:
            subprocess.run([qxfmt, "doc.txt"], cwd=folder, stdout=out, check=True,
                           stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for pages in (400, 4000):
            cut(os.path.join(folder, "doc.prn"), pages, os.path.join(folder, "%d.prn" % pages))


def bench(qxprint, work, name, runs):
    folder = os.path.join(work, name)
    stream = os.path.join(folder, "400.prn")
    ours = os.path.join(folder, "qxprint.pdf")
    theirs = os.path.join(folder, "enscript.pdf")
    stdout = os.path.join(folder, "stdout")  # what each writes there (nothing)
    pipeline = "enscript -q -B -L66 -p - '%s' | ps2pdf - '%s'" % (stream, theirs)
    times = alternate({
        "qxprint": ([qxprint, "--paper", "a4", "-o", ours, stream], stdout, folder),
        "enscript | ps2pdf": (["sh", "-c", pipeline], stdout, folder),
    }, runs, folder)
    measure("%s 400 pages: qxprint median wall time" % name, "%.3f s" % times["qxprint"])
    measure("%s 400 pages: enscript | ps2pdf median wall time" % name,
            "%.3f s" % times["enscript | ps2pdf"])
    our_size, their_size = os.path.getsize(ours), os.path.getsize(theirs)
    measure("%s: pages written by qxprint, enscript | ps2pdf" % name,
            "%d, %d" % (pages_of(ours), pages_of(theirs)))
    measure("%s: PDF size qxprint, enscript | ps2pdf" % name,
            "%d KB, %d KB" % (our_size // 1000, their_size // 1000))
    ratio = times["enscript | ps2pdf"] / times["qxprint"]
    target("%s: speed, enscript | ps2pdf / qxprint >= 10" % name, "%.1f" % ratio, ratio >= 10)
    # A figure, not a target: the PDF library writes fixed objects for every page that
    # its interface gives no way to drop (see the README).
    measure("%s: PDF size qxprint / enscript | ps2pdf" % name, "%.2f" % (our_size / their_size))

    big = os.path.join(folder, "4000.prn")
    peaks = peak_rss_runs({
        "400": ([qxprint, "--paper", "a4", "-o", ours, stream], folder, stdout),
        "4000": ([qxprint, "--paper", "a4", "-o", ours, big], folder, stdout),
    }, runs=5)
    low400, low4000 = peaks["400"][0], peaks["4000"][0]
    measure("%s: lowest peak RSS for 400, 4000 pages" % name, "%d, %d KiB" % (low400, low4000))
    growth = (low4000 - low400) / low400
    target("%s: memory, 4000 vs 400 pages within 10 %%" % name, "%+.1f %%" % (100 * growth),
           abs(growth) <= 0.10)


def main():
    args = bench_arguments(__doc__, "qxprint", runs=5)
    for tool in ("enscript", "ps2pdf", "pdfinfo"):
        if shutil.which(tool) is None:
            sys.exit("%s is not installed (bash scripts/setup.sh)" % tool)
    qxfmt = os.path.abspath(os.path.join(args.build, "qxfmt"))
    qxprint = os.path.abspath(os.path.join(args.build, "qxprint"))
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="qxprint-bench-"))
    os.makedirs(work, exist_ok=True)
    print("machine: %d cores; %s; runs per contender: %d"
          % (os.cpu_count(), time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), args.runs))
    prepare(qxfmt, work)
    for name in ("rich", "plain"):
        bench(qxprint, work, name, args.runs)

    return report(args.table, None if args.work else work)


if __name__ == "__main__":
    sys.exit(main())
