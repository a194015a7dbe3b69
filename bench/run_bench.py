#!/usr/bin/env python3
"""Whole-program benchmarks of qxfmt and qxdoc, with a PASS or FAIL for every target.

    bench/run_bench.py [--build BUILD] [--runs N] [--work DIR]

BUILD is a Release build folder holding qxfmt and qxdoc (default: build-bench, then
build). The inputs are generated in DIR (default: a fresh temporary folder) from fixed
seeds, so every run formats the same documents. Each contender runs without a
controlling terminal (setsid -w), output to a file in DIR; contenders of one comparison
take turns (A B A B ...) and the median of each is compared.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402

MB = 1_000_000
MiB = 1 << 20

results = []  # (target, figure, passed)
measures = []  # (what, figure): the medians behind the targets


def measure(what, figure):
    measures.append((what, figure))
    print("  %-58s %s" % (what, figure), flush=True)


def target(name, figure, passed):
    results.append((name, figure, passed))
    print("  %-58s %-26s %s" % (name, figure, "PASS" if passed else "FAIL"), flush=True)


def run(cmd, cwd, out_path):
    """Runs cmd with no controlling terminal, output to out_path; returns seconds."""
    if os.path.exists(out_path):
        os.unlink(out_path)
    # What the run before left to write back is written now, not during this run.
    os.sync()
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.run(["setsid", "-w"] + cmd, cwd=cwd, stdout=out,
                              stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit("%s failed with status %d: %s" % (cmd[0], proc.returncode,
                                                   proc.stderr.decode(errors="replace")))
    return elapsed


def alternate(contenders, runs, cwd):
    """contenders: name -> (cmd, out_path, folder or None for cwd). Runs them in turn,
    runs times each, and returns name -> median seconds."""
    times = {name: [] for name in contenders}
    for _ in range(runs):
        for name, (cmd, out_path, folder) in contenders.items():
            times[name].append(run(cmd, folder or cwd, out_path))
    return {name: statistics.median(t) for name, t in times.items()}


def peak_rss_kib(cmd, cwd, out_path):
    """The peak resident set of one run, as /usr/bin/time reports it."""
    with open(out_path, "wb") as out:
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "setsid", "-w"] + cmd,
                              cwd=cwd, stdout=out, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL)
    return int(proc.stderr.decode().strip().splitlines()[-1])


def peak_rss_runs(contenders, runs=21):
    """contenders: name -> (cmd, cwd, out_path). The peaks of many runs taken in turns,
    lowest first. How many pages of the program file and the shared libraries the
    kernel counts as resident changes from run to run by up to a tenth, whatever the
    document: the lowest peak is the program's own need, the highest the most a run
    was charged."""
    sizes = {name: [] for name in contenders}
    for _ in range(runs):
        for name, (cmd, cwd, out_path) in contenders.items():
            sizes[name].append(peak_rss_kib(cmd, cwd, out_path))
    return {name: sorted(s) for name, s in sizes.items()}


def syscall_count(cmd, cwd, out_path):
    """Total system calls of cmd and its children, from strace -c -f."""
    log = os.path.join(cwd, "strace.txt")
    with open(out_path, "wb") as out:
        subprocess.run(["strace", "-c", "-f", "-o", log, "setsid", "-w"] + cmd, cwd=cwd,
                       stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                       check=True)
    with open(log) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] == "total":
                # % time, seconds, usecs/call, calls, [errors], "total"
                return int(fields[3])
    raise RuntimeError("no strace summary")


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            x, y = fa.read(1 << 20), fb.read(1 << 20)
            if x != y:
                return False
            if not x:
                return True


def build_floor(work):
    exe = os.path.join(work, "floor")
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    subprocess.run([cc, "-O2", "-o", exe, os.path.join(HERE, "floor.c")], check=True)
    return exe


def prepare(work):
    """Generates every input once per folder (they are the same for the same seeds)."""
    marks = os.path.join(work, "inputs-ready")
    if os.path.exists(marks):
        return
    print("generating inputs in %s ..." % work, flush=True)
    generate.plain_document(os.path.join(work, "plain.txt"), 50 * MB)
    generate.plain_document(os.path.join(work, "plain5.txt"), 5 * MB)
    rich = os.path.join(work, "rich")
    os.makedirs(rich, exist_ok=True)
    generate.rich_document(os.path.join(rich, "rich.txt"), 20 * MB)
    generate.font_file(os.path.join(rich, "qx.fnt"))
    doc = os.path.join(work, "doc")
    os.makedirs(doc, exist_ok=True)
    generate.help_file(os.path.join(doc, "QX.HLP"))
    generate.outline(os.path.join(doc, "outline.txt"))
    open(os.path.join(doc, "empty-outline.txt"), "wb").close()
    open(os.path.join(work, "empty.txt"), "wb").close()
    open(marks, "w").close()


def bench_formatter(qxfmt, floor, work, runs):
    """The plain document with qxfmt, the floor and pr, and the rich document with
    qxfmt, all four taking turns, so that every ratio compares runs made side by side."""
    print("plain: 50 MB of ordinary text lines, default settings; rich: 20 MB using "
          "headings, lists, running lines, markup, fonts, tabs", flush=True)
    doc = os.path.join(work, "plain.txt")
    rich = os.path.join(work, "rich")
    m = alternate({
        "qxfmt": ([qxfmt, doc], os.path.join(work, "plain.qxfmt"), None),
        "floor": ([floor, doc], os.path.join(work, "plain.floor"), None),
        "pr": (["pr", "-f", "-l", "66", doc], os.path.join(work, "plain.pr"), None),
        "rich": ([qxfmt, "rich.txt"], os.path.join(work, "rich.qxfmt"), rich),
    }, runs, work)
    for name in ("qxfmt", "floor", "pr"):
        measure("plain: %s median wall time" % name, "%.3f s" % m[name])
    same = same_file(os.path.join(work, "plain.qxfmt"), os.path.join(work, "plain.floor"))
    target("plain: qxfmt output identical to the floor's", "yes" if same else "no", same)
    r = m["qxfmt"] / m["floor"]
    target("plain: qxfmt / floor wall time <= 1.5", "%.2f" % r, r <= 1.5)
    r = m["qxfmt"] / m["pr"]
    target("plain: qxfmt / pr wall time <= 0.2", "%.3f" % r, r <= 0.2)

    plain_throughput = os.path.getsize(doc) / m["qxfmt"]
    throughput = os.path.getsize(os.path.join(rich, "rich.txt")) / m["rich"]
    measure("rich: qxfmt median wall time", "%.3f s" % m["rich"])
    measure("rich: qxfmt throughput (plain)", "%.1f MB/s (%.1f MB/s)"
            % (throughput / MB, plain_throughput / MB))
    r = throughput / plain_throughput
    target("rich: throughput / plain throughput >= 0.5", "%.2f" % r, r >= 0.5)


def bench_export(qxfmt, work, runs):
    """The bench documents written as Markdown and as HTML (-T). The target is what a
    user moving documents needs: the 50 MB document converted at least twice as fast as
    cmark renders the Markdown the conversion writes (cmark is the reference CommonMark
    renderer, and among the fastest). The rich document and the HTML page, and the
    printer run of the same document, are figures beside it."""
    print("export: -T markdown and -T html against cmark and the printer run", flush=True)
    cmark = shutil.which("cmark")
    for name, folder, doc in (("plain", work, "plain.txt"),
                              ("rich", os.path.join(work, "rich"), "rich.txt")):
        md = os.path.join(work, name + ".md")
        contenders = {
            "printer": ([qxfmt, doc], os.path.join(work, name + ".prn"), folder),
            "markdown": ([qxfmt, "-T", "markdown", doc], md, folder),
            "html": ([qxfmt, "-T", "html", doc], os.path.join(work, name + ".html"), folder),
        }
        if cmark:
            # The Markdown is there before cmark's first turn.
            run(contenders["markdown"][0], folder, md)
            contenders["cmark"] = ([cmark, md], os.path.join(work, name + ".cmark.html"), folder)
        m = alternate(contenders, runs, work)
        size = os.path.getsize(os.path.join(folder, doc))
        for fmt in ("markdown", "html"):
            measure("%s: -T %s median wall time (printer run)" % (name, fmt),
                    "%.3f s (%.3f s)" % (m[fmt], m["printer"]))
            measure("%s: -T %s throughput" % (name, fmt), "%.1f MB/s" % (size / m[fmt] / MB))
        if not cmark:
            measure("%s: cmark" % name, "not installed: no comparison")
            continue
        measure("%s: cmark on the Markdown, median wall time" % name, "%.3f s" % m["cmark"])
        r = m["cmark"] / m["markdown"]
        if name == "plain":
            target("plain 50 MB: cmark time / -T markdown time >= 2", "%.2f" % r, r >= 2)
        else:
            measure("rich: cmark time / -T markdown time", "%.2f" % r)


def repeated_headings(path, count):
    """`count` headings that all number 1. (the level set back before each), each with a
    line of text: every one of them takes the id of the one before with a suffix."""
    with open(path, "w") as f:
        for k in range(count):
            f.write(".nmlv 1 0\n.hl 1 Again %d\nText.\n" % k)


def bench_export_ids(qxfmt, work, runs):
    """Ids of repeated heading numbers are given in linear time: twice the headings take
    about twice the time."""
    print("export: 40 000 and 80 000 headings with one number, -T html", flush=True)
    for n in (40000, 80000):
        repeated_headings(os.path.join(work, "repeat%d.txt" % n), n)
    m = alternate({
        n: ([qxfmt, "-T", "html", "repeat%d.txt" % n], os.path.join(work, "repeat%d.html" % n),
            None) for n in (40000, 80000)}, runs, work)
    measure("ids: 40 000 repeated headings, -T html median wall time", "%.3f s" % m[40000])
    r = m[80000] / m[40000]
    target("ids: 80 000 / 40 000 repeated headings time <= 2.5", "%.2f" % r, r <= 2.5)


def bench_export_includes(qxfmt, work):
    """A document that includes a 10 MB file of printer data 64 times, written as
    Markdown: the run holds one part at a time, so its memory is that of one include."""
    print("export: 64 includes of a 10 MB file, -T markdown", flush=True)
    folder = os.path.join(work, "includes")
    os.makedirs(folder, exist_ok=True)
    data = os.path.join(folder, "data.prn")
    if not os.path.exists(data):
        line = b"alpha \x1bEbeta\x1bF gamma \x1b-\x01delta\x1b-\x00 words of printer data\r\n"
        with open(data, "wb") as f:
            f.write(line * (10 * MB // len(line)))
        for n in (1, 64):
            with open(os.path.join(folder, "doc%d.txt" % n), "w") as f:
                f.write("".join("Part %d\n.include data.prn\n" % k for k in range(n)))
    one = peak_rss_kib([qxfmt, "-T", "markdown", "doc1.txt"], folder,
                       os.path.join(folder, "doc1.md"))
    many = peak_rss_kib([qxfmt, "-T", "markdown", "doc64.txt"], folder,
                        os.path.join(folder, "doc64.md"))
    measure("includes: peak RSS with 1 and 64 includes of 10 MB", "%d, %d KiB" % (one, many))
    target("includes: 64 includes of 10 MB under 128 MiB", "%.1f MiB" % (many / 1024),
           many < 128 * 1024)


def bench_memory(qxfmt, work):
    print("memory: peak resident set of qxfmt", flush=True)
    m = peak_rss_runs({
        "small": ([qxfmt, "plain5.txt"], work, os.path.join(work, "mem5.out")),
        "large": ([qxfmt, "plain.txt"], work, os.path.join(work, "mem50.out")),
        "rich": ([qxfmt, "rich.txt"], os.path.join(work, "rich"),
                 os.path.join(work, "memrich.out")),
    })
    small, large, rich = m["small"][0], m["large"][0], m["rich"][0]
    measure("memory: lowest peak RSS for 5 MB, 50 MB, rich 20 MB",
            "%d, %d, %d KiB" % (small, large, rich))
    measure("memory: median peak RSS for 5 MB, 50 MB, rich 20 MB",
            "%d, %d, %d KiB" % tuple(statistics.median(m[k]) for k in ("small", "large", "rich")))
    spread = abs(large - small) / min(large, small)
    target("memory: 5 MB vs 50 MB peak RSS within 5 %", "%.1f %%" % (100 * spread),
           spread <= 0.05)
    top = max(m[k][-1] for k in m)
    target("memory: highest peak RSS under 6 MiB", "%.2f MiB" % (top / 1024), top < 6 * 1024)


def bench_startup(qxfmt, qxdoc, work, runs):
    print("start-up: empty document, empty outline, pr on an empty file", flush=True)
    empty = os.path.join(work, "empty.txt")
    doc = os.path.join(work, "doc")
    m = alternate({
        "qxfmt": ([qxfmt, empty], os.path.join(work, "start.qxfmt"), None),
        "qxdoc": ([qxdoc, "empty-outline.txt"], os.path.join(work, "start.qxdoc"), None),
        "pr": (["pr", "-f", "-l", "66", empty], os.path.join(work, "start.pr"), None),
    }, runs * 20, doc)
    for name in ("qxfmt", "qxdoc", "pr"):
        measure("start-up: %s median wall time" % name, "%.2f ms" % (1000 * m[name]))
    r = m["qxfmt"] / m["pr"]
    target("start-up: qxfmt / pr <= 1.5", "%.2f" % r, r <= 1.5)
    r = m["qxdoc"] / m["pr"]
    target("start-up: qxdoc / pr <= 1.5", "%.2f" % r, r <= 1.5)


def bench_qxdoc(qxdoc, work, runs):
    topics = generate.HELP_TOPICS
    print("qxdoc: %d topics of %d lines, every one named in the outline"
          % (topics, generate.HELP_LINES), flush=True)
    doc = os.path.join(work, "doc")
    out = os.path.join(work, "qxdoc.out")
    ref = os.path.join(work, "qxdoc.ref")
    run([qxdoc, "outline.txt"], doc, ref)
    m = alternate({
        "qxdoc": ([qxdoc, "outline.txt"], out, None),
        "cat": (["cat", ref], os.path.join(work, "qxdoc.cat"), None),
    }, runs, doc)
    measure("qxdoc: qxdoc, cat of its output median wall time",
            "%.2f ms, %.2f ms" % (1000 * m["qxdoc"], 1000 * m["cat"]))
    r = m["qxdoc"] / m["cat"]
    target("qxdoc: wall time / cat of its output <= 5", "%.2f" % r, r <= 5)
    calls = syscall_count([qxdoc, "outline.txt"], doc, os.path.join(work, "qxdoc.strace"))
    per = calls / topics
    target("qxdoc: system calls per topic <= 2", "%d calls, %.2f" % (calls, per), per <= 2)


def bench_terminal(qxfmt, work):
    """One status-row message reaching the terminal: qxfmt runs in an 80 x 25 tmux pane
    under strace; the document names two missing sources, so two error messages wait for
    a key, each shown on the status line."""
    print("terminal: one put_line on the status row", flush=True)
    if not shutil.which("tmux"):
        target("terminal: status row in one write of <= 200 bytes", "no tmux", False)
        return
    folder = os.path.join(work, "term")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("text\n.req first-missing\n.req second-missing\n")
    log = os.path.join(folder, "writes.txt")
    done = os.path.join(folder, "done")
    for p in (log, done):
        if os.path.exists(p):
            os.unlink(p)
    session = "qxbench%d" % os.getpid()
    inner = ("strace -f -s 4096 -xx -e trace=write,openat -o %s %s doc.txt > out.txt; "
             "touch %s" % (log, qxfmt, done))
    subprocess.run(["tmux", "-L", session, "new-session", "-d", "-x", "80", "-y", "25",
                    "-c", folder, inner], check=True)
    try:
        for _ in range(2):
            wait_for_key_wait(log)
            subprocess.run(["tmux", "-L", session, "send-keys", "x"], check=True)
        deadline = time.time() + 10
        while not os.path.exists(done) and time.time() < deadline:
            time.sleep(0.05)
    finally:
        subprocess.run(["tmux", "-L", session, "kill-server"], stderr=subprocess.DEVNULL)
    message = message_write(log, b"second-missing")
    if message is None:
        target("terminal: status row in one write of <= 200 bytes", "not seen", False)
        return
    target("terminal: status row in one write of <= 200 bytes", "%d bytes" % len(message),
           len(message) <= 200)


def wait_for_key_wait(log, timeout=10):
    """Waits until the traced program has drawn and is waiting for a key."""
    deadline = time.time() + timeout
    seen = 0
    while time.time() < deadline:
        time.sleep(0.2)
        n = os.path.getsize(log) if os.path.exists(log) else 0
        if n and n == seen:
            return
        seen = n


def _hex(text):
    return bytes.fromhex(text.replace("\\x", ""))


def message_write(log, name):
    """The first write to the terminal after the program tried to open `name` that shows
    the name: the status line of the message that reports it. strace -xx shows every
    string in hexadecimal."""
    tty_fds, tried = set(), False
    with open(log) as f:
        for line in f:
            m = re.search(r'openat\(AT_FDCWD, "([^"]*)".*\)\s*=\s*(-?\d+)', line)
            if m:
                path = _hex(m.group(1))
                if path == b"/dev/tty":
                    tty_fds.add(m.group(2))
                if name.lower() in path.lower():
                    tried = True
                continue
            m = re.search(r'write\((\d+), "([^"]*)", \d+\)\s*=\s*\d+', line)
            if m and tried and m.group(1) in tty_fds and name.lower() in _hex(m.group(2)).lower():
                return _hex(m.group(2))
    return None


def report(table, scratch):
    """Prints how many targets were met (and the figures as a README table when asked),
    removes the scratch folder if there is one, and returns the exit status."""
    failed = [name for name, _, ok in results if not ok]
    print("%d of %d targets met" % (len(results) - len(failed), len(results)))
    if table:
        print("\n| Figure | Value | Target |\n|---|---|---|")
        for what, figure in measures:
            print("| %s | %s | |" % (what, figure))
        for name, figure, ok in results:
            print("| %s | %s | %s |" % (name, figure, "PASS" if ok else "FAIL"))
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failed else 0


def bench_arguments(doc, program, runs):
    """The options every benchmark takes: --build (default: build-bench, then build,
    whichever holds `program`), --runs, --work and --table."""
    parser = argparse.ArgumentParser(description=doc,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(HERE)
    default_build = next((os.path.join(root, b) for b in ("build-bench", "build")
                          if os.path.exists(os.path.join(root, b, program))), None)
    parser.add_argument("--build", default=default_build)
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--work")
    parser.add_argument("--table", action="store_true",
                        help="end with the figures as a Markdown table")
    args = parser.parse_args()
    if not args.build:
        sys.exit("no build folder with %s; give --build" % program)
    return args


def main():
    args = bench_arguments(__doc__, "qxfmt", runs=7)
    qxfmt = os.path.abspath(os.path.join(args.build, "qxfmt"))
    qxdoc = os.path.abspath(os.path.join(args.build, "qxdoc"))
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="qxbench-"))
    os.makedirs(work, exist_ok=True)

    prepare(work)
    floor = build_floor(work)
    print("machine: %d cores; %s; runs per contender: %d"
          % (os.cpu_count(), time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), args.runs))
    measure("machine: cores, date", "%d, %s" % (os.cpu_count(),
                                                 time.strftime("%Y-%m-%d", time.gmtime())))
    bench_formatter(qxfmt, floor, work, args.runs)
    bench_export(qxfmt, work, args.runs)
    bench_export_ids(qxfmt, work, args.runs)
    bench_export_includes(qxfmt, work)
    bench_memory(qxfmt, work)
    bench_startup(qxfmt, qxdoc, work, args.runs)
    bench_qxdoc(qxdoc, work, args.runs)
    bench_terminal(qxfmt, work)

    return report(args.table, None if args.work else work)


if __name__ == "__main__":
    sys.exit(main())
