// The auto decision: byte-order marks, UTF-8 with a few stray bytes, and the more
// plausible of Windows-1252 and code page 437.
#include "pc/encoding_guess.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "pc/code_page.h"

namespace {

// Valid multi-byte UTF-8 sequences and stray bytes in a block; a sequence cut short by
// the block's end is neither.
struct Utf8Count {
  int sequences = 0;
  int stray = 0;
};

Utf8Count count_utf8(std::string_view block) {
  Utf8Count count;
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const size_t n = block.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int need = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      ++count.stray;
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(need) && i + k < n; ++k) {
      if (p[i + k] < low || p[i + k] > high) break;
      low = 0x80;
      high = 0xBF;
    }
    if (k == static_cast<size_t>(need) + 1) {
      ++count.sequences;
      i += k;
    } else if (i + k == n) {
      break;  // cut short by the block's end
    } else {
      ++count.stray;
      ++i;
    }
  }
  return count;
}

enum class Kind : uint8_t {
  space,  // a space, a tab, a line's end, the block's edge
  ascii_letter,
  digit,
  punctuation,  // other ASCII
  letter,       // a Latin letter beyond ASCII
  quote,
  low_quote,  // opens a quotation only
  apostrophe,
  dash,
  ellipsis,
  drawing,
  bullet,
  measure,
  greek,   // a Greek letter or a mathematical sign
  escape,  // byte 255 before a selector (0 to 49): a font escape of a code page 437 text
  other,
};

Kind kind_of(char32_t c) {
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0) return Kind::space;
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return Kind::ascii_letter;
  if (c >= '0' && c <= '9') return Kind::digit;
  if (c < 0x80) return Kind::punctuation;
  if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return Kind::letter;
  switch (c) {
    case 0x2019:
      return Kind::apostrophe;
    case 0x201A:
    case 0x201E:
      return Kind::low_quote;
    case 0x2018:
    case 0x201C:
    case 0x201D:
    case 0xAB:
    case 0xBB:
    case 0x2039:
    case 0x203A:
      return Kind::quote;
    case 0x2013:
    case 0x2014:
      return Kind::dash;
    case 0x2026:
      return Kind::ellipsis;
    case 0x2022:
    case 0xB7:
    case 0x2219:
      return Kind::bullet;
    case 0xB0:
    case 0xB1:
    case 0xA3:
    case 0x20AC:
    case 0xA5:
    case 0xA2:
    case 0xA7:
    case 0xB2:
    case 0xB3:
    case 0xB9:
    case 0xBD:
    case 0xBC:
    case 0xBE:
    case 0xB5:
    case 0x2030:
    case 0x20A7:
      return Kind::measure;
    default:
      break;
  }
  if (c >= 0x2500 && c <= 0x25A0) return Kind::drawing;
  if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x2200 && c <= 0x22FF) || c == 0x207F) {
    return Kind::greek;
  }
  return Kind::other;
}

bool is_lower_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) ||
         (c >= 0x100 && c <= 0x17F && (c & 1) != 0);
}

bool is_upper_letter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
         (c >= 0x100 && c <= 0x17F && (c & 1) == 0);
}

bool lone_word(char32_t c) { return c == 0xE0 || c == 0xE1 || c == 0xE9 || c == 0xE8 || c == 0xF3; }

