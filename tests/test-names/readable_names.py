#!/usr/bin/env python3
"""Fails when a test name in the ctest log, or a parameter gtest lists for a test,
is a raw byte dump ("GetParam() = 56-byte object <81-4C ...>"): a parameterised
GoogleTest whose cases have no name generator, or whose parameter type has no PrintTo.

    readable_names.py BUILD_DIR

Reads the tests gtest_discover_tests registered (the *_tests.cmake files it writes in
BUILD_DIR: their names as ctest shows them, and the programs), and the output of
`--gtest_list_tests` of every one of those programs. (It does not ask ctest itself:
a ctest run inside a ctest run would overwrite the outer run's Testing/ log.)
"""
import pathlib
import re
import subprocess
import sys

DUMP = "-byte object"
# What gtest_discover_tests keeps of a "# GetParam() = ..." comment in a name.
COMMENT = re.compile(r"#\s*GetParam\(\)")
ADD_TEST = re.compile(r"^add_test\(\s*\[(=+)\[(.*?)\]\1\]\s+(\S+)", re.M)


def main():
    build = pathlib.Path(sys.argv[1])
    failures = []
    names = 0
    programs = set()
    for registered in sorted(build.rglob("*_tests.cmake")):
        for match in ADD_TEST.finditer(registered.read_text(errors="replace")):
            name, program = match.group(2), match.group(3)
            names += 1
            programs.add(program)
            if DUMP in name or COMMENT.search(name):
                failures.append(f"test name: {name[:160]}")
    if not programs:
        failures.append(f"no GoogleTest program registered in {build}")
    for program in sorted(programs):
        listed = subprocess.run([program, "--gtest_list_tests"], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, errors="replace",
                                timeout=60)
        if listed.returncode != 0:
            failures.append(f"{program} --gtest_list_tests: status {listed.returncode}")
        for line in listed.stdout.splitlines():
            if DUMP in line:
                failures.append(f"{program}: {line.strip()[:160]}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{names} test names, {len(programs)} GoogleTest programs looked at")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
