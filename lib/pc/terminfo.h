// What the terminal's own description (terminfo, for the type in TERM) says about
// drawing on it: colours and the few other strings the status line uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TerminalCaps {
 public:
  // The description of terminal type `type` for the terminal open on `fd`; nothing when
  // the type is unknown or cannot address the cursor (a terminal that limited can be
  // trusted with no more than lines of text).
  static std::optional<TerminalCaps> load(const char* type, int fd);

  // Moves the cursor `n` columns right on its line; empty when the terminal has no way.
  std::string right(int n) const;
  // Takes the terminal to PC text attribute `attr`, whatever it showed before.
  const std::string& attr(uint8_t attr) const { return attrs_[attr]; }
  // The terminal's default rendition and colours.
  const std::string& normal() const { return normal_; }
  // Clears from the cursor to the end of its line.
  const std::string& clear_to_eol() const { return clear_to_eol_; }
  const std::string& beep() const { return beep_; }

 private:
  std::string cuf_;
  std::string normal_;
  std::string clear_to_eol_;
  std::string beep_;
  std::array<std::string, 256> attrs_;
};
