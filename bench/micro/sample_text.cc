/*
 * Builds repeatable sample text: a Mersenne Twister seeded with 1 picks each line's kind, word
 * count and words, so calls with the same count give the same lines, and sample_document joins
 * those lines with LF or CR LF.
 */
#include "sample_text.h"

#include <random>

namespace {

const char* const words[] = {
    "the",      "of",     "and",       "to",        "in",      "is",     "that",   "for",
    "printer",  "page",   "margin",    "heading",   "footer",  "header", "line",   "text",
    "document", "report", "format",    "section",   "table",   "index",  "number", "chapter",
    "value",    "system", "program",   "output",    "input",   "file",   "stream", "character",
    "font",     "bold",   "underline", "paragraph", "summary", "result", "figure", "method"};

}  // namespace

std::vector<std::string> sample_lines(size_t count) {
  std::mt19937 random(1);
  std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
  std::uniform_int_distribution<int> length(3, 13);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    // kind 0 to 9 (one line in ten) leaves the line empty; 10 to 15 put a tab before the
    // next-to-last word, which always exists since a line has at least 3 words; 10 to 19 also
    // start the line with a tab.
    const int kind = percent(random);
    if (kind >= 10) {
      for (int n = length(random); n > 0; --n) {
        if (!line.empty()) line += kind < 16 && n == 2 ? '\t' : ' ';
        line += words[word(random)];
      }
      // The leading tab is inserted after the words are built, so it never affects the separator
      // chosen at n == 2.
      if (kind < 20) line.insert(0, 1, '\t');
    }
    lines.push_back(line);
  }
  return lines;
}

// The lines come from sample_lines, so a document holds exactly the lines that call gives for the
// same count.
std::string sample_document(size_t count, bool crlf) {
  std::string document;
  for (const std::string& line : sample_lines(count)) {
    document += line;
    document += crlf ? "\r\n" : "\n";
  }
  return document;
}
