#!/usr/bin/env bash
# Runs one reliability case in a scratch folder: run_case.sh CASE QXFMT QXDOC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_name=$1
QXFMT=$2
QXDOC=$3
. "$here/lib.sh"
. "$here/documents.sh"
. "$here/data_files.sh"
. "$here/system.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qx-rel.XXXXXX")
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"
"case_$case_name"
echo "ok: $case_name"
