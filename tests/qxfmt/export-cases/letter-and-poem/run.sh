# A letter's address and signature and a verse keep their lines (hard breaks); a
# paragraph wrapped at the width the letter is written to flows (soft breaks).
. "$CASE/../export_case.sh"
export_both doc.txt
if command -v pandoc >/dev/null; then
  pandoc -f commonmark -t json doc.md >doc.json
  python3 - doc.json <<'PY' || fail "pandoc reads the line breaks otherwise"
import json, sys
blocks = json.load(open(sys.argv[1]))["blocks"]
paragraphs = [b["c"] for b in blocks if b["t"] == "Para"]
def breaks(p):
    return [i["t"] for i in p if i["t"] in ("LineBreak", "SoftBreak")]
got = [breaks(p) for p in paragraphs]
want = [["LineBreak"] * 2, [], [], ["SoftBreak"] * 2, ["LineBreak"] * 3, [], ["LineBreak"]]
if got != want:
    print(got, file=sys.stderr)
    sys.exit(1)
PY
fi
