/*
 * Tests of key and command spellings in both text forms, the list and command-table writers, the
 * 778-byte file form, and the list reader's syntax, errors and handling of characters code page
 * 437 lacks. Round trips go from format to parse to key_file_bytes and compare bytes, so two
 * Bindings count as equal when their file bytes are. Each test builds its own Bindings, from
 * defaults() where it needs the default maps. The random file uses a fixed seed, so its bytes are
 * the same on each run.
 */
#include "key_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace qxkeys {
namespace {

// A fresh copy on each call, so a test can change its own bindings without touching another's.
Bindings defaults() { return Bindings{default_scan_map, default_char_map}; }

// Each case is checked both ways in the default UTF-8 form: the spelling of the code, then
// parse_key of that spelling back to the same key.
TEST(KeySpelling, ReadableNamesAndBack) {
  struct Case {
    bool extended;
    int code;
    std::string spelling;
  };
  const Case cases[] = {
      {true, 0x0F, "Shift+Tab"},  {true, 0x10, "Alt+Q"},    {true, 0x3B, "F1"},
      {true, 0x54, "Shift+F1"},   {true, 0x5E, "^F1"},      {true, 0x68, "Alt+F1"},
      {true, 0x83, "Alt+="},      {true, 0x84, "^PgUp"},    {true, 0x45, "scan 0x45"},
      {true, 0x00, "scan 0x00"},  {false, 0, "char 0x00"},  {false, 1, "^A"},
      {false, 8, "Backspace"},    {false, 28, "char 0x1C"}, {false, 32, "Space"},
      {false, '#', "char 0x23"},  {false, '=', "="},        {false, 'a', "a"},
      {false, 127, "^Backspace"}, {false, 200, "\u255A"},   {false, 0x82, "\u00E9"},
      {false, 255, "char 0xFF"},
  };
  // For example 0x10 has a table name that starts with the Alt byte, so it is spelled "Alt+Q", and
  // "Alt+Q" matches scan 0x10 in parse_key's spelling loop.
  for (const Case& c : cases) {
    EXPECT_EQ(c.extended ? scan_key_spelling(c.code) : char_key_spelling(c.code), c.spelling);
    Key key;
    ASSERT_TRUE(parse_key(c.spelling, &key)) << c.spelling;
    EXPECT_EQ(key.extended, c.extended) << c.spelling;
    EXPECT_EQ(key.code, c.code) << c.spelling;
  }
  // The table's own names are accepted too (as bytes in code page 437, as characters in
  // UTF-8), and numbers in decimal.
  const struct {
    std::string text;
    TextForm form;
    bool extended;
    int code;
  } others[] = {{"\xB3\x11\xC4", TextForm::cp437, true, 0x0F},
                {"\u2502\x11\u2500", TextForm::utf8, true, 0x0F},
                {std::string("\xE0") + "Q", TextForm::cp437, true, 0x10},
                {"\x1C", TextForm::utf8, false, 28},
                {"scan 69", TextForm::utf8, true, 0x45},
                {"char 255", TextForm::cp437, false, 255}};
  // These reach parse_table_name: scan 0x0F's raw name and char 28's lone byte 0x1C are never
  // spellings, because those keys are spelled "Shift+Tab" and "char 0x1C".
  for (const auto& c : others) {
    Key key;
    ASSERT_TRUE(parse_key(c.text, &key, c.form)) << c.text;
    EXPECT_EQ(key.extended, c.extended);
    EXPECT_EQ(key.code, c.code);
  }
  // "char 0x" fails because parse_number takes a 0x prefix only when something follows it; "0x" is
  // read in decimal, from_chars stops after the '0', and the unread 'x' rejects it. "scan 133" is
  // one past the last scan code, and "alt+q" fails because names match only in their own case.
  for (const char* bad : {"", "F11", "alt+q", "scan 133", "char 256", "scan", "char 0x"}) {
    Key key;
    EXPECT_FALSE(parse_key(bad, &key)) << bad;
  }
}

// In code page 437, byte 200 is at least 127 and is not shown, so it is spelled by number. Its raw
// byte still parses through the table name, but not in UTF-8, where the names are held converted.
TEST(KeySpelling, CodePage437KeepsTheBytes) {
  EXPECT_EQ(char_key_spelling(200, TextForm::cp437), "char 0xC8");
  EXPECT_EQ(command_spelling(117, TextForm::cp437), "Adjust special \x14");
  Key key;
  ASSERT_TRUE(parse_key("\xC8", &key, TextForm::cp437));
  EXPECT_EQ(key.code, 200);
  EXPECT_FALSE(parse_key("\xC8", &key, TextForm::utf8));
  // The table's Alt byte, 0xE0, is alpha in UTF-8.
  ASSERT_TRUE(parse_key("\u03B1Q", &key, TextForm::utf8));
  EXPECT_TRUE(key.extended);
  EXPECT_EQ(key.code, 0x10);
}

// Names match in any letter case, and 117 is read with either the table's byte or the UTF-8
// paragraph sign. Numbers are read in decimal or hex up to 65535. 129 and 130 have no names, so
// they are spelled as numbers.
TEST(CommandSpelling, NamesAndNumbers) {
  EXPECT_EQ(command_spelling(21), "Mark start");
  EXPECT_EQ(command_spelling(117), "Adjust special \xC2\xB6");
  EXPECT_EQ(command_spelling(129), "129");
  EXPECT_EQ(command_spelling(130), "130");
  EXPECT_EQ(command_spelling(65535), "65535");
  const struct {
    const char* text;
    uint16_t command;
  } cases[] = {{"Mark start", 21},
               {"mark START", 21},
               {"Adjust special \x14", 117},
               {"Adjust special \xC2\xB6", 117},
               {"129", 129},
               {"0x81", 129},
               {"Null", 0},
               {"65535", 65535}};
  for (const auto& c : cases) {
    // Starting from 1 shows that "Null" really writes 0.
    uint16_t command = 1;
    ASSERT_TRUE(parse_command(c.text, &command)) << c.text;
    EXPECT_EQ(command, c.command) << c.text;
  }
  for (const char* bad : {"", "Mark", "65536", "12x", "Null extra"}) {
    uint16_t command = 0;
    EXPECT_FALSE(parse_command(bad, &command)) << bad;
  }
}

// Joins the errors as "LINE:COLUMN: message" lines, for failure messages.
std::string describe(const std::vector<ListError>& errors) {
  std::string text;
  for (const ListError& e : errors) {
    text += std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message + "\n";
  }
  return text;
}

// Keys and commands are padded into columns. '#' is written by number because it would start a
// remark, while code 0x82 is written as its character in UTF-8. A list in either form must parse
// back to the default bytes.
TEST(KeyList, DefaultsRoundTrip) {
  const std::string text = format_key_list(defaults());
  EXPECT_NE(text.find("\nF1         = Mark start             # 21\n"), std::string::npos);
  EXPECT_NE(text.find("\nShift+Tab  = Tab left               # 75\n"), std::string::npos);
  EXPECT_NE(text.find("\n^O         = Tab left               # 75\n"), std::string::npos);
  EXPECT_NE(text.find("\nchar 0x23  = Self insert            # 113\n"), std::string::npos);
  EXPECT_NE(text.find("\n\u00E9          = Self insert            # 113\n"), std::string::npos);
  EXPECT_NE(text.find("\nAlt+P      = Adjust special \u00B6       # 117\n"), std::string::npos);
  for (TextForm form : {TextForm::utf8, TextForm::cp437}) {
    Bindings parsed;
    std::vector<ListError> errors;
    ASSERT_TRUE(parse_key_list(format_key_list(defaults(), form), &parsed, &errors, form))
        << describe(errors);
    EXPECT_EQ(key_file_bytes(parsed), key_file_bytes(defaults()));
  }
}

// Each row holds the number right-aligned in eight columns, the name, then the keys. After four
// keys the rest are counted, as in "and 223 more keys". The table has one line more than
// command_count.
TEST(CommandTable, NumbersNamesAndKeys) {
  const std::string table = format_command_table(defaults());
  const char* rows[] = {
      "       0  Null\n",
      "       1  Write config\n",
      "      21  Mark start             F1\n",
      "      66  Find                   ^F\n",
      "      75  Tab left               Shift+Tab, ^O\n",
      ("     113  Self insert            char 0x1C, char 0x1D, char 0x1E, char 0x1F and 223 more "
       "keys\n"),
      "     117  Adjust special \u00B6       Alt+P\n",
      "     129\n",
  };
  for (const char* row : rows) EXPECT_NE(table.find(row), std::string::npos) << row;
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + command_count);
  // The keys are those of the bindings given.
  Bindings mine = defaults();
  // F1 bound to Find shows the keys come from the bindings passed in, not from the defaults.
  mine.scan[0x3B] = 66;
  EXPECT_NE(format_command_table(mine).find("      66  Find                   F1, ^F\n"),
            std::string::npos);
}

