// The text back ends: what a page looks like as plain text, ANSI and HTML.
#include "output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "printer_model.h"

namespace qxprint {
namespace {

enum class Kind { text, ansi, ansi_colour, html };

std::string render(const std::string& input, Kind kind) {
  CodePage437 cp;
  std::string error;
  EXPECT_TRUE(cp.open(&error)) << error;
  char* data = nullptr;
  size_t size = 0;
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
        writer = make_html_writer(sink, cp, "t<1>");
        break;
    }
    PrinterModel model(PrinterSettings{}, *writer);
    Reader reader;
    reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, model);
    reader.finish(model);
    model.finish();
    EXPECT_TRUE(writer->finish());
  }
  std::fclose(file);
  result.assign(data, size);
  std::free(data);
  return result;
}

struct Case {
  const char* name;
  std::string input;
  Kind kind;
  std::string output;
};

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
       "0a\nb\nc",
       Kind::text, "a\nb\nc\n\f"},
      {"ansi: styles, reset at the line end",
       "\x1b"
       "Eb\x1b"
       "F \x1b-1u u\x1b-0\r\n\x1b"
       "4i",
       Kind::ansi, "\x1b[0;1mb\x1b[0m \x1b[0;4mu u\x1b[0m\n\x1b[0;3mi\x1b[0m\n"},
      {"ansi: a rule between pages", "a\fb", Kind::ansi,
       "a\n" +
           [] {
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
  for (const Case& c : cases) EXPECT_EQ(render(c.input, c.kind), c.output) << c.name;
}

TEST(PrintedText, Html) {
  const std::string html = render(
      "<&>\x1b"
      "Eb\x1b"
      "F\x1bS0s\x1bT\x1bS1u\x1bT\fx",
      Kind::html);
  EXPECT_NE(html.find("<title>t&lt;1&gt;</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<pre class=\"page\" id=\"page-1\">&lt;&amp;&gt;<b>b</b><sup>s</sup>"
                      "<sub>u</sub>\n</pre>\n<pre class=\"page\" id=\"page-2\">x\n</pre>\n"
                      "</body>\n</html>\n"),
            std::string::npos)
      << html;
}

}  // namespace
}  // namespace qxprint
