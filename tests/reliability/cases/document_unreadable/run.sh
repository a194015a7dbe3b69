# The name of a file the program may not read (a name through a plain file as root).
if root_user; then
  expect_no_document "$(unreadable_name)" "Not a directory"
else
  expect_no_document "$(unreadable_name)" "Permission denied"
fi
