// Reading and writing key binding lists.
#include "key_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "code_page.h"

namespace qxkeys {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Splits "KEY = COMMAND" into its key and the text after the '='. The key is "scan N",
// "char N" or one word; a word may run straight into the '=' ("F1=Mark start").
bool split_binding(std::string_view line, TextForm form, Key* key, std::string_view* rest) {
  size_t key_end;
  if (line.starts_with("scan ") || line.starts_with("char ")) {
    key_end = line.find_first_of(" \t=", 5);
    if (key_end == 5) {  // more blanks between the word and the number
      const size_t number = line.find_first_not_of(" \t", 5);
      key_end = number == line.npos ? line.npos : line.find_first_of(" \t=", number);
    }
  } else {
    key_end = line.find_first_of(" \t");
  }
  if (key_end == line.npos) key_end = line.size();

  // The word as it stands, else the word cut at one of its '=' signs.
  std::string_view word = line.substr(0, key_end);
  for (size_t cut = word.size(); cut > 0;) {
    std::string_view after = trim(line.substr(cut));
    if (after.starts_with('=') && parse_key(trim(word.substr(0, cut)), key, form)) {
      *rest = trim(after.substr(1));
      return true;
    }
    const size_t eq = word.rfind('=', cut - 1);
    if (eq == word.npos || eq == 0) break;
    cut = eq;
  }
  return false;
}

std::string key_spelling(const Key& key, TextForm form) {
  return key.extended ? scan_key_spelling(key.code) : char_key_spelling(key.code, form);
}

// A key or command column, padded to `width` characters (UTF-8 counted as characters).
void add_padded(std::string* out, const std::string& text, size_t width) {
  size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  *out += text;
  if (characters < width) out->append(width - characters, ' ');
}

// The line with the characters of its keys and commands that code page 437 lacks as
// `writer` writes them in code page 437, in UTF-8 again, where names are matched. The
// remark, from the first '#' (which no key or command spelling holds), and the
// paragraph sign, a character of the list's own spelling, stay as they are.
std::string read_in_code_page_437(std::string_view line, int line_number,
                                  tool_io::SourceWriter* writer) {
  if (std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; })) {
    return std::string(line);
  }
  // '#' would start a remark and '=' end a key.
  constexpr tool_io::Place names{false, "", "#=", ""};
  const size_t remark = std::min(line.find('#'), line.size());
  std::string_view rest = line.substr(0, remark);
  std::string read;
  int column = 1;
  while (!rest.empty()) {
    const size_t sign = std::min(rest.find(paragraph_sign_utf8), rest.size());
    std::string cp437;
    writer->write(rest.substr(0, sign), line_number, column, names, &cp437);
    read += tool_io::cp437_to_utf8(cp437);
    for (char c : rest.substr(0, sign)) column += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (sign == rest.size()) break;
    read += paragraph_sign_utf8;
    column += 1;
    rest.remove_prefix(sign + paragraph_sign_utf8.size());
  }
  read += line.substr(remark);
  return read;
}

constexpr size_t key_width = 10;
constexpr size_t command_width = 21;  // "Repeat search reverse"

}  // namespace

bool parse_key_list(std::string_view text, Bindings* bindings, std::vector<ListError>* errors,
                    TextForm form, tool_io::SourceWriter* writer) {
  tool_io::SourceWriter own_writer;
  if (writer == nullptr) writer = &own_writer;
  if (form == TextForm::utf8) text = tool_io::without_byte_order_mark(text);
  Bindings result;
  std::array<int, scan_code_count> scan_line{};  // where each key was bound, 0 if not yet
  std::array<int, char_code_count> char_line{};
  errors->clear();
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const size_t end = text.find('\n');
    const std::string_view whole = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (tool_io::ConversionError bad; form == TextForm::utf8 && !tool_io::check_utf8(whole, &bad)) {
      errors->push_back({line_number, bad.column, bad.message});
      continue;
    }
    const std::string read =
        form == TextForm::utf8 ? read_in_code_page_437(whole, line_number, writer) : "";
    // A name with a character nothing stands for would bind the '?' key, or the wrong
    // command: the binding is refused instead.
    if (form == TextForm::utf8 &&
        std::count(read.begin(), read.end(), '?') > std::count(whole.begin(), whole.end(), '?')) {
      errors->push_back(
          {line_number, 1, "a name holds a character that has no place in code page 437"});
      continue;
    }
    std::string_view line = trim(form == TextForm::utf8 ? read : whole);
    if (line.empty() || line.front() == '#') continue;

    Key key;
    std::string_view rest;
    if (!split_binding(line, form, &key, &rest)) {
      const std::string word(trim(line.substr(0, line.find('='))));
      errors->push_back({line_number, 0,
                         line.find('=') == line.npos ? "expected 'KEY = COMMAND'"
                                                     : "unknown key '" + word + "'"});
      continue;
    }
    if (const size_t hash = rest.find('#'); hash != rest.npos) rest = trim(rest.substr(0, hash));
    uint16_t command = 0;
    if (!parse_command(rest, &command)) {
      errors->push_back({line_number, 0,
                         rest.empty() ? "missing command after '='"
                                      : "unknown command '" + std::string(rest) + "'"});
      continue;
    }
    int& first = key.extended ? scan_line[key.code] : char_line[key.code];
    if (first != 0) {
      errors->push_back({line_number, 0,
                         key_spelling(key, form) + " is bound twice (first on line " +
                             std::to_string(first) + ")"});
      continue;
    }
    first = line_number;
    (key.extended ? result.scan[key.code] : result.chars[key.code]) = command;
  }
  if (!errors->empty()) return false;
  *bindings = result;
  return true;
}

