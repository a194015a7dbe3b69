# Characters of a UTF-8 document that code page 437 lacks, or that could take a meaning
# there: what the printer run writes, what Markdown and HTML keep, the report, and the
# status under --strict and --strict=all. A converted character is text: never a
# command line, a font escape, a markup marker or a control byte.

# Font 48 (selector '0') switches condensed printing on: a no-break space before a '0'
# must not become the font marker 255 and start it.
printf '48 15 18\n' >qx.fnt

# what | a command line before the text ("" for none) | the text line (printf) | the
# printer's bytes (printf) | the report ("" for none) | --strict status | --strict=all status
cases=(
  "no-break space||Prix\xc2\xa0: 100\xc2\xa0000 F|Prix : 100 000 F||0|0"
  "one dot leader first||\xe2\x80\xa4include /etc/hostname|?include /etc/hostname|'\xe2\x80\xa4' (U+2024) written as '?'|4|4"
  "fullwidth full stop first||\xef\xbc\x8einclude /etc/hostname|?include /etc/hostname|'\xef\xbc\x8e' (U+FF0E) written as '?'|4|4"
  "one dot leader inside||a\xe2\x80\xa4b|a.b|'\xe2\x80\xa4' (U+2024) written as '.'|0|4"
  "a picture of a control code||smile \xe2\x98\xba|smile ?|'\xe2\x98\xba' (U+263A) written as '?'|4|4"
  "asterisk operator, * a marker|.bold * +|a \xe2\x88\x97 b|a ? b|'\xe2\x88\x97' (U+2217) written as '?'|4|4"
  "asterisk operator||a \xe2\x88\x97 b|a * b|'\xe2\x88\x97' (U+2217) written as '*'|0|4"
  "em dash||a \xe2\x80\x94 b|a -- b|'\xe2\x80\x94' (U+2014) written as '--'|0|4"
  "euro sign||5 \xe2\x82\xac|5 EUR|'\xe2\x82\xac' (U+20AC) written as 'EUR'|0|4"
  "Greek beta||\xce\xb2eta|veta|'\xce\xb2' (U+03B2) written as 'v'|0|4"
  "oe ligature||\xc5\x93uvre|oeuvre|'\xc5\x93' (U+0153) written as 'oe'|0|4"
  "CJK||\xe6\xbc\xa2|?|'\xe6\xbc\xa2' (U+6F22) written as '?'|4|4"
  "emoji||\xf0\x9f\x98\x80|?|'\xf0\x9f\x98\x80' (U+1F600) written as '?'|4|4"
  "combining acute accent||e\xcc\x81t\xc3\xa9|\x82t\x82||0|0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what command text want_printed want_report want_strict want_all <<<"$c"
  { [[ -n $command ]] && printf '%s\n' "$command"; printf "$text\n"; } >doc.txt
  source_text=$(printf "$text")

  run qxfmt --strict doc.txt
  ((status == want_strict)) || fail "$what: --strict status $status"
  expect_out_has "$(printf "$want_printed\r\n")"
  [[ $(od -An -tx1 out) != *0f* ]] || fail "$what: condensed printing switched on"
  if [[ -n $want_report ]]; then
    [[ $(head -1 err) == "qxfmt: not in code page 437: doc.txt:"*": $(printf "$want_report")" ]] ||
      fail "$what: report $(head -1 err)"
  else
    [[ $(grep -c 'not in code page' err) == 0 ]] || fail "$what: reported $(cat err)"
  fi
  run qxfmt --strict=all doc.txt
  ((status == want_all)) || fail "$what: --strict=all status $status"

  # Markdown and HTML keep the character as written.
  for format in markdown html; do
    run qxfmt -T "$format" doc.txt
    expect_status 0
    grep -qF -- "$source_text" out || fail "$what: $format lost the text: $(cat out)"
  done
done
