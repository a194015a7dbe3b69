/*
 * Turns the command-line arguments into an Options record and checks each value as it is read.
 * parse_options hands a callback to the cli reader. The callback checks each option's value with
 * parse_int, parse_length or a fixed list of words, and reports a bad value under the option's
 * name from option_name. parse_length and parse_size turn written lengths into Units, rounded to
 * the nearest unit. format_of_name maps a file extension to a Format.
 */
#include "options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace qxprint {

namespace {

// Accepts only one to six decimal digits, so no sign, space or fraction, and the value stays
// within 0 to 999999, which atoi cannot overflow.
std::optional<int> parse_int(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::atoi(text.c_str());
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::optional<Units> parse_length(const std::string& text) {
  std::string number = text;
  double unit = per_inch;
  // Every suffix is two characters, which the substr below relies on; a text with no suffix keeps
  // the whole text as the number and inches as the unit.
  for (auto [suffix, per] : {std::pair<const char*, double>{"in", per_inch},
                             {"mm", per_inch / 25.4},
                             {"cm", per_inch / 2.54},
                             {"pt", per_point}}) {
    if (ends_with(text, suffix)) {
      number = text.substr(0, text.size() - 2);
      unit = per;
      break;
    }
  }
  // The number must be digits with at most one dot: "1.5in" passes, "1.2.3" fails because its
  // first and last dots differ, and "-1" or "1e3" fail on the sign or the letter.
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos ||
      number.find('.') != number.rfind('.')) {
    return std::nullopt;
  }
  // For "279mm" the value is 279 times per_inch / 25.4, about 10.98 inches in units, before
  // rounding.
  const double value = std::strtod(number.c_str(), nullptr) * unit;
  // Zero passes here; callers that need a positive length check that themselves, as parse_size
  // does.
  if (!(value >= 0) || value > inches(1000)) return std::nullopt;
  return static_cast<Units>(std::llround(value));
}

std::optional<std::pair<Units, Units>> parse_size(const std::string& text) {
  // Only the first 'x' splits, so "8.5x11" gives "8.5" and "11"; text with no 'x' is not a size.
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  std::string width = text.substr(0, x), height = text.substr(x + 1);
  // A unit after the height applies to both: 210x297mm.
  for (const char* unit : {"in", "mm", "cm", "pt"}) {
    // The unit is copied only onto a bare number, so "210x297mm" becomes "210mm" by "297mm", while
    // "8.5inx11in" keeps the units it has.
    if (ends_with(height, unit) && !width.empty() &&
        width.find_first_not_of("0123456789.") == std::string::npos) {
      width += unit;
      break;
    }
  }
  auto w = parse_length(width), h = parse_length(height);
  // Refuses zero sides, which parse_length accepts, and either side that does not parse.
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return std::pair{*w, *h};
}

std::optional<Format> format_of_name(const std::string& name) {
  // The last dot must be in the last path component: in "out.d/report" a '/' follows it, so there
  // is no extension. Case is ignored, so "REPORT.PDF" is pdf.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "pdf") return Format::pdf;
  if (ext == "txt" || ext == "text") return Format::text;
  if (ext == "html" || ext == "htm") return Format::html;
  if (ext == "ans" || ext == "ansi") return Format::ansi;
  return std::nullopt;
}

namespace {

// The codes of the long options that have no short form; -o is 'o'. --output and
// --colour have codes of their own so that a message names the option as it was given.
enum : int {
  output_code = 256,
  format_code,
  paper_code,
  form_length_code,
  left_code,
  top_code,
  cpi_code,
  lpi_code,
  pins_code,
  auto_lf_code,
  font_code,
  code_page_code,
  color_code,
  colour_code,
  strict_code,
  help_code,
  version_code,
};

const option long_options[] = {{"output", required_argument, nullptr, output_code},
                               {"format", required_argument, nullptr, format_code},
                               {"paper", required_argument, nullptr, paper_code},
                               {"form-length", required_argument, nullptr, form_length_code},
                               {"left", required_argument, nullptr, left_code},
                               {"top", required_argument, nullptr, top_code},
                               {"cpi", required_argument, nullptr, cpi_code},
                               {"lpi", required_argument, nullptr, lpi_code},
                               {"pins", required_argument, nullptr, pins_code},
                               {"auto-lf", no_argument, nullptr, auto_lf_code},
                               {"font", required_argument, nullptr, font_code},
                               {"code-page", required_argument, nullptr, code_page_code},
                               {"color", optional_argument, nullptr, color_code},
                               {"colour", optional_argument, nullptr, colour_code},
                               {"strict", no_argument, nullptr, strict_code},
                               {"help", no_argument, nullptr, help_code},
                               {"version", no_argument, nullptr, version_code},
                               {nullptr, 0, nullptr, 0}};

// The option as the command line spells it: "-o", "--cpi".
std::string option_name(int code) {
  // Walks the table up to its entry with a null name; a code that no long option has, such as 'o',
  // is spelled as a short option.
  for (const option* o = long_options; o->name != nullptr; ++o) {
    if (o->val == code) return std::string("--") + o->name;
  }
  return std::string("-") + static_cast<char>(code);
}

}  // namespace

bool parse_options(int argc, char** argv, Options* o) {
  // Called for each option; it returns false once bad() has written the message, and a later value
  // for the same option overwrites an earlier one.
  auto on_option = [o](int code, const char* argument) {
    // A missing argument, from a flag or from the bare --color, reads as an empty string.
    const std::string v = argument != nullptr ? argument : "";
    auto bad = [code](const std::string& value, const char* wanted) {
      cli::usage_error(program_name, option_name(code) + ": '" + value + "' is not " + wanted);
      return false;
    };
    switch (code) {
      case help_code:
        o->help = true;
        break;
      case version_code:
        o->version = true;
        break;
      case 'o':
      case output_code:
        if (v.empty()) return bad(v, "a file name");
        o->output = v;
        break;
      case format_code:
        // Format names must match exactly and in lower case, unlike the extensions that
        // format_of_name reads.
        if (v == "pdf")
          o->format = Format::pdf;
        else if (v == "ansi")
          o->format = Format::ansi;
        else if (v == "text")
          o->format = Format::text;
        else if (v == "html")
          o->format = Format::html;
        else
          return bad(v, "pdf, ansi, text or html");
        break;
      case paper_code:
        if (v.empty()) return bad(v, "a paper");
        o->paper = v;
        break;
      case form_length_code:
      case left_code:
      case top_code: {
        auto length = parse_length(v);
        if (!length) return bad(v, "a length (like 11, 11in, 279mm, 792pt)");
        if (code == form_length_code) {
          // Only --form-length has bounds; --left and --top take any length parse_length accepts,
          // zero included.
          if (*length < fraction(1, 6) || *length > inches(22)) {
            return bad(v, "a form length from 1/6 to 22 inches");
          }
          o->form_length = *length;
        } else if (code == left_code) {
          o->left = *length;
        } else {
          o->top = *length;
        }
        break;
      }
      case cpi_code: {
        auto n = parse_int(v);
        if (!n || (*n != 10 && *n != 12 && *n != 15 && *n != 17 && *n != 20)) {
          return bad(v, "10, 12, 15, 17 or 20");
        }
        o->cpi = *n;
        break;
      }
      case lpi_code: {
        auto n = parse_int(v);
        // The count must divide 360: 8 leaves 360 % 8 = 0 and passes, 7 leaves 3 and fails, and 0
        // is refused before the modulo could divide by zero.
        if (!n || *n < 1 || *n > 360 || 360 % *n != 0) {
          return bad(v, "a number of lines per inch that divides 360 (6, 8, ...)");
        }
        o->lpi = *n;
        break;
      }
      case pins_code:
        if (v != "9" && v != "24") return bad(v, "9 or 24");
        o->pins = v == "9" ? 9 : 24;
        break;
      case auto_lf_code:
        o->auto_lf = true;
        break;
      case font_code:
        if (v.empty()) return bad(v, "a font family");
        o->font = v;
        break;
      case code_page_code: {
        // Refused here, as a wrong command line, when the C library cannot convert it.
        auto n = parse_int(v);
        // The page is opened only to test the number and is dropped at the end of this case.
        CodePage page;
        std::string why;
        if (!n || !page.open(*n, &why)) {
          return bad(v,
                     "a printer code page the C library converts (437, 850, 852, 860, "
                     "863, 865, ...)");
        }
        o->code_page = *n;
        break;
      }
      case color_code:
      case colour_code:
        // Only --color=WHEN takes a value; the bare option means always.
        if (argument == nullptr || v == "always")
          o->colour = When::always;
        else if (v == "never")
          o->colour = When::never;
        else if (v == "auto")
          o->colour = When::auto_;
        else
          return bad(v, "always, never or auto");
        break;
      case strict_code:
        o->strict = true;
        break;
      default:
        break;
    }
    return true;
  };
  std::vector<std::string> operands;
  // "o:" is the short option string that gives -o a value; the non-option arguments are collected
  // in operands.
  if (!cli::read_command_line(program_name, argc, argv, "o:", long_options, on_option, &operands)) {
    return false;
  }
  // --help and --version answer whatever the operands are.
  if (o->help || o->version) return true;
  if (!cli::at_most_one_operand(program_name, operands)) return false;
  // With no operand, input keeps its default "-".
  if (!operands.empty()) o->input = operands.front();
  return true;
}

}  // namespace qxprint