std::string format_key_list(const Bindings& bindings, TextForm form) {
  std::string out;
  auto add = [&out, form](const std::string& key, uint16_t command) {
    add_padded(&out, key, key_width);
    out += " = ";
    const std::string name = command_spelling(command, form);
    if (name == std::to_string(command)) {
      out += name;
    } else {
      add_padded(&out, name, command_width);
      out += "  # " + std::to_string(command);
    }
    out += '\n';
  };
  out += "# Extended keys (keys not listed are bound to nothing)\n";
  for (int scan = 0; scan < scan_code_count; ++scan) {
    if (bindings.scan[scan] != 0) add(scan_key_spelling(scan), bindings.scan[scan]);
  }
  out += "\n# Character keys\n";
  for (int code = 0; code < char_code_count; ++code) {
    if (bindings.chars[code] != 0) add(char_key_spelling(code, form), bindings.chars[code]);
  }
  return out;
}

std::string format_command_table(const Bindings& bindings, TextForm form) {
  // Keys in the order the programs search them: extended keys first, lowest code first.
  // A command with many keys (Self insert) shows the first few and how many there are.
  constexpr size_t keys_shown = 4;
  std::string out = "# Number  Command";
  out.append(command_width - 7, ' ');
  out += "  Keys\n";
  for (int command = 0; command < command_count; ++command) {
    std::vector<std::string> keys;
    for (int scan = 0; scan < scan_code_count; ++scan) {
      if (bindings.scan[scan] == command) keys.push_back(scan_key_spelling(scan));
    }
    for (int code = 0; code < char_code_count; ++code) {
      if (bindings.chars[code] == command) keys.push_back(char_key_spelling(code, form));
    }
    const std::string number = std::to_string(command);
    std::string line(8 - number.size(), ' ');
    line += number + "  ";
    add_padded(&line,
               command == 0 || command_names[command][0] == '\0'
                   ? std::string(command_names[command])
                   : command_spelling(static_cast<uint16_t>(command), form),
               command_width);
    if (command != 0) {  // command 0 is what every unbound key holds
      for (size_t i = 0; i < keys.size() && i < keys_shown; ++i) {
        line += (i == 0 ? "  " : ", ") + keys[i];
      }
      if (keys.size() > keys_shown) {
        line += " and " + std::to_string(keys.size() - keys_shown) + " more keys";
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

std::string key_file_bytes(const Bindings& bindings) {
  std::string bytes;
  bytes.reserve(key_file_size);
  auto put = [&bytes](uint16_t command) {
    bytes += static_cast<char>(command & 0xFF);
    bytes += static_cast<char>(command >> 8);
  };
  for (uint16_t command : bindings.scan) put(command);
  for (uint16_t command : bindings.chars) put(command);
  return bytes;
}

void apply_key_file_bytes(std::string_view bytes, Bindings* bindings) {
  auto set_byte = [](uint16_t& entry, size_t half, uint8_t value) {
    entry = half == 0 ? static_cast<uint16_t>((entry & 0xFF00) | value)
                      : static_cast<uint16_t>((entry & 0x00FF) | (value << 8));
  };
  const size_t limit = std::min(bytes.size(), key_file_size);
  for (size_t i = 0; i < limit; ++i) {
    const auto value = static_cast<uint8_t>(bytes[i]);
    if (i < 2 * scan_code_count) {
      set_byte(bindings->scan[i / 2], i % 2, value);
    } else {
      const size_t j = i - 2 * scan_code_count;
      set_byte(bindings->chars[j / 2], j % 2, value);
    }
  }
}

}  // namespace qxkeys
