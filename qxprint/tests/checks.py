"""What the qxprint tests written in Python share: a fresh work folder, checks whose
failures are counted and said, commands run for their standard output, and the end."""

import os
import shutil
import subprocess
import sys

failures = []


def need(*tools):
    """Skips the test (exit status 77) when a tool it needs is not installed."""
    for tool in tools:
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            sys.exit(77)


def fresh_folder(work, copy_of=None):
    """Makes `work` empty (or a copy of the folder `copy_of`) and goes there."""
    shutil.rmtree(work, ignore_errors=True)
    if copy_of is None:
        os.makedirs(work)
    else:
        shutil.copytree(copy_of, work)
    os.chdir(work)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(*cmd, env=None, stdin=None):
    return subprocess.run(cmd, check=True, capture_output=True, env=env, input=stdin).stdout


def finish(passed):
    """Ends the test: the count of failures and status 1, or `passed` and status 0."""
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print(passed)
