. "$CASE/../export_case.sh"
bash setup.sh
export_both doc.txt
