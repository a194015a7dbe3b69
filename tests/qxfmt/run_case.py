#!/usr/bin/env python3
"""Runs one golden case of qxfmt and compares what it wrote, byte for byte.

A case is a folder:
  doc.txt, qx.fnt, ...   the document and whatever files it names
  setup.sh               optional: makes further input files (bytes that are awkward to
                         keep in a text file); run with bash in the work folder
  args                   optional: the command-line arguments, one a line; without it
                         the argument is "doc.txt"; an empty file means none
  env                    optional: NAME=VALUE lines added to the environment
  stdout-is-dev-full     optional: standard output goes to /dev/full, where every
                         write fails; expected/stdout is then left out
  expected/stdout        the printer stream on standard output
  expected/status        optional: the exit status (0 when missing)
  expected/stderr        optional: the headless reports on standard error
  expected/NAME          any other file the run must leave in the work folder (a
                         contents file)
  expected/NAME.sh       instead of expected/NAME: a script whose standard output is
                         the expected bytes, with the helpers of expect.sh at hand

The case is copied to a fresh folder and run there with no controlling terminal
(setsid -w) and without QXFNT, QXDIR and QXKEY, so it runs headless and finds only its
own font file.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import difflib

HERE = os.path.dirname(os.path.abspath(__file__))
HELPERS = os.path.join(HERE, "expect.sh")


def visible(data: bytes) -> list[str]:
    """The bytes as cat -A shows them, one list item per output line."""
    out = []
    for b in data:
        if b == 10:
            out.append("$\n")
            continue
        prefix = ""
        if b >= 128:
            prefix = "M-"
            b -= 128
        if b < 32:
            out.append(prefix + "^" + chr(b + 64))
        elif b == 127:
            out.append(prefix + "^?")
        else:
            out.append(prefix + chr(b))
    text = "".join(out)
    lines = text.splitlines(keepends=True)
    if lines and not lines[-1].endswith("\n"):
        lines[-1] += "  (no line feed at the end)\n"
    return lines


def report_difference(what: str, expected: bytes, actual: bytes) -> None:
    print(f"--- {what} differs (cat -A style: ^M is CR, ^L form feed, $ line feed)")
    diff = difflib.unified_diff(visible(expected), visible(actual), "expected", "actual", n=2)
    sys.stdout.writelines(diff)
    print(f"    expected {len(expected)} bytes, got {len(actual)} bytes")


def expected_files(case: str) -> dict[str, bytes]:
    result = {}
    folder = os.path.join(os.path.abspath(case), "expected")
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.endswith(".sh"):
            made = subprocess.run(
                ["bash", "-euc", '. "$1"; . "$2"', "expect", HELPERS, path],
                cwd=case, stdout=subprocess.PIPE, check=True)
            result[name[:-3]] = made.stdout
        else:
            with open(path, "rb") as f:
                result[name] = f.read()
    return result


def main() -> int:
    program, case = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    expected = expected_files(case)
    full = os.path.exists(os.path.join(case, "stdout-is-dev-full"))
    if ("stdout" in expected) == full:
        print(f"{case}: expected/stdout is needed unless the output goes to /dev/full")
        return 2

    args = ["doc.txt"]
    args_path = os.path.join(case, "args")
    if os.path.exists(args_path):
        with open(args_path, encoding="utf-8") as f:
            args = f.read().splitlines()

    env = {k: v for k, v in os.environ.items() if k not in ("QXFNT", "QXDIR", "QXKEY")}
    env_path = os.path.join(case, "env")
    if os.path.exists(env_path):
        with open(env_path, encoding="utf-8") as f:
            for setting in f.read().splitlines():
                name, _, value = setting.partition("=")
                env[name] = value
    with tempfile.TemporaryDirectory(prefix="qxfmt-case-") as tmp:
        work = os.path.join(tmp, "work")
        shutil.copytree(case, work, ignore=shutil.ignore_patterns(
            "expected", "args", "env", "stdout-is-dev-full"))
        if os.path.exists(os.path.join(work, "setup.sh")):
            subprocess.run(["bash", "-eu", "setup.sh"], cwd=work, check=True)
        with open("/dev/full" if full else os.devnull, "wb") as device:
            run = subprocess.run(["setsid", "-w", program] + args, cwd=work, env=env,
                                 stdin=subprocess.DEVNULL,
                                 stdout=device if full else subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=60)

        failed = False
        want_status = int(expected.pop("status", b"0").strip() or b"0")
        if run.returncode != want_status:
            print(f"--- exit status: expected {want_status}, got {run.returncode}")
            failed = True
        actual = {"stdout": run.stdout or b"", "stderr": run.stderr}
        for name, want in expected.items():
            if name in actual:
                got = actual[name]
            else:
                path = os.path.join(work, name)
                if not os.path.exists(path):
                    print(f"--- {name} was not written")
                    failed = True
                    continue
                with open(path, "rb") as f:
                    got = f.read()
            if got != want:
                report_difference(name, want, got)
                failed = True
        if failed and "stderr" not in expected and run.stderr:
            print("--- standard error (not compared):")
            sys.stdout.write(run.stderr.decode("latin-1"))
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
