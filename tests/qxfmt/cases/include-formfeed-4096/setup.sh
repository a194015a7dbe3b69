# full.bin: exactly 4096 bytes, the last a form feed. short.txt: a short file whose
# line feed and final form feed show what the copy does with them.
{ for ((i = 0; i < 4095; i++)); do printf A; done; printf '\f'; } > full.bin
printf 'short\n\f' > short.txt
