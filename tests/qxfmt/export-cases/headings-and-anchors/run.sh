# Heading ids: repeated numbers take _2, _3, never another heading's id; ".dump" entries
# are in the contents list, linked to where they stand; the contents file is the
# printer run's.
. "$CASE/../export_case.sh"
export_both doc.txt
grep -q '<li class="toc-entry"><a href="#entry-2">Tables &lt;and&gt; figures</a></li>' doc.html ||
  fail "the second .dump entry is not in the contents list"
grep -q '<div id="entry-2" class="contents-entry"></div>' doc.html ||
  fail "the second .dump entry's place is not in the body"
