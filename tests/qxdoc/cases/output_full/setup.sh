"$QXHELP" compile "$CASE/../../topics.src" -o QX.HLP