// 778 random bytes put commands in every entry, most with no name, so they must round-trip by
// number. The bytes must come back unchanged from the maps, and from a list in either form.
TEST(KeyList, AnyFileRoundTrips) {
  // Every entry set, with numbers far outside the named commands.
  std::mt19937 random(7);
  std::string bytes(778, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  Bindings bindings;
  apply_key_file_bytes(bytes, &bindings);
  ASSERT_EQ(key_file_bytes(bindings), bytes);
  for (TextForm form : {TextForm::utf8, TextForm::cp437}) {
    Bindings parsed;
    std::vector<ListError> errors;
    ASSERT_TRUE(parse_key_list(format_key_list(bindings, form), &parsed, &errors, form))
        << describe(errors);
    EXPECT_EQ(key_file_bytes(parsed), bytes);
  }
}

// 266 bytes are 2 × 133, exactly the scan map, so every scan entry becomes 0 while the character
// map stays at the defaults.
TEST(KeyList, ShortFileKeepsTheRest) {
  Bindings bindings = defaults();
  apply_key_file_bytes(std::string(266, '\0'), &bindings);
  EXPECT_EQ(bindings.scan[0x3B], 0);
  EXPECT_EQ(bindings.chars, default_char_map);
  // One byte replaces only the low byte of scan[0], which comes first in the file. Its high byte
  // was left 0 by the step before, so the entry becomes 7.
  apply_key_file_bytes(std::string("\x07", 1), &bindings);
  EXPECT_EQ(bindings.scan[0], 7);
}

// Shows leading blanks, CRLF, trailing remarks, no spaces around '=', keys that are or hold '=',
// hex and decimal numbers on both sides, and a last line with no newline.
TEST(KeyList, Syntax) {
  const std::string text =
      "# a comment\n"
      "\n"
      "  F1 = Mark start   # trailing remark\r\n"
      "F2=Mark end\n"
      "= = Self insert\n"
      "+=Tab\n"
      "Alt+= = Undo\n"
      "scan 0x45 = 130\n"
      "scan   70 = 0x81\n"
      "char 0x23 = Self insert\n"
      "Space = Self insert";
  Bindings b;
  std::vector<ListError> errors;
  ASSERT_TRUE(parse_key_list(text, &b, &errors)) << describe(errors);
  EXPECT_EQ(b.scan[0x3B], 21);
  EXPECT_EQ(b.scan[0x3C], 22);
  EXPECT_EQ(b.chars['='], 113);
  EXPECT_EQ(b.chars['+'], 69);
  EXPECT_EQ(b.scan[0x83], 105);
  EXPECT_EQ(b.scan[0x45], 130);
  EXPECT_EQ(b.scan[70], 129);
  EXPECT_EQ(b.chars['#'], 113);
  EXPECT_EQ(b.chars[' '], 113);
  // The list replaces every entry, so keys it does not name are 0 even where the defaults bind
  // them.
  EXPECT_EQ(b.scan[0x3D], 0);  // not listed: bound to nothing
  EXPECT_EQ(b.chars['a'], 0);
}

// Each case yields exactly one error. The column is 0 for a whole-line error.
TEST(KeyList, ErrorsNameTheLine) {
  const struct {
    std::string text;
    int line;
    int column;
    std::string message;
  } cases[] = {
      {"F1 = Mark start\nF1 Mark end\n", 2, 0, "expected 'KEY = COMMAND'"},
      {"\n\nF11 = Mark start\n", 3, 0, "unknown key 'F11'"},
      {"F1 = Mark\n", 1, 0, "unknown command 'Mark'"},
      {"F1 =\n", 1, 0, "missing command after '='"},
      {"F1 = 70000\n", 1, 0, "unknown command '70000'"},
      {"F1 = Grab\n# x\nF1 = Cut\n", 3, 0, "F1 is bound twice (first on line 1)"},
      {"^A = Grab\nchar 1 = Cut\n", 2, 0, "^A is bound twice (first on line 1)"},
      {"F1 = Grab\n\u00E9 = Cut  # caf\xE9\n", 2, 15,
       "not UTF-8 text (for code page 437 text, give --cp437)"},
  };
  for (const auto& c : cases) {
    Bindings b;
    std::vector<ListError> errors;
    EXPECT_FALSE(parse_key_list(c.text, &b, &errors)) << c.text;
    ASSERT_EQ(errors.size(), 1u) << describe(errors);
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_EQ(errors[0].column, c.column) << c.text;
    EXPECT_EQ(errors[0].message, c.message) << c.text;
  }
}

// Keys and commands in UTF-8 are read as code page 437 writes them: a character it
// lacks as its stand-in, reported; a name with a character nothing stands for is an
// error of its line.
TEST(KeyList, CharactersOutsideCodePage437) {
  // reports holds what the writer noted, in order.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> reports;  // "LINE:COLUMN: what became of the character"
    std::string error;                 // "" when the list compiles
    bool extended = false;             // the key it binds, and to what
    int code = 0;
    uint16_t command = 0;
  } cases[] = {
      {"en dash",
       "Alt+\u2013 = Undo\n",
       {"1:5: '\u2013' (U+2013) written as '-'"},
       "",
       true,
       0x82,
       105},
      {"em dash",
       "\u2014 = Grab\n",
       {"1:1: '\u2014' (U+2014) written as '--'"},
       "unknown key '--'"},
      {"euro sign",
       "F1 = Grab \u20AC\n",
       {"1:11: '\u20AC' (U+20AC) written as 'EUR'"},
       "unknown command 'Grab EUR'"},
      {"arrow", "\u2192 = Grab\n", {"1:1: '\u2192' (U+2192) written as '->'"}, "unknown key '->'"},
      // A name with a character nothing stands for binds nothing (not the '?' key).
      {"ideograph",
       "\u6F22 = Grab\n",
       {"1:1: '\u6F22' (U+6F22) written as '?'"},
       "a name holds a character that has no place in code page 437"},
      {"emoji",
       "F1 = Grab \U0001F600\n",
       {"1:11: '\U0001F600' (U+1F600) written as '?'"},
       "a name holds a character that has no place in code page 437"},
      // No line-start rule: a dot leader is the '.' key.
      {"dot leader",
       "\u2024 = Grab\n",
       {"1:1: '\u2024' (U+2024) written as '.'"},
       "",
       false,
       '.',
       23},
      // '=' would end the key.
      {"fullwidth equals",
       "\uFF1D = Grab\n",
       {"1:1: '\uFF1D' (U+FF1D) written as '?'"},
       "a name holds a character that has no place in code page 437"},
      {"narrow no-break space", "F1\u202F= Grab\n", {}, "", true, 0x3B, 23},
      {"no-break space, code 255", "\u00A0 = Grab\n", {}, "", false, 255, 23},
      {"e acute", "\u00E9 = Grab\n", {}, "", false, 0x82, 23},
      {"remark and byte-order mark", "\uFEFFF1 = Grab  # \u6F22 \u2192\n", {}, "", true, 0x3B, 23},
  };
  // parse_key_list succeeds exactly when no error is expected, and writer.lost() must be true
  // exactly when some substitute was marked lost.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bindings b;
    std::vector<ListError> errors;
    tool_io::SourceWriter writer;
    EXPECT_EQ(parse_key_list(c.text, &b, &errors, TextForm::utf8, &writer), c.error.empty());
    std::vector<std::string> reports;
    bool lost = false;
    for (const tool_io::Substitute& s : writer.substitutes()) {
      reports.push_back(std::to_string(s.line) + ':' + std::to_string(s.column) + ": " +
                        tool_io::describe(s));
      lost = lost || s.lost;
    }
    // Columns count characters: in "F1 = Grab €" the euro sign is the eleventh.
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(writer.lost(), lost);
    if (!c.error.empty()) {
      ASSERT_EQ(errors.size(), 1u) << describe(errors);
      EXPECT_EQ(errors[0].message, c.error);
    } else {
      // On success the named key holds the command; F1 bound through a narrow no-break space shows
      // that character works like a blank there.
      EXPECT_EQ(c.extended ? b.scan[c.code] : b.chars[c.code], c.command);
    }
  }
}

TEST(KeyList, EveryBadLineIsReported) {
  Bindings b = defaults();
  std::vector<ListError> errors;
  EXPECT_FALSE(parse_key_list("F11 = Grab\nF1 = Grab\nF2 = Nothing\nF1 = Cut\n", &b, &errors));
  ASSERT_EQ(errors.size(), 3u) << describe(errors);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].line, 3);
  EXPECT_EQ(errors[2].line, 4);
  EXPECT_EQ(key_file_bytes(b), key_file_bytes(defaults()));  // left as it was
}

}  // namespace
}  // namespace qxkeys
