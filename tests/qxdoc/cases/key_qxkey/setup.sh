mkdir -p other
mkdir -p dir
"$QXHELP" compile "$CASE/../../topics.src" -o QX.HLP
"$QXKEYS" compile qxkey.txt -o other/mine.key
"$QXKEYS" compile qxdir.txt -o dir/qx.key
