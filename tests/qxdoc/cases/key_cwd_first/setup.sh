mkdir -p other
"$QXHELP" compile "$CASE/../../topics.src" -o QX.HLP
"$QXKEYS" compile cwd.txt -o qx.key
"$QXKEYS" compile qxkey.txt -o other/mine.key
