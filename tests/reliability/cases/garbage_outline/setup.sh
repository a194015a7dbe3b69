# Garbage and a 10 MB line as an outline: every line is a dot line or names a topic.
printf '%s\n' 'About|a line' 'One|line 1' | make_help_file QX.HLP
python3 -c '
import random, sys
sys.stdout.buffer.write(random.Random(5).randbytes(100000).replace(b"\x1a", b"\x1b"))' >outline
head -c 10000000 /dev/zero | tr '\0' 1 >>outline
