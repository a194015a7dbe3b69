#!/usr/bin/env bash
# Formats a manual page as man shows it and fails on any warning of the formatter
# (unknown macro, bad escape, a line that cannot be adjusted, ...).
#   man_warnings.sh PAGE.1
set -uo pipefail
page=$1
if ! command -v man >/dev/null; then
  echo "man is not installed (bash scripts/setup.sh installs man-db)" >&2
  exit 1
fi
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
status=$?
if [[ $status -ne 0 || -n $warnings ]]; then
  echo "$page: man exited with $status and said:" >&2
  printf '%s\n' "$warnings" >&2
  exit 1
fi
