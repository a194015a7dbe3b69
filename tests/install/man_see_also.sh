#!/usr/bin/env bash
# The manual pages point at each other both ways: when one page's SEE ALSO names another
# program of ours, that program's page names it back, so a reader finds the companion
# program from either side (qxfmt writes what qxprint shows, qxhelp writes what qxdoc
# reads, ...).
#   man_see_also.sh MAN_DIR
set -uo pipefail
dir=$1
failures=0

# The names a page's SEE ALSO section gives as ".BR name (1)".
see_also() {
  awk '/^\.SH "?SEE ALSO"?$/ { on = 1; next } on && /^\.SH/ { exit }
       on && /^\.BR / { print $2 }' "$1"
}

pages=("$dir"/*.1)
for page in "${pages[@]}"; do
  name=$(basename "$page" .1)
  names=$(see_also "$page")
  [[ -n $names ]] || { echo "FAIL: $name.1 has no SEE ALSO"; failures=$((failures + 1)); }
  for other in $names; do
    [[ -f $dir/$other.1 ]] || continue
    [[ $other != "$name" ]] || { echo "FAIL: $name.1 names itself"; failures=$((failures + 1)); }
    if ! see_also "$dir/$other.1" | grep -qx "$name"; then
      echo "FAIL: $name.1 names $other(1), but $other.1 does not name $name(1)"
      failures=$((failures + 1))
    fi
  done
done
[[ $failures -eq 0 ]] || exit 1
echo "${#pages[@]} pages name each other both ways"
