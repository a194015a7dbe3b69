#!/usr/bin/env bash
# man finds the manual pages of the programs in a build folder once that folder is on the
# PATH (it looks in BUILD/man beside it), as the README promises after the demo and the
# tests. With a TARGET, also checks that building that target alone (what
# scripts/demo.sh builds) makes every program and lays out every page: the commands
# ninja would run for it from nothing write each one.
#   man_on_path.sh BUILD_DIR SOURCE_DIR [TARGET]
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
target=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [[ -n $target ]]; then
  if commands=$(ninja -C "$build" -t commands "$target" 2>&1); then
    for page in "$source"/man/*.1; do
      name=$(basename "$page" .1)
      grep -q -- "-o $name\( \|$\)" <<<"$commands" ||
        fail "building $target does not make the program $name"
      grep -qF -- "> $build/man/man1/$name.1.gz" <<<"$commands" ||
        fail "building $target does not lay out $name.1 in build/man"
    done
  else
    fail "ninja knows no target $target: $commands"
  fi
fi

for page in "$source"/man/*.1; do
  name=$(basename "$page" .1)
  # A MANPATH of the user's own would replace the folders man derives from the PATH.
  found=$(env -u MANPATH PATH="$build:$PATH" man -w "$name" 2>&1)
  [[ $found == "$build/man/man1/$name.1.gz" ]] ||
    fail "man -w $name with build/ on the PATH: $found"
done
[[ $failures -eq 0 ]] || exit 1
echo "man finds every page from build/ on the PATH"
