# The name of a file the program may not read (a name through a plain file as root).
expect_no_document "$(unreadable_name)"
