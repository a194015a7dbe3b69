// The text back ends: what a page looks like as plain text, ANSI and HTML.
#include "output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "grid.h"
#include "printer_model.h"
#include "underscores.h"

namespace qxprint {
namespace {

// Chooses the back end that render builds; ansi and ansi_colour differ only in the flag passed to
// make_ansi_writer, which decides whether ribbon colour is written.
enum class Kind { text, ansi, ansi_colour, html };

// Runs the bytes through Reader, then PrinterModel, then the chosen PageWriter, all writing into a
// memory stream, and returns what the writer produced. The inner block destroys the writer and
// sink before the stream is closed, so everything they write lands in the buffer.
std::string render(const std::string& input, Kind kind) {
  CodePage cp;
  std::string error;
  // A failed EXPECT does not stop the test, so a code page that will not open is reported with its
  // error and rendering still goes on.
  EXPECT_TRUE(cp.open(CodePage::printer_default, &error)) << error;
  char* data = nullptr;
  size_t size = 0;
  // open_memstream fills data and size only when the stream is flushed or closed, which is why
  // they are read after fclose below.
  std::FILE* file = open_memstream(&data, &size);
  std::string result;
  {
    ByteSink sink(file);
    std::unique_ptr<PageWriter> writer;
    switch (kind) {
      case Kind::text:
        writer = make_text_writer(sink, cp);
        break;
      case Kind::ansi:
        writer = make_ansi_writer(sink, cp, false);
        break;
      case Kind::ansi_colour:
        writer = make_ansi_writer(sink, cp, true);
        break;
      case Kind::html:
        // The title holds angle brackets so the Html test can check that the title is escaped.
        writer = make_html_writer(sink, cp, "t<1>");
        break;
    }
    // Default settings; every page the model finishes goes to the writer.
    PrinterModel model(PrinterSettings{}, *writer);
    Reader reader;
    // The order matters: feed the bytes, let the reader report any command cut off at the end,
    // flush the model's last page, then let the writer close its output.
    reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, model);
    reader.finish(model);
    model.finish();
    // finish reports whether the writer completed its output; a false result fails the test.
    EXPECT_TRUE(writer->finish());
  }
  // Only after fclose are data and size final; the buffer belongs to the caller and is released
  // with free.
  std::fclose(file);
  result.assign(data, size);
  std::free(data);
  return result;
}

// One back-end check: the stream, the back end and the exact output expected; name labels a
// failure.
struct Case {
  const char* name;
  std::string input;
  Kind kind;
  std::string output;
};

// The text back end ends every page, including the last, with a form feed, while ANSI marks a page
// break with a rule line and writes nothing after the last page.
TEST(PrintedText, BackEnds) {
  const std::vector<Case> cases = {
      {"rows, blank rows, a form feed per page", "a\r\n\r\n  b\r\n\fc\f", Kind::text,
       "a\n\n  b\n\fc\n\f"},
      {"code page 437", "\x82\xc9\xcd\xbb\xe1", Kind::text, "é╔═╗ß\n\f"},
      {"overprinting shows once", "A\bA _\bB", Kind::text, "A B\n\f"},
      {"condensed characters all kept",
       "\x0f"
       "abcdefghij\x12"
       "X",
       Kind::text, "abcdefghijX\n\f"},
      {"1/8 inch lines keep their own rows",
       "\x1b"
       "0a\nb\nc\nd\ne\nf\ng\nh\ni",
       Kind::text, "a\nb\nc\nd\ne\nf\ng\nh\ni\n\f"},
      {"1/8 inch lines: blank rows counted at 6 lines per inch",
       "\x1b"
       "0a\n\n\nb\n\n\n\nc",
       Kind::text, "a\n\nb\n\n\nc\n\f"},
      {"ansi: styles, reset at the line end",
       "\x1b"
       "Eb\x1b"
       "F \x1b-1u u\x1b-0\r\n\x1b"
       "4i",
       Kind::ansi, "\x1b[0;1mb\x1b[0m \x1b[0;4mu u\x1b[0m\n\x1b[0;3mi\x1b[0m\n"},
      {"ansi: a rule between pages", "a\fb", Kind::ansi,
       "a\n" +
           [] {
             // The rule is 80 columns wide: 8 U+2500 characters, then " page 2 " (8 characters),
             // then 64 more from column 16 to 80, so 8 + 8 + 64 = 80.
             std::string r;
             for (int i = 0; i < 8; ++i) r += "\u2500";
             r += " page 2 ";
             for (int i = 16; i < 80; ++i) r += "\u2500";
             return r;
           }() +
           "\nb\n"},
      {"ansi: ribbon colour only with colour", "\x1br\x05r", Kind::ansi, "r\n"},
      {"ansi: ribbon colour", "\x1br\x05r", Kind::ansi_colour, "\x1b[0;31mr\x1b[0m\n"},
  };
  // Each case is rendered from a fresh reader, model and writer, so no state carries over from one
  // case to the next.
  for (const Case& c : cases) EXPECT_EQ(render(c.input, c.kind), c.output) << c.name;
}

// Text is escaped, ESC E/F gives bold, ESC S0 and S1 give superscript and subscript until ESC T,
// and each page is its own pre element numbered page-1, page-2 and so on.
TEST(PrintedText, Html) {
  const std::string html = render(
      "<&>\x1b"
      "Eb\x1b"
      "F\x1bS0s\x1bT\x1bS1u\x1bT\fx",
      Kind::html);
  // The title comes from the argument given to make_html_writer in render, escaped.
  EXPECT_NE(html.find("<title>t&lt;1&gt;</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<pre class=\"page\" id=\"page-1\">&lt;&amp;&gt;<b>b</b><sup>s</sup>"
                      "<sub>u</sub>\n</pre>\n<pre class=\"page\" id=\"page-2\">x\n</pre>\n"
                      "</body>\n</html>\n"),
            std::string::npos)
      << html;
}

// The first line of the text output.
std::string first_line(const std::string& input) {
  // With no newline, find returns npos and substr keeps the whole text.
  const std::string text = render(input, Kind::text);
  return text.substr(0, text.find('\n'));
}

using namespace std::string_literals;
// Cases add it to std::string literals with the s suffix when a NUL follows, because a plain
// literal would end at the NUL; for example ESC + "W\x00 normal"s keeps all of its bytes.
const std::string ESC = "\x1b";

// Every character struck reaches the text, spaces included, at every pitch; a run of
// one pitch stays together and later columns keep their place by padding after it.
TEST(PrintedText, EveryPitchKeepsItsSpaces) {
  // ESC $ takes a place in 1/60 inch as low byte then high byte. For example 0x3c is 60, one inch,
  // which is column 10 at 10 cpi, so "abc" is followed by 7 spaces; 0xb4 is 180, three inches,
  // column 30.
  const struct {
    const char* name;
    std::string input;
    std::string line;
  } cases[] = {
      {"10 cpi", "Hello world in pica.", "Hello world in pica."},
      {"12 cpi", ESC + "MHello world in elite.", "Hello world in elite."},
      {"15 cpi", ESC + "gHello world at 15 cpi.", "Hello world at 15 cpi."},
      {"17.14 cpi, then 10 cpi after a space", "\x0fthis is condensed\x12 and this is not",
       "this is condensed and this is not"},
      {"20 cpi", ESC + "M\x0fHello world at 20 cpi.", "Hello world at 20 cpi."},
      {"double width: one word a word", ESC + "W\x01Wide text", "Wide text"},
      {"double width for one line", "\x0eWide text", "Wide text"},
      {"double width, then 10 cpi at its own column",
       ESC + "W\x01Wide text" + ESC + "W\x00 normal"s, "Wide text          normal"},
      {"12 cpi, then 10 cpi: padding after the run", ESC + "Mtwelve cpi text" + ESC + "P next",
       "twelve cpi text next"},
      {"17.14 cpi, then ESC $ to three inches",
       "\x0f" + std::string(20, 'a') + ESC + "$" + std::string("\xb4\x00", 2) + "b",
       std::string(20, 'a') + std::string(10, ' ') + "b"},
      {"ESC $ to one inch", "abc" + ESC + "$" + std::string("\x3c\x00", 2) + "def",
       "abc       def"},
      {"ESC $ back: in order of place, as the PDF reads",
       "abcdef" + ESC + "$" + std::string("\x06\x00", 2) + "XY", "abXcYdef"},
      {"ESC \\ a small move right is a space",
       "ab" + ESC + "\\" + std::string("\x06\x00", 2) + "cd", "ab cd"},
      {"ESC \\ a move of one cell", "ab" + ESC + "\\" + std::string("\x0c\x00", 2) + "cd", "ab cd"},
      {"a tab at 12 cpi", ESC + "Mab\tcd", "ab      cd"},
      {"leading spaces at 12 cpi", ESC + "M   abc", "   abc"},
      {"leading spaces at 17.14 cpi", "\x0f          abc", "          abc"},
      {"ESC SP extra space", ESC + " \x06" + "ab cd", "ab cd"},
      {"ESC c advance", ESC + "c" + std::string("\x1e\x00", 2) + "ab cd", "ab cd"},
      {"proportional (set at its fixed pitch)", ESC + "p\x01Hello world", "Hello world"},
      {"two characters on one place: a cell each", "a\bb c", "ab c"},
      {"mixed pitches on one line",
       "Name:" + ESC + "$" + std::string("\x3c\x00", 2) + "\x0fsmall print\x12" + ESC + "$" +
           std::string("\xb4\x00", 2) + ESC + "W\x01" + "end",
       "Name:     small print         end"},
      {"underline mode at 12 cpi", ESC + "M" + ESC + "-\x01one two" + ESC + "-\x00 three"s,
       "one two three"},
  };
  // Only the first line of each text output is compared, so the trailing form feed does not
  // matter.
  for (const auto& c : cases) EXPECT_EQ(first_line(c.input), c.line) << c.name;
}

// A `_` struck on a blank place in a run of underlined cells is an underlined space; an
// underscore of its own stays an underscore.
TEST(PrintedText, UnderlinedSpaces) {
  // Each case gives the first line of the plain text and the first line of the ANSI output, since
  // ANSI shows underlining and plain text cannot.
  const struct {
    const char* name;
    std::string input;
    std::string text;
    std::string ansi;  // the first line
  } cases[] = {
      {"a CR reprint of underscores", "ab c\r____", "ab c", "\x1b[0;4mab c\x1b[0m"},
      {"char BS _ pairs", "F\b_o\b_ \b_b\b_", "Fo b", "\x1b[0;4mFo b\x1b[0m"},
      {"two spaces, at 12 cpi", ESC + "Ma  b\r____", "a  b", "\x1b[0;4ma  b\x1b[0m"},
      {"beside the underline mode", ESC + "-\x01" + "ab" + ESC + "-\x00__cd"s, "ab  cd",
       "\x1b[0;4mab  \x1b[0mcd\x1b[0m"},
      {"a form's blank stays", "Name: ______", "Name: ______", "Name: ______"},
      {"underscores not touching underlined text", "ab __ cd\r__", "ab __ cd",
       "\x1b[0;4mab\x1b[0m __ cd\x1b[0m"},
      {"an underscore in the text, underlined by overstrike", "snake_case\r__________",
       "snake_case", "\x1b[0;4msnake\x1b[0;1;4m_\x1b[0;4mcase\x1b[0m"},
      {"an underscore in the text, in the underline mode", ESC + "-\x01snake_case", "snake_case",
       "\x1b[0;4msnake_case\x1b[0m"},
      {"underlined spaces at the line end", "ab  \r____", "ab  ", "\x1b[0;4mab  \x1b[0m"},
      // Blanks after the last glyph are counted at its pitch, not in tenths of an inch.
      {"underlined spaces at the line end, at 12 cpi", ESC + "Mab      \r________", "ab      ",
       "\x1b[0;4mab      \x1b[0m"},
      {"the underline mode on past the last glyph, at 12 cpi",
       ESC + "M" + ESC + "-\x01" + "ab      " + ESC + "-\x00"s, "ab      ",
       "\x1b[0;4mab      \x1b[0m"},
      {"the underline mode on past the last glyph, at 15 cpi",
       ESC + "g" + ESC + "-\x01" + "ab         " + ESC + "-\x00"s, "ab         ",
       "\x1b[0;4mab         \x1b[0m"},
  };
  // Every case is rendered twice, as text and as ANSI, and each result is cut at its first
  // newline.
  for (const auto& c : cases) {
    EXPECT_EQ(first_line(c.input), c.text) << c.name;
    const std::string ansi = render(c.input, Kind::ansi);
    EXPECT_EQ(ansi.substr(0, ansi.find('\n')), c.ansi) << c.name;
  }
  // In HTML an underlined run, spaces included, is wrapped in one u element.
  const std::string html = render("ab c\r____", Kind::html);
  EXPECT_NE(html.find("<u>ab c</u>"), std::string::npos) << html;
}

// What every back end is given: the underscores under "ab c" make one rule over the
// four cells, and a space glyph where the `_` stood alone.
TEST(PrintedText, UnderscorePassJoinsTheRule) {
  // One cell at 10 cpi: a tenth of an inch.
  constexpr Units cell = fraction(1, 10);
  Page page;
  // Appends a glyph at column col, one cell wide, advancing one cell.
  auto glyph = [&](int col, uint8_t code, bool underline) {
    Glyph g;
    g.x = col * cell, g.width = g.advance = cell, g.code = code, g.underline = underline;
    page.glyphs.push_back(g);
  };
  // Underlined "ab", a plain `_` in column 2, underlined "c"; the second `_` at column 6 is far
  // from any underlined cell.
  glyph(0, 'a', true), glyph(1, 'b', true), glyph(2, '_', false), glyph(3, 'c', true);
  glyph(6, '_', false);
  // Two rules, under columns 0 to 2 and 3 to 4, with the gap at the `_` between them.
  page.rules = {Rule{0, 2 * cell, 0, 0}, Rule{3 * cell, 4 * cell, 0, 0}};
  Page settled;
  // Here the call turns the `_` between the rules into an underlined space and joins the two rules
  // into one over columns 0 to 4.
  ASSERT_TRUE(settle_underscores(page, &settled));
  ASSERT_EQ(settled.rules.size(), 1u);
  EXPECT_EQ(settled.rules[0].x0, 0);
  EXPECT_EQ(settled.rules[0].x1, 4 * cell);
  EXPECT_EQ(settled.glyphs[2].code, ' ');
  EXPECT_TRUE(settled.glyphs[2].underline);
  // glyphs[4] is the lone `_` at column 6.
  EXPECT_EQ(settled.glyphs[4].code, '_');  // far from the underline: an underscore
  // With the lone `_` removed and the one in column 2 replaced by x, no underscore is left, and
  // the call returns false.
  page.glyphs.pop_back();
  page.glyphs[2].code = 'x';
  EXPECT_FALSE(settle_underscores(page, &settled));
}

// The pages as the model places them, before any back end.
struct Collector : PageSink {
  // Pages in the order the model emits them.
  std::vector<Page> pages;
  void page(const Page& p) override { pages.push_back(p); }
};

// The words of each printed line as the PDF draws them: glyphs in order of place, a
// word ending at any blank (a gap, an underlined space).
std::vector<std::vector<std::string>> placed_words(const std::string& input) {
  // Builds the same pipeline as render, but with a Collector in place of a writer, so the words
  // come straight from the placed glyphs.
  CodePage cp;
  std::string error;
  EXPECT_TRUE(cp.open(CodePage::printer_default, &error)) << error;
  Collector pages;
  PrinterModel model(PrinterSettings{}, pages);
  Reader reader;
  reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, model);
  reader.finish(model);
  model.finish();
  std::vector<std::vector<std::string>> lines;
  for (const Page& placed : pages.pages) {
    Page scratch;
    // page may refer to scratch, so it is used only inside this loop body, where scratch is still
    // alive.
    const Page& page = with_underlined_spaces(placed, &scratch);
    std::vector<Glyph> glyphs = page.glyphs;
    // Sorts into reading order, by row and then by x. The sort is stable, so glyphs struck at the
    // same place stay in the order the model emitted them, as "ab" is in "a\bb c".
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    const Glyph* previous = nullptr;
    std::string word;
    std::vector<std::string> line;
    auto end_word = [&] {
      if (!word.empty()) line.push_back(word);
      word.clear();
    };
    for (const Glyph& g : glyphs) {
      // A change of row ends the word and the line.
      if (previous != nullptr && previous->y != g.y) {
        end_word();
        lines.push_back(line);
        line.clear();
      } else if (previous != nullptr && g.x > previous->x + previous->advance) {
        end_word();
      }
      previous = &g;
      // A space glyph, including an underlined space made above, ends the word.
      if (g.code == ' ') {
        end_word();
      } else {
        // Converted to UTF-8 so the words compare equal to those split from the text output.
        word += cp.utf8(g.code);
      }
    }
    end_word();
    // The last row of a page is kept only if it holds a word.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Splits text into rows at newlines and each row into words at whitespace. A form feed is
// whitespace to >>, so a row holding only "\f" gives no words and, like a blank row, is dropped.
std::vector<std::vector<std::string>> words_of(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream words(row);
    std::vector<std::string> line;
    for (std::string w; words >> w;) line.push_back(w);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The text of the ANSI or HTML output: its markup taken away.
std::string strip(const std::string& marked, Kind kind) {
  std::string text;
  if (kind == Kind::html) {
    // Skips the document head; if there is no pre element, find gives npos and the loop does not
    // run.
    const size_t body = marked.find("<pre");
    for (size_t i = body; i < marked.size();) {
      if (marked[i] == '<') {
        const size_t close = marked.find('>', i);
        // Each page end becomes a form feed, matching the one the text back end writes after every
        // page.
        if (marked.compare(i, 5, "</pre") == 0) text += '\f';
        i = close + 1;
      } else if (marked[i] == '&') {
        const size_t semi = marked.find(';', i);
        const std::string entity = marked.substr(i, semi - i + 1);
        // Maps the three entities the Html test shows the writer producing for &, < and >.
        text += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : ">";
        i = semi + 1;
      } else {
        text += marked[i++];
      }
    }
    // Drops what follows the last page's form feed, that is, the closing body and html tags.
    return text.substr(0, text.rfind('\f') + 1);
  }
  for (size_t i = 0; i < marked.size();) {
    if (marked[i] == '\x1b') {
      // Skips a whole escape sequence up to the m that ends it, such as ESC [0;4m.
      i = marked.find('m', i) + 1;
    } else {
      text += marked[i++];
    }
  }
  // The streams compared in the caller have one page; text ends it with "\n\f" and ANSI with "\n",
  // which is why the caller appends a form feed.
  return text;
}

// Streams at every pitch and of every kind, written and generated: the text, ANSI and
// HTML outputs carry the words the PDF draws, line by line, and the ANSI and HTML
// outputs read as the text does.
TEST(PrintedText, EveryBackEndCarriesThePlacedGlyphs) {
  // Each sets a pitch or spacing: pica, elite, 15 cpi, condensed, condensed elite, double width,
  // one-line double width, proportional, ESC SP extra space and ESC c advance. The generator below
  // uses only the first six.
  const std::string pitches[] = {"",
                                 ESC + "M",
                                 ESC + "g",
                                 "\x0f",
                                 ESC + "M\x0f",
                                 ESC + "W\x01",
                                 "\x0e",
                                 ESC + "p\x01",
                                 ESC + " \x03",
                                 ESC + "c" + std::string("\x28\x00", 2)};
  const std::string bodies[] = {
      "Words with  two spaces, and one.",
      "Underlined by overstrike\r________________________ done",
      "B\b_y\b_ \b_p\b_a\b_i\b_r\b_s and more",
      ESC + "-\x01underline mode" + ESC + "-\x00 and after"s,
      "At" + ESC + "$" + std::string("\x3c\x00", 2) + "one inch" + ESC + "$" +
          std::string("\xb4\x00", 2) + "three",
      "pica \x0f"
      "condensed words here\x12 " +
          ESC + "W\x01wide" + ESC + "W\x00 "s + ESC + "Melite" + ESC + "P end",
      "Name: ______  ab_cd\r  __",
      "tab\tstop\tand" + ESC + "\\" + std::string("\x05\x00", 2) + "move",
  };
  // Every pitch with every body: 10 × 8 = 80 written streams, each ending in CR LF.
  std::vector<std::string> streams;
  for (const std::string& pitch : pitches) {
    for (const std::string& body : bodies) streams.push_back(pitch + body + "\r\n");
  }
  // Generated lines: words at random pitches, blanks, moves and underlines.
  std::mt19937 rng(7);
  // A value from 0 to n - 1.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // 60 generated streams, each of 4 lines with 6 words.
  for (int s = 0; s < 60; ++s) {
    std::string stream;
    for (int line = 0; line < 4; ++line) {
      for (int w = 0; w < 6; ++w) {
        // Choices 0 to 5 add a pitch, 6 returns to 10 cpi (DC2, ESC W 0, ESC P), 7 adds an ESC $
        // to a place from 0 to 199 with a high byte of 0, and 8 and 9 add nothing.
        const int choice = pick(10);
        if (choice < 6) stream += pitches[static_cast<size_t>(choice)];
        if (choice == 6) stream += "\x12" + ESC + "W\x00"s + ESC + "P";
        if (choice == 7) stream += ESC + "$" + std::string(1, static_cast<char>(pick(200))) + '\0';
        std::string word;
        for (int i = 1 + pick(7); i > 0; --i) word += static_cast<char>('a' + pick(26));
        // One word in four is followed by a CR and as many underscores as it has letters.
        if (pick(4) == 0) {
          stream += word + '\r' + std::string(word.size(), '_');
        } else {
          stream += word;
        }
        stream += std::string(static_cast<size_t>(1 + pick(2)), ' ');
      }
      // Each line ends with CR LF and a return to 10 cpi, so no pitch carries into the next line.
      stream += "\r\n\x12" + ESC + "W\x00"s + ESC + "P";
    }
    streams.push_back(stream);
  }
  for (const std::string& stream : streams) {
    // The text must hold the placed words line by line, and the ANSI and HTML outputs with their
    // markup taken away must equal the text.
    const std::string text = render(stream, Kind::text);
    EXPECT_EQ(words_of(text), placed_words(stream)) << text;
    EXPECT_EQ(strip(render(stream, Kind::ansi), Kind::ansi) + '\f', text);
    EXPECT_EQ(strip(render(stream, Kind::html), Kind::html), text);
  }
}

}  // namespace
}  // namespace qxprint
