#!/usr/bin/env python3
"""The exact-text work of scripts/mutants.sh: reading the list, copying the tree, planting.

  mutants.py list LIST                 one line per mutant: number, tab, file, tab, tests,
                                       tab, the label shown in the table
  mutants.py sync SOURCE SCRATCH       copies the files git knows of (tracked, and new ones
                                       not ignored) whose bytes differ; unchanged files keep
                                       their times, so the scratch build stays incremental
  mutants.py plant LIST N SCRATCH      plants mutant N; exit 0 planted, 3 stale (the text to
                                       replace is not in the file exactly once)
  mutants.py restore LIST N SCRATCH    puts the file of mutant N back from SOURCE's copy

The list has one mutant a line: FILE | text to replace | replacement | ctest -R regex or
'all' | what the fault is. A literal '|' in the text to replace or its replacement is
written '\\|'; the regex may hold plain '|' (the last field is the words, and has none). Lines that are
empty or start with '#' are skipped.
"""
import os
import re
import subprocess
import sys

SPLIT = re.compile(r"(?<!\\)\|")


def read_list(path):
    mutants = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = [part.strip() for part in SPLIT.split(line)]
            if len(parts) < 5:
                sys.exit(f"{path}:{number}: wants FILE | old | new | tests | what")
            # The tests are a regex whose alternatives may use '|' unescaped.
            fields = [p.replace("\\|", "|") for p in parts[:3]]
            fields += ["|".join(parts[3:-1]), parts[-1]]
            if not all(fields[:2]) or not fields[3]:
                sys.exit(f"{path}:{number}: wants FILE | old | new | tests | what")
            mutants.append(fields)
    return mutants


def tree_files(source):
    out = subprocess.run(
        ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True).stdout
    return [name for name in out.decode().split("\0") if name]


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def write_bytes(path, data, mode=None):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


def sync(source, scratch):
    copied = 0
    for name in tree_files(source):
        src = os.path.join(source, name)
        if not os.path.isfile(src) or os.path.islink(src):
            continue
        data = read_bytes(src)
        dst = os.path.join(scratch, name)
        if read_bytes(dst) != data:
            write_bytes(dst, data, os.stat(src).st_mode & 0o777)
            copied += 1
    print(f"{copied} files copied to {scratch}")


def plant(mutant, scratch):
    file, old, new = mutant[0], mutant[1], mutant[2]
    path = os.path.join(scratch, file)
    data = read_bytes(path)
    if data is None:
        return 3
    text = data.decode("utf-8", errors="surrogateescape")
    if text.count(old) != 1:
        return 3
    write_bytes(path, text.replace(old, new).encode("utf-8", errors="surrogateescape"))
    return 0


def main(argv):
    command = argv[1]
    if command == "sync":
        sync(argv[2], argv[3])
        return 0
    mutants = read_list(argv[2])
    if command == "list":
        for i, m in enumerate(mutants, 1):
            print(f"{i}\t{m[0]}\t{m[3]}\t{os.path.basename(m[0])}: {m[4]}")
        return 0
    mutant = mutants[int(argv[3]) - 1]
    if command == "plant":
        return plant(mutant, argv[4])
    if command == "restore":
        source, scratch = argv[4], argv[5]
        write_bytes(os.path.join(scratch, mutant[0]), read_bytes(os.path.join(source, mutant[0])))
        return 0
    sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
