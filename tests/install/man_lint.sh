#!/usr/bin/env bash
# A manual page as groff and mandoc read it: no warning from either (groff -ww -z, every
# warning; mandoc -T lint, warnings and errors), and no macro lost inside a line.
#   man_lint.sh PAGE.1
set -uo pipefail
page=$1
for tool in groff mandoc; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (bash scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
said=$(groff -man -ww -z "$page" 2>&1; mandoc -T lint -W warning "$page" 2>&1)
# A macro glued to the end of a sentence ("(status 1)..TP") is text to both of them: the
# option it starts vanishes into the paragraph before.
glued=$(grep -nE '[^.]\.\.(TP|PP|SH|SS|IP|RS|RE|B|I|BR|BI|RB|IR)( |$)' "$page")
[[ -z $glued ]] || said+=$'\n'"a macro glued to the text before it: $glued"
if [[ -n $said ]]; then
  echo "$page:" >&2
  printf '%s\n' "$said" >&2
  exit 1
fi
