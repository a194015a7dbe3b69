mkdir -p dir
"$QXHELP" compile "$CASE/../../topics.src" -o QX.HLP
"$QXKEYS" compile qxdir.txt -o dir/qx.key
