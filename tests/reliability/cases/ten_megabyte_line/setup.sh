# A 10 MB line with no line feed arrives as pieces of 1023 characters; nothing is lost.
head -c 10000000 /dev/zero | tr '\0' x >doc.txt
