# Key binding files of every awkward length: a short file replaces only the bytes it
# holds, and bytes past 778 are ignored. Command 5 is bound to Home by default; zeros
# over the first 266 bytes unbind it.
make_topics QX.HLP
printf '5\n' >outline
for size in 0 1 777 778 10000; do
  head -c "$size" /dev/zero >qx.key
  run qxdoc outline
  expect_status 0
  expect_no_err
  want="5: Five ()"
  if ((size < 266)); then want="5: Five (Home)"; fi
  [[ $(head -1 out) == "$want"$'\r' ]] || fail "key file of $size bytes: $(head -1 out)"
done
