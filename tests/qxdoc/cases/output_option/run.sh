# -o FILE: the same bytes as standard output, in a file that takes its name only when
# the outline was processed; without a help file the file of that name stays as it was.
"$QXHELP" compile "$CASE/../../topics.src" -o QX.HLP
run qxdoc --batch outline
cp out by-stdout
run qxdoc --batch outline -o written.txt
expect_status 0
expect_no_err
cmp -s written.txt by-stdout || fail "-o writes other bytes than standard output"

mkdir nohelp
cp outline nohelp/
printf 'old\n' >nohelp/kept.txt
cd nohelp
run qxdoc --batch outline -o kept.txt
expect_status 1
[[ $(cat kept.txt) == old ]] || fail "a run without a help file replaced the file"
[[ $(ls -A) == $'err\nkept.txt\nout\noutline' ]] || fail "files left behind: $(ls -A)"
