// Reading a help source: one line at a time, text lines into the current topic,
// directives into the topic or the file they describe.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "help_layout.h"
#include "help_source.h"
#include "source_text.h"

namespace qxhelp {
namespace {

// Holds the state that every handler shares. parse_help_source advances line_number before each
// line so that fail() can stamp it, and fill_seen lets only one @fill through.
struct Parser {
  HelpSource* source;
  SourceError* error;
  int line_number = 0;
  bool fill_seen = false;

  // Records the current source line with the message and returns false, so a handler can end with
  // "return fail(...)". The false goes up through parse_line to parse_help_source, which stops at
  // the first error.
  bool fail(std::string message) {
    error->line = line_number;
    error->message = std::move(message);
    return false;
  }
  // The topic being filled is always the last one pushed, since topics are only ever appended;
  // this is null before the first @topic.
  SourceTopic* current_topic() { return source->topics.empty() ? nullptr : &source->topics.back(); }

  bool parse_line(std::string_view line);
  bool add_text_line(std::string value);
  bool parse_topic(std::string_view args);
  bool parse_at(std::string_view args);
  bool parse_spare(std::string_view args);
  bool parse_fill(std::string_view args);
  bool parse_data(std::string_view args);
  bool check_topic_end();
};

bool holds_nul(std::string_view value) { return value.find('\0') != std::string_view::npos; }

// A decimal number, or a hexadecimal one after 0x, that fits in 32 bits.
bool parse_offset(std::string_view word, uint32_t* value) {
  // Example: "0x1F" loses its prefix and is read in base 16 as 31. A bare "0x" leaves an empty
  // word and is rejected. A value past 32 bits makes from_chars fail, and trailing non-digits fail
  // the end check.
  int base = 10;
  if (word.starts_with("0x") || word.starts_with("0X")) {
    word.remove_prefix(2);
    base = 16;
  }
  if (word.empty()) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// Splits off the next blank-separated word.
std::string_view next_word(std::string_view* rest) {
  // Only spaces separate words, so a tab stays inside a word. When nothing but spaces remains,
  // rest is emptied and the empty word returned tells callers there are no more words.
  std::size_t start = rest->find_first_not_of(' ');
  if (start == std::string_view::npos) {
    *rest = {};
    return {};
  }
  std::size_t end = rest->find(' ', start);
  if (end == std::string_view::npos) end = rest->size();
  std::string_view word = rest->substr(start, end - start);
  rest->remove_prefix(end);
  return word;
}

// Two hexadecimal digits per byte, bytes separated by blanks.
bool parse_hex_bytes(std::string_view rest, std::string* bytes) {
  // The loop stops at the first empty word, so blank or missing arguments give zero bytes and
  // true; callers check the count themselves. Each word must be exactly two digits, so "7" and
  // "0A0" both fail; either letter case is accepted.
  for (std::string_view word = next_word(&rest); !word.empty(); word = next_word(&rest)) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (word.size() != 2 || ec != std::errc() || end != word.data() + word.size()) return false;
    bytes->push_back(static_cast<char>(value));
  }
  return true;
}

// The checks run in this order so that "@@topic" becomes the text line "@topic" rather than a
// directive, and a quoted line @"..." is taken as text before any directive name is looked for.
bool Parser::parse_line(std::string_view line) {
  if (!line.starts_with('@')) return add_text_line(std::string(line));
  if (line.starts_with("@@")) return add_text_line(std::string(line.substr(1)));
  if (is_quoted_value(line)) {
    std::string value, message;
    if (!unquote_value(line, &value, &message)) return fail(message);
    return add_text_line(std::move(value));
  }
  if (line.starts_with("@#")) return true;  // comment

  // Example: "@topic 3 Intro" gives the name "topic" and the args "3 Intro". With no space the
  // whole rest is the name and args is empty, so a lone "@" has an empty name and is an unknown
  // directive.
  std::size_t name_end = line.find(' ');
  std::string_view name =
      line.substr(1, name_end == std::string_view::npos ? line.npos : name_end - 1);
  std::string_view args =
      name_end == std::string_view::npos ? std::string_view{} : line.substr(name_end + 1);
  if (name == "topic") return parse_topic(args);
  if (name == "at") return parse_at(args);
  if (name == "spare") return parse_spare(args);
  if (name == "fill") return parse_fill(args);
  if (name == "data") return parse_data(args);
  return fail("unknown directive '@" + std::string(name) +
              "' (write '@@' to start a text line with '@')");
}

bool Parser::add_text_line(std::string value) {
  SourceTopic* topic = current_topic();
  if (topic == nullptr) {
    // A quoted empty line @"" also reaches this point with an empty value, so it is ignored too.
    if (value.empty()) return true;  // blank lines before the first topic are ignored
    return fail("text line before the first @topic");
  }
  if (holds_nul(value)) return fail("a help text may not hold a NUL byte");
  if (value.size() > static_cast<std::size_t>(max_line_length)) {
    return fail("text line of " + std::to_string(value.size()) + " bytes; a line holds at most " +
                std::to_string(max_line_length));
  }
  // The count is checked before the push, so the 24th line fails and the topic keeps 23.
  if (topic->lines.size() == static_cast<std::size_t>(max_lines)) {
    return fail("topic " + std::to_string(topic->number) + " has more than " +
                std::to_string(max_lines) + " text lines");
  }
  topic->lines.push_back(std::move(value));
  topic->line_numbers.push_back(line_number);
  return true;
}

bool Parser::parse_topic(std::string_view args) {
  // Starting a new topic completes the previous one, so its @spare is checked here against its
  // final line count; parse_help_source makes the same check for the last topic.
  if (!check_topic_end()) return false;
  std::size_t digits_end = args.find_first_not_of("0123456789");
  if (digits_end == std::string_view::npos) digits_end = args.size();
  std::string_view digits = args.substr(0, digits_end);
  // The number must follow "@topic " directly and be followed by a space or the end. "@topic 12a"
  // fails, and so does "@topic  12", whose args start with a blank and so have no digits.
  if (digits.empty() || (digits_end < args.size() && args[digits_end] != ' ')) {
    return fail("expected '@topic NUMBER TITLE'");
  }
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number too large for int makes from_chars fail and is reported like one of 1130 or more;
  // 1129 is accepted. Leading zeros are allowed, so "007" reads as 7.
  if (ec != std::errc() || number >= max_topics) {
    return fail("topic " + std::string(digits) + " cannot be reached: a help file holds at most " +
                std::to_string(max_topics) + " topics (0 to " + std::to_string(max_topics - 1) +
                ")");
  }
  // Numbers must rise strictly, so a duplicate fails too; gaps are allowed.
  if (const SourceTopic* last = current_topic(); last != nullptr && number <= last->number) {
    return fail("topic " + std::to_string(number) +
                " out of order: topics come in increasing order, " + "and the one before is " +
                std::to_string(last->number));
  }

  SourceTopic topic;
  topic.number = number;
  topic.line = line_number;
  // The title is everything after the single space that follows the number, further blanks
  // included. "@topic 5" gives an empty title.
  std::string_view title =
      digits_end < args.size() ? args.substr(digits_end + 1) : std::string_view{};
  if (is_quoted_value(title)) {
    std::string message;
    if (!unquote_value(title, &topic.title, &message)) return fail(message);
  } else {
    topic.title = std::string(title);
  }
  // This is checked after unquoting because a \x00 escape can produce a NUL.
  if (holds_nul(topic.title)) return fail("a help text may not hold a NUL byte");
  if (topic.title.size() > static_cast<std::size_t>(max_title_length)) {
    return fail("title of " + std::to_string(topic.title.size()) +
                " bytes; a title holds at most " + std::to_string(max_title_length));
  }
  source->topics.push_back(std::move(topic));
  return true;
}

bool Parser::parse_at(std::string_view args) {
  SourceTopic* topic = current_topic();
  if (topic == nullptr) return fail("@at outside a topic");
  if (topic->has_offset) return fail("a second @at in topic " + std::to_string(topic->number));
  std::string_view word = next_word(&args);
  if (!parse_offset(word, &topic->offset) || !next_word(&args).empty()) {
    return fail("expected '@at OFFSET' with a 32-bit decimal or 0x hexadecimal offset");
  }
  topic->has_offset = true;
  topic->offset_line = line_number;
  return true;
}

bool Parser::parse_spare(std::string_view args) {
  SourceTopic* topic = current_topic();
  if (topic == nullptr) return fail("@spare outside a topic");
  if (topic->has_spare) return fail("a second @spare in topic " + std::to_string(topic->number));
  // The bytes are not counted here: lines that follow @spare can still shrink the room left for
  // them, so check_topic_end counts them once the topic ends. An @spare with no bytes is accepted.
  if (!parse_hex_bytes(args, &topic->spare)) {
    return fail("expected '@spare' followed by bytes as two hexadecimal digits each");
  }
  topic->has_spare = true;
  topic->spare_line = line_number;
  return true;
}

bool Parser::parse_fill(std::string_view args) {
  if (current_topic() != nullptr) return fail("@fill must come before the first @topic");
  if (fill_seen) return fail("a second @fill");
  std::string bytes;
  if (!parse_hex_bytes(args, &bytes) || bytes.size() != 1) {
    return fail("expected '@fill HH' with one byte as two hexadecimal digits");
  }
  source->fill = static_cast<uint8_t>(bytes[0]);
  fill_seen = true;
  return true;
}

bool Parser::parse_data(std::string_view args) {
  SourceData data;
  data.line = line_number;
  // @data is allowed before or inside topics, any number of times. It always goes to the file-wide
  // list, never to the current topic.
  std::string_view word = next_word(&args);
  if (!parse_offset(word, &data.offset) || !parse_hex_bytes(args, &data.bytes) ||
      data.bytes.empty()) {
    return fail("expected '@data OFFSET' followed by bytes as two hexadecimal digits each");
  }
  source->data.push_back(std::move(data));
  return true;
}

// The unused length-list bytes that @spare gives must fit the topic's list.
bool Parser::check_topic_end() {
  const SourceTopic* topic = current_topic();
  if (topic == nullptr || !topic->has_spare) return true;
  // Example: 20 lines give spare_start 22 and room 3, while 22 or 23 lines give room 1.
  std::size_t room = spare_count(topic->lines.size());
  if (topic->spare.size() <= room) return true;
  // The error is set directly, not through fail(), so that it points at the @spare line and not
  // the line where the topic ended.
  error->line = topic->spare_line;
  error->message = "@spare gives " + std::to_string(topic->spare.size()) + " bytes, but topic " +
                   std::to_string(topic->number) + " with " + std::to_string(topic->lines.size()) +
                   " lines leaves room for " + std::to_string(room);
  return false;
}

}  // namespace

bool parse_help_source(std::string_view text, HelpSource* source, SourceError* error) {
  *source = HelpSource{};
  Parser parser{source, error};
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A CR is dropped only before an LF, so a final line with no LF keeps a trailing CR. "a\n" is
    // one line, because the loop stops once the text is used up.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    parser.line_number += 1;
    if (!parser.parse_line(line)) return false;
  }
  parser.line_number += 1;
  return parser.check_topic_end();
}

}  // namespace qxhelp
