#!/usr/bin/env python3
"""Runs one whole-program case (of qxfmt, qxdoc or the bad-input cases) and checks it.

Usage: run_case.py --qxfmt PATH --qxdoc PATH --qxhelp PATH --qxkeys PATH
                   [--program qxfmt|qxdoc] CASE

A case is a folder:
  doc.txt, qx.fnt, ...   the input files; the whole folder but the files below is copied
                         to a fresh work folder, where the program runs
  program                optional: "qxfmt" or "qxdoc", the program the case runs; without
                         it the one given with --program
  setup.sh               optional: makes further input files (bytes that are awkward to
                         keep in a text file, help and key binding files compiled with
                         "$QXHELP" and "$QXKEYS"); runs in the work folder
  args                   optional: the command-line arguments, one a line; without it
                         the argument is "doc.txt"; an empty file means none
  env                    optional: NAME=VALUE lines added to the environment; {work} in
                         a value stands for the work folder
  stdout-is-dev-full     optional: standard output goes to /dev/full, where every
                         write fails; expected/stdout is then left out
  expected/stdout        the bytes on standard output
  expected/status        optional: the exit status (0 when missing)
  expected/stderr        optional: the headless reports on standard error
  expected/NAME          any other file the run must leave in the work folder (a
                         contents file)
  expected/NAME.sh       instead of expected/NAME: a script whose standard output is
                         the expected bytes; it runs in the case folder
  check.sh               optional: checks of the run that no whole file states (a line
                         of standard error, a count of lines); runs in the work folder
                         after the program, with its standard output in "out", its
                         standard error in "err" and its exit status in $status.
                         expected/stdout may then be left out
  run.sh                 instead of all of the above but the input files: a case that
                         runs the programs itself (several runs, pipes, closed streams);
                         it passes when it ends with status 0

Every script runs with bash -euo pipefail and the helpers of case_helpers.sh at hand,
with QXFMT, QXDOC, QXHELP and QXKEYS naming the programs and CASE the case folder.

The program runs with no controlling terminal (setsid -w), standard input on /dev/null,
without QXFNT, QXDIR and QXKEY, and within RUN_LIMIT seconds (20 unless the environment
says otherwise), so it runs headless and finds only the case's own data files.
"""

import argparse
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
HELPERS = os.path.join(HERE, "case_helpers.sh")
NOT_INPUT = ("expected", "program", "args", "env", "stdout-is-dev-full", "check.sh", "run.sh")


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


def script(path: str, cwd: str, env: dict[str, str]) -> int:
    """Runs a case script with the helpers; its output goes to ours."""
    sys.stdout.flush()
    return subprocess.run(["bash", "-euo", "pipefail", "-c", '. "$1"; . "$2"', "case",
                           HELPERS, path], cwd=cwd, env=env, stdin=subprocess.DEVNULL).returncode


def expected_files(case: str, env: dict[str, str]) -> dict[str, bytes]:
    result = {}
    folder = os.path.join(case, "expected")
    if not os.path.isdir(folder):
        return result
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.endswith(".sh"):
            made = subprocess.run(
                ["bash", "-euo", "pipefail", "-c", '. "$1"; . "$2"', "expect", HELPERS, path],
                cwd=case, env=env, stdout=subprocess.PIPE, check=True)
            result[name[:-3]] = made.stdout
        else:
            with open(path, "rb") as f:
                result[name] = f.read()
    return result


def read_lines(path: str, default: list[str]) -> list[str]:
    if not os.path.exists(path):
        return default
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def run_declared(case: str, work: str, program: str, env: dict[str, str]) -> bool:
    """The case's one run of its program, compared with what the case expects."""
    expected = expected_files(case, env)
    full = os.path.exists(os.path.join(case, "stdout-is-dev-full"))
    check = os.path.join(case, "check.sh")
    if full and "stdout" in expected:
        print(f"{case}: expected/stdout is left out when the output goes to /dev/full")
        return False
    if not full and "stdout" not in expected and not os.path.exists(check):
        print(f"{case}: expected/stdout or check.sh is needed")
        return False

    args = read_lines(os.path.join(case, "args"), ["doc.txt"])
    run_env = dict(env)
    for setting in read_lines(os.path.join(case, "env"), []):
        name, _, value = setting.partition("=")
        run_env[name] = value.replace("{work}", work)

    if os.path.exists(os.path.join(case, "setup.sh")):
        if script(os.path.join(work, "setup.sh"), work, env) != 0:
            print("--- setup.sh failed")
            return False
    limit = float(env.get("RUN_LIMIT", "20"))
    with open("/dev/full" if full else os.devnull, "wb") as device:
        try:
            run = subprocess.run(["setsid", "-w", program] + args, cwd=work, env=run_env,
                                 stdin=subprocess.DEVNULL,
                                 stdout=device if full else subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=limit)
        except subprocess.TimeoutExpired:
            print(f"--- {os.path.basename(program)} {' '.join(args)} did not end within "
                  f"{limit:g} s")
            return False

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

    if os.path.exists(check):
        with open(os.path.join(work, "out"), "wb") as f:
            f.write(run.stdout or b"")
        with open(os.path.join(work, "err"), "wb") as f:
            f.write(run.stderr)
        if script(check, work, dict(env, status=str(run.returncode))) != 0:
            failed = True
    elif failed and "stderr" not in expected and run.stderr:
        print("--- standard error (not compared):")
        sys.stdout.write(run.stderr.decode("latin-1"))
    return not failed


def main() -> int:
    parser = argparse.ArgumentParser()
    for tool in ("qxfmt", "qxdoc", "qxhelp", "qxkeys"):
        parser.add_argument("--" + tool, required=True)
    parser.add_argument("--program", choices=("qxfmt", "qxdoc"))
    parser.add_argument("case")
    options = parser.parse_args()
    case = os.path.abspath(options.case)

    env = {k: v for k, v in os.environ.items() if k not in ("QXFNT", "QXDIR", "QXKEY")}
    tools = {name: os.path.abspath(getattr(options, name))
             for name in ("qxfmt", "qxdoc", "qxhelp", "qxkeys")}
    env.update({name.upper(): path for name, path in tools.items()})
    env["CASE"] = case

    with tempfile.TemporaryDirectory(prefix="qx-case-") as tmp:
        work = os.path.join(tmp, "work")
        shutil.copytree(case, work, ignore=shutil.ignore_patterns(*NOT_INPUT))
        try:
            if os.path.exists(os.path.join(case, "run.sh")):
                passed = script(os.path.join(case, "run.sh"), work, env) == 0
            else:
                program = (read_lines(os.path.join(case, "program"), []) or [options.program])[0]
                if program not in ("qxfmt", "qxdoc"):
                    print(f"{case}: no program named (a file 'program' or --program)")
                    return 2
                passed = run_declared(case, work, tools[program], env)
        finally:
            # A case may leave files it made unreadable; the folder still goes.
            subprocess.run(["chmod", "-R", "u+rwx", tmp], stderr=subprocess.DEVNULL)
        return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
