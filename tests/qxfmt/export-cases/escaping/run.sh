. "$CASE/../export_case.sh"
export_both doc.txt
