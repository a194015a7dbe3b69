# A file outside the document's folder, and symbolic links: two leading out of it, one
# leading nowhere, one to a file inside.
printf 'SECRET\n' >../secret.txt
ln -s ../secret.txt link.txt
ln -s .. up
ln -s ../made-by-link.toc dangling.toc
ln -s part.txt alias.txt