// The plausible non-ASCII characters of the block under one reading.
int plausible_characters(std::string_view block, CodePage& page, bool font_escapes) {
  const size_t n = block.size();
  // The characters with an edge on either side.
  std::u32string chars;
  chars.reserve(n + 2);
  chars.push_back(U' ');
  for (char b : block) chars.push_back(page.unicode(static_cast<uint8_t>(b)));
  chars.push_back(U' ');
  std::basic_string<uint8_t> kinds;
  kinds.reserve(n + 2);
  for (char32_t c : chars) kinds.push_back(static_cast<uint8_t>(kind_of(c)));
  for (size_t i = 0; i + 1 < n; ++i) {
    if (static_cast<uint8_t>(block[i]) == 0xFF && static_cast<uint8_t>(block[i + 1]) < 50) {
      kinds[i + 1] = static_cast<uint8_t>(Kind::escape);
    }
  }
  auto is_letter = [&](size_t i) {
    return Kind(kinds[i]) == Kind::ascii_letter || Kind(kinds[i]) == Kind::letter;
  };
  auto at_edge = [&](size_t i) {
    return Kind(kinds[i]) == Kind::space || Kind(kinds[i]) == Kind::punctuation ||
           Kind(kinds[i]) == Kind::quote;
  };
  auto near_digit = [&](size_t i) {
    for (size_t k = i >= 2 ? i - 2 : 0; k <= i + 2 && k < n + 2; ++k) {
      if (Kind(kinds[k]) == Kind::digit) return true;
    }
    return false;
  };
  int plausible = 0;
  size_t i = 1;
  while (i <= n) {
    if (is_letter(i)) {
      // A word: its letters are plausible when it holds an ASCII letter or a lower-case
      // letter beyond ASCII (a run of capitals alone is more likely drawing).
      size_t end = i;
      bool ascii = false, lower = false;
      int beyond = 0;
      for (; end <= n && is_letter(end); ++end) {
        ascii = ascii || Kind(kinds[end]) == Kind::ascii_letter;
        lower = lower || (Kind(kinds[end]) == Kind::letter && is_lower_letter(chars[end]));
        if (Kind(kinds[end]) == Kind::letter) ++beyond;
      }
      if (ascii || (end - i > 1 && lower)) {
        // A capital after a small letter, or a small letter before a capital, does not
        // belong in a word.
        for (size_t k = i; k < end; ++k) {
          if (Kind(kinds[k]) != Kind::letter) continue;
          const bool upper_after_lower =
              is_upper_letter(chars[k]) && k > i && is_lower_letter(chars[k - 1]);
          const bool lower_before_upper =
              is_lower_letter(chars[k]) && k + 1 < end && is_upper_letter(chars[k + 1]);
          if (!upper_after_lower && !lower_before_upper) ++plausible;
        }
      } else if (end - i == 1 && beyond == 1 && lone_word(chars[i])) {
        ++plausible;
      }
      i = end;
      continue;
    }
    const Kind before = Kind(kinds[i - 1]), after = Kind(kinds[i + 1]);
    bool ok = false;
    switch (Kind(kinds[i])) {
      case Kind::quote:
        ok = at_edge(i - 1) || at_edge(i + 1);
        break;
      case Kind::low_quote:
        ok = at_edge(i - 1) && !at_edge(i + 1);
        break;
      case Kind::apostrophe:
        ok = at_edge(i - 1) || at_edge(i + 1) || (is_letter(i - 1) && is_letter(i + 1));
        break;
      case Kind::dash:
        ok = chars[i - 1] < 0x80 && chars[i + 1] < 0x80;
        break;
      case Kind::ellipsis:
        ok = is_letter(i - 1) || before == Kind::punctuation || after == Kind::space;
        break;
      case Kind::drawing:
        ok = before == Kind::space || after == Kind::space || before == Kind::drawing ||
             after == Kind::drawing;
        break;
      case Kind::bullet:
        ok = after == Kind::space;
        break;
      case Kind::measure:
        ok = near_digit(i);
        break;
      case Kind::greek:
        ok = !is_letter(i - 1) && !is_letter(i + 1);
        break;
      case Kind::escape:
        ok = font_escapes;
        break;
      default:
        break;
    }
    if (ok) ++plausible;
    ++i;
  }
  return plausible;
}

}  // namespace

EncodingGuess guess_encoding(std::string_view block, bool at_start) {
  EncodingGuess guess;
  if (at_start) {
    struct Mark {
      std::string_view bytes;
      const char* encoding;
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with UTF-16 LE's.
    static constexpr Mark marks[] = {
        {std::string_view("\xEF\xBB\xBF", 3), "UTF-8"},
        {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE"},
        {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE"},
        {std::string_view("\xFF\xFE", 2), "UTF-16LE"},
        {std::string_view("\xFE\xFF", 2), "UTF-16BE"},
    };
    for (const Mark& mark : marks) {
      if (block.substr(0, mark.bytes.size()) == mark.bytes) {
        guess.encoding = mark.encoding;
        guess.mark = mark.bytes.size();
        return guess;
      }
    }
  }
  const Utf8Count utf8 = count_utf8(block);
  if (utf8.sequences > 0 && 2 * utf8.stray <= utf8.sequences) {
    guess.encoding = "UTF-8";
    return guess;
  }
  // A byte Windows-1252 leaves undefined rules it out.
  for (char b : block) {
    const auto byte = static_cast<uint8_t>(b);
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
      guess.encoding = "CP437";
      return guess;
    }
  }
  guess.windows_1252 = plausible_characters(block, *CodePage::find(1252), false);
  guess.code_page_437 = plausible_characters(block, *CodePage::find(437), true);
  const int winner = std::max(guess.windows_1252, guess.code_page_437);
  const int loser = std::min(guess.windows_1252, guess.code_page_437);
  guess.encoding = guess.windows_1252 > guess.code_page_437 ? "CP1252" : "CP437";
  guess.close = winner == loser || 2 * loser > winner;
  return guess;
}

std::string close_guess_note(const EncodingGuess& guess, const std::string& name) {
  const bool windows = guess.encoding == "CP1252";
  return name + ": read as " + (windows ? "Windows-1252" : "code page 437") + ", though " +
         (windows ? "code page 437" : "Windows-1252") +
         " is nearly as likely (name the encoding with --encoding)";
}
