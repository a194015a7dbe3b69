# --lang names the language of an HTML page (screen readers, hyphenation, spelling);
# a tag HTML would not take is a wrong command line, and without it nothing is said.
printf 'Bonjour \xc3\xa0 tous.\n' >doc.txt
for c in "fr|<html lang=\"fr\">" "pt-BR|<html lang=\"pt-BR\">" "|<html>"; do
  IFS='|' read -r tag want <<<"$c"
  run qxfmt -T html ${tag:+--lang "$tag"} doc.txt
  expect_status 0
  [[ $(sed -n 2p out) == "$want" ]] || fail "--lang $tag: $(sed -n 2p out)"
done
for tag in 'fr"><script>' 'fr_FR' '-fr' 'fr-' 'toolongtag'; do
  run qxfmt -T html --lang "$tag" doc.txt
  expect_status 1
  [[ $(head -1 err) == "qxfmt: invalid language tag '$tag'" ]] || fail "$tag: $(cat err)"
  [[ ! -s out ]] || fail "$tag: a page was written"
done
