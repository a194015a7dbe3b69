# A report's table: its caption line stays a paragraph; the aligned lines are a table in
# HTML (a word processor reading the page makes one) and a code block in Markdown; a
# sentence with two spaces after a comma stays prose.
. "$CASE/../export_case.sh"
export_both doc.txt
if command -v pandoc >/dev/null; then
  pandoc -f html -t json doc.html >doc.json
  python3 - doc.json <<'PY' || fail "pandoc reads no table of three rows and three columns"
import json, sys
def flat(blocks):
    for b in blocks:
        if b["t"] == "Div":
            yield from flat(b["c"][1])
        else:
            yield b
blocks = [b for b in flat(json.load(open(sys.argv[1]))["blocks"]) if b["t"] != "BulletList"]
kinds = [b["t"] for b in blocks]
assert kinds[-4:] == ["Header", "Para", "Table", "Para"], kinds  # after the contents
body = blocks[-2]["c"][4][0][3]  # the rows of the table's body
assert len(body) == 4 and all(len(row[1]) == 3 for row in body), body
PY
fi
