#!/usr/bin/env python3
"""Runs qxdoc on every case folder under cases/ and compares what it writes.

Usage: run_golden.py QXDOC QXHELP QXKEYS WORKDIR [CASE...]

A case folder holds:
  outline        the outline, copied to the work folder and named on the command line
  expected.out   standard output, with LF line ends (the program writes CR LF)
  expected.err   standard error (default: empty)
  case.cfg       optional lines:
                   args WORD...        the command line instead of "outline"
                   env NAME=VALUE      {work} stands for the work folder
                   help PATH           where the compiled topics.src goes (default QX.HLP);
                                       "help none" for no help file
                   keys PATH LIST      LIST (in the case folder) compiled by qxkeys to PATH
                   mkdir PATH
                   status N            the exit status (default 0)
                   lf                  expected.out is compared as it stands
                   stdout PATH         standard output goes to PATH (e.g. /dev/full)
The program runs without a controlling terminal, in the work folder.
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run_case(name, qxdoc, qxhelp, qxkeys, work_root):
    case = os.path.join(HERE, "cases", name)
    work = os.path.join(work_root, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    args = ["outline"] if os.path.exists(os.path.join(case, "outline")) else []
    env = {k: v for k, v in os.environ.items() if k not in ("QXDIR", "QXKEY")}
    help_path = "QX.HLP"
    status = 0
    keys = []
    crlf = True
    stdout_path = None
    cfg = os.path.join(case, "case.cfg")
    if os.path.exists(cfg):
        for line in open(cfg, encoding="utf-8"):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "args":
                args = words[1:]
            elif words[0] == "env":
                key, _, value = line.split(None, 1)[1].rstrip("\n").partition("=")
                env[key] = value.replace("{work}", work)
            elif words[0] == "help":
                help_path = None if words[1] == "none" else words[1]
            elif words[0] == "keys":
                keys.append((words[1], words[2]))
            elif words[0] == "mkdir":
                os.makedirs(os.path.join(work, words[1]), exist_ok=True)
            elif words[0] == "lf":
                crlf = False
            elif words[0] == "stdout":
                stdout_path = words[1]
            elif words[0] == "status":
                status = int(words[1])
            else:
                return f"unknown case.cfg line: {line.strip()}"

    if os.path.exists(os.path.join(case, "outline")):
        shutil.copy(os.path.join(case, "outline"), os.path.join(work, "outline"))
    if help_path:
        subprocess.run(["setsid", "-w", qxhelp, "compile", os.path.join(HERE, "topics.src"),
                        "-o", os.path.join(work, help_path)], check=True)
    for path, listing in keys:
        subprocess.run(["setsid", "-w", qxkeys, "compile", os.path.join(case, listing),
                        "-o", os.path.join(work, path)], check=True)

    out = open(stdout_path, "wb") if stdout_path else subprocess.PIPE
    result = subprocess.run(["setsid", "-w", qxdoc] + args, cwd=work, env=env,
                            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.PIPE,
                            timeout=30)
    if stdout_path:
        out.close()
        result.stdout = b""
    want_out = open(os.path.join(case, "expected.out"), "rb").read()
    if crlf:
        want_out = want_out.replace(b"\n", b"\r\n")
    err_file = os.path.join(case, "expected.err")
    want_err = open(err_file, "rb").read() if os.path.exists(err_file) else b""

    problems = []
    if result.returncode != status:
        problems.append(f"exit status {result.returncode}, wanted {status}")
    if result.stdout != want_out:
        problems.append(f"standard output differs:\n  got    {result.stdout!r}\n"
                        f"  wanted {want_out!r}")
    if result.stderr != want_err:
        problems.append(f"standard error differs:\n  got    {result.stderr!r}\n"
                        f"  wanted {want_err!r}")
    return "\n".join(problems)


def main():
    qxdoc, qxhelp, qxkeys, work_root = sys.argv[1:5]
    names = sys.argv[5:] or sorted(os.listdir(os.path.join(HERE, "cases")))
    failed = 0
    for name in names:
        problem = run_case(name, qxdoc, qxhelp, qxkeys, work_root)
        print(f"{'FAIL' if problem else 'ok  '} {name}")
        if problem:
            print("  " + problem.replace("\n", "\n  "))
            failed += 1
    print(f"{len(names) - failed} of {len(names)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
