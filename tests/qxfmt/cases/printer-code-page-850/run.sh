# A document from a code page 850 machine, and the same letters written in UTF-8, for a
# printer set to code page 850: every letter reaches the printer as its code page 850
# byte, and qxprint --code-page 850 shows it as written. Under code page 437 the letters
# it lacks are reported as written otherwise.
letters_850=$'\xb7\xd2\xd7\x9d\xc6\xe4'             # À Ê Î Ø ã õ in code page 850
letters_utf8=$'\xc3\x80\xc3\x8a\xc3\x8e\xc3\x98\xc3\xa3\xc3\xb5'
printf '.ps 10\n.fm 1 0 0 1\n.ti\nLettres: %s\n' "$letters_850" >cp850.txt
printf '.ps 10\n.fm 1 0 0 1\n.ti\nLettres: %s\n' "$letters_utf8" >utf8.txt

for c in "-k cp850|cp850.txt" "-k utf-8|utf8.txt" "|utf8.txt"; do
  IFS='|' read -r option document <<<"$c"
  read -r -a args <<<"$option"
  run qxfmt "${args[@]}" --code-page 850 "$document"
  expect_status 0
  expect_no_err
  expect_out_has "Lettres: $letters_850"$'\r\n'
  cp out printed.prn
  "$(dirname "$QXFMT")/qxprint" --code-page 850 --format text printed.prn >seen.txt ||
    fail "qxprint --code-page 850 failed on $document"
  grep -qF "Lettres: ÀÊÎØãõ" seen.txt || fail "$document: qxprint shows $(grep Lettres seen.txt)"
done

# The code page 850 document printed for code page 437, which lacks these letters: each
# is written as '?', reported, and counted by --strict.
run qxfmt -k cp850 --strict cp850.txt
expect_status 4
expect_out_has $'Lettres: ??????\r\n'
[[ $(grep -c "not in code page 437: cp850.txt:4:.* written as '?'" err) == 6 ]] ||
  fail "reports: $(cat err)"

# An unknown printer code page is a wrong command line.
run qxfmt --code-page 9999 utf8.txt
expect_status 1
[[ $(head -1 err) == "qxfmt: invalid code page '9999'" ]] || fail "$(cat err)"
