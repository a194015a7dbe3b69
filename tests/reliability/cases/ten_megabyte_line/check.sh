full=$(count_lines "$(head -c 1023 doc.txt)"$'\r')
((full == 9775)) || fail "$full full pieces of 1023 characters, expected 9775"
expect_out_has "$(head -c 175 doc.txt)"$'\r'
expect_final_page
