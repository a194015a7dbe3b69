/* The least work any program must do to print a plain document the way qxfmt does with
 * its initial settings: read the lines, write each with CR LF (tabs expanded to 8-column
 * stops), and at every page the blank lines of the margins, the header line, the footer
 * line with the page number and a form feed.
 *
 * It reads standard input (or the file named by its first argument) through one 64 KiB
 * buffer and writes standard output through one buffer. It knows no commands, markup or
 * font escapes: it is the yardstick for plain text lines, lines ending in LF, none
 * longer than 1023 characters. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum {
  block = 1 << 16,
  page_length = 66,
  top_block = 5,    /* two blank lines, the header line " ", two blank lines */
  text_room = 61,   /* a line fits while fewer lines than this are on the page */
  footer_line = 63, /* lines written before the footer line */
  tab_limit = 253
};

static char in[block];
static char out[block * 2];
static size_t out_used;
static int page_lines;
static int page_number = 1;

static void flush_out(void) {
  size_t done = 0;
  while (done < out_used) {
    ssize_t n = write(1, out + done, out_used - done);
    if (n <= 0) _exit(3);
    done += (size_t)n;
  }
  out_used = 0;
}

static void put(const char* data, size_t n) {
  if (out_used + n > sizeof out) flush_out();
  memcpy(out + out_used, data, n);
  out_used += n;
}

static void blank(int count) {
  while (count-- > 0) put("\r\n", 2);
}

static void footer(void) {
  char line[64];
  int n;
  blank(footer_line - page_lines);
  n = snprintf(line, sizeof line, "%31s%d\r\n", "", page_number);
  put(line, (size_t)n);
}

/* One text line (no line feed), tabs expanded while the line stays within 253. */
static void text_line(const char* s, size_t n) {
  const char* tab;
  if (page_lines >= text_room) {
    footer();
    put("\f", 1);
    page_lines = 0;
    ++page_number;
  }
  if (page_lines == 0) {
    put("\r\n\r\n \r\n\r\n\r\n", 11);
    page_lines = top_block;
  }
  if (out_used + n + tab_limit + 2 > sizeof out) flush_out();
  tab = memchr(s, '\t', n);
  if (tab == NULL) {
    memcpy(out + out_used, s, n);
    out_used += n;
  } else {
    size_t length = n, col = 0;
    int expanding = 1;
    while (n > 0) {
      if (*s == '\t' && expanding) {
        size_t fill = 8 - col % 8;
        if (length + fill > tab_limit) {
          expanding = 0; /* this tab and every later one stay */
          out[out_used++] = *s;
          ++col;
        } else {
          memset(out + out_used, ' ', fill);
          out_used += fill;
          col += fill;
          length += fill - 1;
        }
      } else {
        out[out_used++] = *s;
        ++col;
      }
      ++s;
      --n;
    }
  }
  out[out_used++] = '\r';
  out[out_used++] = '\n';
  ++page_lines;
}

int main(int argc, char** argv) {
  int fd = argc > 1 ? open(argv[1], O_RDONLY) : 0;
  size_t kept = 0;
  if (fd < 0) return 1;
  for (;;) {
    ssize_t got = read(fd, in + kept, sizeof in - kept);
    size_t have, start = 0;
    if (got <= 0) break;
    have = kept + (size_t)got;
    for (;;) {
      const char* lf = memchr(in + start, '\n', have - start);
      if (lf == NULL) break;
      text_line(in + start, (size_t)(lf - in) - start);
      start = (size_t)(lf - in) + 1;
    }
    kept = have - start;
    if (kept == sizeof in) { /* no line feed in a whole block: not a plain document */
      text_line(in, kept);
      kept = 0;
    }
    memmove(in, in + start, kept);
  }
  if (kept > 0) text_line(in, kept);
  footer();
  put("\f\r\n", 3);
  flush_out();
  return 0;
}
