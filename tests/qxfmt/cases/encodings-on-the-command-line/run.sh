# --encoding of qxfmt and qxdoc: which runs convert, which keep the bytes, the reports
# and the exit statuses.
utf8=$'Caf\xc3\xa9 \xe2\x86\x92\n'
printf '%s' "$utf8" >utf8.txt
printf 'Caf\x82 \xc4\xc4\n' >cp437.txt
printf 'Caf\xe9 \xab\n' >latin1.txt
printf 'plain\n' >ascii.txt

# encoding, document (- is utf8.txt on a pipe), status, the first text line (as printf
# writes it), the report ("" for none)
cases=(
  "auto|utf8.txt|0|Caf\\x82 ->|qxfmt: not in code page 437: utf8.txt:1:6: '→' (U+2192) written as '->'"
  "cp437|utf8.txt|0|Caf\\xc3\\xa9 \\xe2\\x86\\x92|"
  "auto|cp437.txt|0|Caf\\x82 \\xc4\\xc4|"
  "utf-8|cp437.txt|0|Caf\\x82 \\xc4\\xc4|qxfmt: not valid utf-8: cp437.txt:1:4: byte 0x82 kept as code page 437 'é'"
  "latin1|latin1.txt|0|Caf\\x82 \\xae|"
  "auto|-|0|Caf\\x82 ->|qxfmt: not in code page 437: standard input:1:6: '→' (U+2192) written as '->'"
  "auto --strict|utf8.txt|0|Caf\\x82 ->|qxfmt: not in code page 437: utf8.txt:1:6: '→' (U+2192) written as '->'"
  "auto --strict=all|utf8.txt|4|Caf\\x82 ->|qxfmt: not in code page 437: utf8.txt:1:6: '→' (U+2192) written as '->'"
  "utf-8 --strict|cp437.txt|4|Caf\\x82 \\xc4\\xc4|qxfmt: not valid utf-8: cp437.txt:1:4: byte 0x82 kept as code page 437 'é'"
  "auto|latin1.txt|0|Caf\\x82 \\xae|"
  "auto --strict|ascii.txt|0|plain|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r encoding document want_status want_line want_report <<<"$c"
  read -r -a args <<<"--encoding=$encoding"
  if [[ $document == - ]]; then
    cat utf8.txt | {
      status=0
      setsid -w env -u QXFNT "$QXFMT" "${args[@]}" - >out 2>err || status=$?
      echo "$status" >status.txt
    }
    status=$(cat status.txt)
  else
    run qxfmt "${args[@]}" "$document"
  fi
  ((status == want_status)) || fail "$c: status $status"
  expect_out_has "$(printf "$want_line\r\n")"
  if [[ -n $want_report ]]; then
    [[ $(head -1 err) == "$want_report" ]] || fail "$c: report $(head -1 err)"
  else
    expect_no_err
  fi
done

# An unknown encoding is a wrong command line: nothing is read or written.
for program in qxfmt qxdoc; do
  run "$program" -k xyz utf8.txt
  expect_status 1
  [[ ! -s out ]] || fail "$program wrote output for a wrong command line"
  [[ $(cat err) == "$program: invalid encoding 'xyz'"$'\n'"Try '$program --help' for more information." ]] ||
    fail "$program: $(cat err)"
done

# qxdoc: a topic title in code page 437 (Ü is 0x9A, α 0xE0) is written as those bytes
# into a pipe, and as UTF-8 or Latin-1 when asked.
printf '@topic 0 \xc3\x9cbersicht \xce\xb1Y\nText.\n' >topics.src
"$QXHELP" compile topics.src -o QX.HLP
printf '0\n' >outline
for c in "|\x9abersicht \xe0Y" "cp437|\x9abersicht \xe0Y" "utf-8|\xc3\x9cbersicht \xce\xb1Y" \
  "latin1|\xdcbersicht aY"; do
  IFS='|' read -r encoding title <<<"$c"
  run qxdoc ${encoding:+--encoding=$encoding} outline
  expect_status 0
  [[ $(head -1 out) == "$(printf "0: $title\r")" ]] || fail "qxdoc $encoding: $(head -1 out | od -c)"
done

# An outline written in UTF-8 is read as code page 437, like the topics it is printed
# with: its dot lines come out as code page 437 bytes into a pipe and as UTF-8 when
# asked, never as UTF-8 bytes taken for code page 437; one written in code page 437
# keeps its bytes.
for c in "\xc3\x9cber \xce\xb1|\x9aber \xe0|\xc3\x9cber \xce\xb1" "\x9aber \xe0|\x9aber \xe0|\xc3\x9cber \xce\xb1"; do
  IFS='|' read -r written piped converted <<<"$c"
  printf ".$written\n" >outline
  run qxdoc outline
  [[ $(head -1 out) == "$(printf "$piped\r")" ]] || fail "outline $written: $(head -1 out | od -c)"
  run qxdoc --encoding=utf-8 outline
  [[ $(head -1 out) == "$(printf "$converted\r")" ]] || fail "outline $written, utf-8: $(head -1 out | od -c)"
done
