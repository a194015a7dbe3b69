mkdir -p tools
"$QXHELP" compile "$CASE/../../topics.src" -o tools/QX.HLP
