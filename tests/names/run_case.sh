#!/usr/bin/env bash
# Runs one case of names in a scratch folder: run_case.sh CASE QXFMT QXDOC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_name=$1
QXFMT=$2
QXDOC=$3
. "$here/../support/case_helpers.sh"
. "$here/cases.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qx-names.XXXXXX")
immutable=()
cleanup() {
  local f
  for f in "${immutable[@]}"; do chattr -i "$f" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch"
"case_$case_name"
echo "ok: $case_name"
