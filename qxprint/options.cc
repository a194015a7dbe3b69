#include "options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qxprint {

namespace {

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
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos ||
      number.find('.') != number.rfind('.')) {
    return std::nullopt;
  }
  const double value = std::strtod(number.c_str(), nullptr) * unit;
  if (!(value >= 0) || value > inches(1000)) return std::nullopt;
  return static_cast<Units>(std::llround(value));
}

std::optional<std::pair<Units, Units>> parse_size(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  std::string width = text.substr(0, x), height = text.substr(x + 1);
  // A unit after the height applies to both: 210x297mm.
  for (const char* unit : {"in", "mm", "cm", "pt"}) {
    if (ends_with(height, unit) && !width.empty() &&
        width.find_first_not_of("0123456789.") == std::string::npos) {
      width += unit;
      break;
    }
  }
  auto w = parse_length(width), h = parse_length(height);
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return std::pair{*w, *h};
}

std::optional<Format> format_of_name(const std::string& name) {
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

bool parse_options(int argc, char** argv, Options* o, std::string* error) {
  bool have_input = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_value = false;
    if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      has_value = true;
    }
    auto take = [&](std::string* out) {
      if (has_value) {
        *out = value;
        return true;
      }
      if (i + 1 >= argc) {
        *error = arg + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    auto bad = [&](const std::string& v, const char* wanted) {
      *error = arg + ": '" + v + "' is not " + wanted;
      return false;
    };
    std::string v;
    if (arg == "--help") {
      o->help = true;
    } else if (arg == "--version") {
      o->version = true;
    } else if (arg == "-o" || arg == "--output") {
      if (!take(&o->output)) return false;
      if (o->output.empty()) return bad(o->output, "a file name");
    } else if (arg == "--format") {
      if (!take(&v)) return false;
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
    } else if (arg == "--paper") {
      if (!take(&o->paper)) return false;
      if (o->paper.empty()) return bad(v, "a paper");
    } else if (arg == "--form-length" || arg == "--left" || arg == "--top") {
      if (!take(&v)) return false;
      auto length = parse_length(v);
      if (!length) return bad(v, "a length (like 11, 11in, 279mm, 792pt)");
      if (arg == "--form-length") {
        if (*length < fraction(1, 6) || *length > inches(22)) {
          return bad(v, "a form length from 1/6 to 22 inches");
        }
        o->form_length = *length;
      } else if (arg == "--left") {
        o->left = *length;
      } else {
        o->top = *length;
      }
    } else if (arg == "--cpi") {
      if (!take(&v)) return false;
      auto n = parse_int(v);
      if (!n || (*n != 10 && *n != 12 && *n != 15 && *n != 17 && *n != 20)) {
        return bad(v, "10, 12, 15, 17 or 20");
      }
      o->cpi = *n;
    } else if (arg == "--lpi") {
      if (!take(&v)) return false;
      auto n = parse_int(v);
      if (!n || *n < 1 || *n > 360 || per_inch % *n != 0) {
        return bad(v, "a number of lines per inch that divides 360 (6, 8, ...)");
      }
      o->lpi = *n;
    } else if (arg == "--pins") {
      if (!take(&v)) return false;
      if (v != "9" && v != "24") return bad(v, "9 or 24");
      o->pins = v == "9" ? 9 : 24;
    } else if (arg == "--auto-lf") {
      o->auto_lf = true;
    } else if (arg == "--font") {
      if (!take(&o->font)) return false;
      if (o->font.empty()) return bad(o->font, "a font family");
    } else if (arg == "--color" || arg == "--colour") {
      if (!has_value) value = "always";
      if (value == "always")
        o->colour = When::always;
      else if (value == "never")
        o->colour = When::never;
      else if (value == "auto")
        o->colour = When::auto_;
      else
        return bad(value, "always, never or auto");
    } else if (arg == "--strict") {
      o->strict = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option '" + arg + "'";
      return false;
    } else if (!have_input) {
      o->input = arg;
      have_input = true;
    } else {
      *error = "more than one input file";
      return false;
    }
    if (has_value &&
        (arg == "--help" || arg == "--version" || arg == "--auto-lf" || arg == "--strict")) {
      *error = arg + " takes no value";
      return false;
    }
  }
  return true;
}

}  // namespace qxprint
