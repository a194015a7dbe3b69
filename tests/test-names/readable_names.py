#!/usr/bin/env python3
"""Fails when a test name in the ctest log, or a parameter gtest lists for a test,
is a raw byte dump ("GetParam() = 56-byte object <81-4C ...>"): a parameterised
GoogleTest whose cases have no name generator, or whose parameter type has no PrintTo.

    readable_names.py BUILD_DIR

Looks at every test `ctest --show-only=json-v1` knows in BUILD_DIR, and at the output of
`--gtest_list_tests` of every GoogleTest program among their commands.
"""
import json
import re
import subprocess
import sys

DUMP = "-byte object"
# What gtest_discover_tests keeps of a "# GetParam() = ..." comment in a name.
COMMENT = re.compile(r"#\s*GetParam\(\)")


def main():
    build = sys.argv[1]
    shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                           capture_output=True, text=True).stdout
    tests = json.loads(shown)["tests"]
    failures = []
    programs = set()
    for test in tests:
        name = test["name"]
        if DUMP in name or COMMENT.search(name):
            failures.append(f"test name: {name[:160]}")
        command = test.get("command") or []
        if any(arg.startswith("--gtest_filter=") for arg in command[1:]):
            programs.add(command[0])
    if not programs:
        failures.append("no GoogleTest program among the tests")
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
    print(f"{len(tests)} test names, {len(programs)} GoogleTest programs looked at")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
