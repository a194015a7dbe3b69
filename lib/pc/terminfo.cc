// The terminal's description through ncurses' terminfo library (setupterm, tigetstr,
// tiparm). Padding marks ("$<5>") are taken out: no terminal this draws on needs them.
#include "pc/terminfo.h"

#include <curses.h>
#include <term.h>

namespace {

// A string capability, or empty when the terminal has none.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

std::string without_padding(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  for (; *s != '\0'; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* end = s + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        s = end;
        continue;
      }
    }
    out += *s;
  }
  return out;
}

std::string with_parameter(const std::string& cap, int p) {
  if (cap.empty()) return {};
  return without_padding(tiparm(cap.c_str(), p));
}

// ANSI colour numbers of the PC's colours 0 to 7 (black, blue, green, cyan, red,
// magenta, brown, light grey).
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::optional<TerminalCaps> TerminalCaps::load(const char* type, int fd) {
  int error = 0;
  if (type == nullptr || *type == '\0') return std::nullopt;
  if (setupterm(const_cast<char*>(type), fd, &error) != OK) return std::nullopt;
  TerminalCaps caps;
  if (capability("cup").empty()) return std::nullopt;
  caps.cuf_ = capability("cuf");
  caps.clear_to_eol_ = without_padding(capability("el").c_str());
  caps.beep_ = without_padding(capability("bel").c_str());
  if (caps.beep_.empty()) caps.beep_.assign(1, '\a');

  const std::string sgr0 = without_padding(capability("sgr0").c_str());
  const std::string op = without_padding(capability("op").c_str());
  const std::string setaf = capability("setaf");
  const std::string setab = capability("setab");
  const std::string bold = without_padding(capability("bold").c_str());
  const std::string blink = without_padding(capability("blink").c_str());
  std::string standout = without_padding(capability("rev").c_str());
  if (standout.empty()) standout = without_padding(capability("smso").c_str());
  const int colours = tigetnum("colors");
  const bool coloured = colours >= 8 && !setaf.empty() && !setab.empty();

  caps.normal_ = sgr0 + op;
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x0F;
    const int bg = (a >> 4) & 0x07;
    // Attribute 7, light grey on black, is the terminal's own normal text.
    const bool normal_text = (a & 0x7F) == 0x07;
    std::string seq = sgr0;
    if (normal_text) {
      seq += op;
    } else if (coloured) {
      if ((fg & 8) && colours >= 16) {
        seq += with_parameter(setaf, ansi_colour[fg & 7] + 8);
      } else {
        if (fg & 8) seq += bold;
        seq += with_parameter(setaf, ansi_colour[fg & 7]);
      }
      seq += with_parameter(setab, ansi_colour[bg]);
    } else {
      // No colours: text on a coloured background (the messages) stands out, bright
      // text is bold.
      if (bg != 0) seq += standout;
      if (fg & 8) seq += bold;
    }
    if (a & 0x80) seq += blink;
    caps.attrs_[static_cast<size_t>(a)] = seq;
  }
  return caps;
}

std::string TerminalCaps::right(int n) const { return with_parameter(cuf_, n); }
