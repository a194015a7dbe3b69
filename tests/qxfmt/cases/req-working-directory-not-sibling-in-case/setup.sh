# A folder beside the working directory ("work") whose name differs only in case.
mkdir ../Work
printf 'from the folder beside it\n' >../Work/part.txt
