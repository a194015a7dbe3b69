// The printer font file and font escapes in text lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DosTextInput;
struct TaggedLine;

struct FontEntry {
  int16_t on_next = 0;  // 1: the next escape inserts the on codes, 0: the off codes
  uint32_t on_count = 0;
  uint32_t on_start = 0;  // in code_pool
  uint32_t off_count = 0;
  uint32_t off_start = 0;
};

constexpr int font_count = 50;  // selectors 0 to 49
extern std::array<FontEntry, font_count> font_table;
extern std::vector<uint8_t> code_pool;  // the codes of all entries, in file order
extern char font_marker;                // starts a font escape; 0 turns escapes off

void reset_fonts();
// Goes up with every change of the font table (reset_fonts, load_font_line), for what
// is worked out from the table to know when to work it out again.
extern unsigned font_table_changes;
inline unsigned font_table_revision() { return font_table_changes; }

// One line of the font file (line feed removed, tabs expanded): selector, on codes,
// off codes. A selector outside 0 to 49 leaves the table as it was.
void load_font_line(std::string_view line);
// Reads a whole font file.
void load_font_file(DosTextInput& stream);

// Replaces every escape (marker, selector) by the selected entry's on or off codes.
// Returns the new length. With `tags`, the tags of the line's bytes follow them: each
// character kept is told the fonts switched on where it stands, the codes put in are
// no text.
size_t replace_font_escapes(std::string& line, TaggedLine* tags = nullptr);
// Goes up whenever an escape flips an entry's on_next.
extern unsigned font_switches;
// Whether entry `selector` holds codes from the font file.
bool font_defined(int selector);

void enable_command(std::string_view arg);  // "enable"
