// Writing a help file back as its source. A file laid out the way the compiler lays it
// out comes back as plain topics, without the empty ones a source may leave out;
// anything else is spelt out with @fill, @at, @spare
// and @data, so that compiling the source gives the same bytes again.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "help_layout.h"
#include "help_source.h"
#include "source_text.h"

namespace qxhelp {
namespace {

struct FileTopic {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::vector<std::string_view> entries;  // title, then the text lines
  std::string_view spare;                 // unused bytes of the length list
};

std::string hex_byte(uint8_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return {digits[value >> 4], digits[value & 0x0F]};
}

uint8_t byte_at(std::string_view file, std::size_t at) { return static_cast<uint8_t>(file[at]); }

bool read_topic(std::string_view file, std::size_t t, FileTopic* topic, std::string* error) {
  std::size_t at = record_position(t);
  uint32_t offset = 0;
  for (std::size_t i = 0; i < offset_size; ++i)
    offset |= uint32_t{byte_at(file, at + i)} << (8 * i);
  std::string_view list = file.substr(at + offset_size, length_list_size);

  std::size_t lines = 0;
  while (lines < static_cast<std::size_t>(max_lines) &&
         static_cast<uint8_t>(list[lines + 1]) != list_end) {
    ++lines;
  }
  topic->offset = offset;
  topic->spare = list.substr(spare_start(lines));
  topic->length = 0;
  for (std::size_t i = 0; i <= lines; ++i) topic->length += static_cast<uint8_t>(list[i]);

  std::string where = "topic " + std::to_string(t) + ": ";
  if (topic->offset > file.size() || topic->length > file.size() - topic->offset) {
    *error = where + "its text at offset " + std::to_string(topic->offset) + " (" +
             std::to_string(topic->length) + " bytes) runs past the end of the file (" +
             std::to_string(file.size()) + " bytes)";
    return false;
  }
  std::size_t pos = topic->offset;
  for (std::size_t i = 0; i <= lines; ++i) {
    std::string_view entry = file.substr(pos, static_cast<uint8_t>(list[i]));
    if (entry.find('\0') != std::string_view::npos) {
      *error = where + (i == 0 ? std::string("its title") : "its line " + std::to_string(i)) +
               " holds a NUL byte, which help text may not hold";
      return false;
    }
    topic->entries.push_back(entry);
    pos += entry.size();
  }
  return true;
}

// The value most of the unused length-list bytes hold, so that only the exceptions
// need an @spare; 0 when there is no clear winner over it.
uint8_t common_spare_byte(const std::vector<FileTopic>& topics) {
  std::array<std::size_t, 256> counts{};
  for (const FileTopic& topic : topics) {
    for (char c : topic.spare) counts[static_cast<uint8_t>(c)] += 1;
  }
  uint8_t best = 0;
  for (std::size_t v = 1; v < counts.size(); ++v) {
    if (counts[v] > counts[best]) best = static_cast<uint8_t>(v);
  }
  return best;
}

void write_topic(std::size_t t, const FileTopic& topic, std::size_t expected_offset, uint8_t fill,
                 std::string* text) {
  std::string_view title = topic.entries[0];
  *text += "@topic " + std::to_string(t);
  if (!title.empty()) {
    *text += ' ';
    *text += title_needs_quoting(title) ? quote_value(title) : std::string(title);
  }
  *text += '\n';
  if (topic.offset != expected_offset) *text += "@at " + std::to_string(topic.offset) + '\n';

  std::string_view spare = topic.spare;
  while (!spare.empty() && static_cast<uint8_t>(spare.back()) == fill) spare.remove_suffix(1);
  if (!spare.empty()) {
    *text += "@spare";
    for (char c : spare) *text += ' ' + hex_byte(static_cast<uint8_t>(c));
    *text += '\n';
  }

  for (std::size_t i = 1; i < topic.entries.size(); ++i) {
    std::string_view line = topic.entries[i];
    if (text_line_needs_quoting(line)) {
      *text += quote_value(line);
    } else {
      if (line.starts_with('@')) *text += '@';
      *text += line;
    }
    *text += '\n';
  }
}

// Every byte that neither the records nor a topic's text account for, 16 to a line.
void write_data(std::string_view file, const std::vector<bool>& covered, std::string* text) {
  constexpr std::size_t per_line = 16;
  bool first = true;
  for (std::size_t pos = 0; pos < file.size();) {
    if (covered[pos]) {
      ++pos;
      continue;
    }
    if (first) *text += "@# Bytes that no topic points at\n";
    first = false;
    *text += "@data " + std::to_string(pos);
    for (std::size_t n = 0; n < per_line && pos < file.size() && !covered[pos]; ++n, ++pos) {
      *text += ' ' + hex_byte(byte_at(file, pos));
    }
    *text += '\n';
  }
}

}  // namespace

bool decompile_help_file(std::string_view file, std::string* text, std::string* error) {
  if (file.size() > max_file_size) {
    *error = "larger than the " + std::to_string(max_file_size) + " bytes a help file may have";
    return false;
  }
  if (file.size() < count_size) {
    *error = "too short to hold the 2-byte topic count";
    return false;
  }
  auto count = static_cast<int16_t>(byte_at(file, 0) | byte_at(file, 1) << 8);
  if (count < 0 || count > max_topics) {
    *error = "topic count " + std::to_string(count) + " is outside 0 to " +
             std::to_string(max_topics) + ", the topics a help file can reach";
    return false;
  }
  std::size_t records_end = record_position(static_cast<std::size_t>(count));
  if (file.size() < records_end) {
    *error = "the records of " + std::to_string(count) + " topics need " +
             std::to_string(records_end) + " bytes, but the file has " +
             std::to_string(file.size());
    return false;
  }

  std::vector<FileTopic> topics(static_cast<std::size_t>(count));
  std::vector<bool> covered(file.size(), false);
  std::fill(covered.begin(), covered.begin() + static_cast<std::ptrdiff_t>(records_end), true);
  for (std::size_t t = 0; t < topics.size(); ++t) {
    if (!read_topic(file, t, &topics[t], error)) return false;
    for (std::size_t i = 0; i < topics[t].length; ++i) covered[topics[t].offset + i] = true;
  }

  text->clear();
  uint8_t fill = common_spare_byte(topics);
  if (fill != 0) *text += "@fill " + hex_byte(fill) + '\n';
  std::size_t expected_offset = records_end;
  for (std::size_t t = 0; t < topics.size(); ++t) {
    // A topic that would be written as its bare "@topic N" line is the one the compiler
    // puts in for a number the source leaves out, so it is left out here as well. The
    // last topic stays: its number gives the topic count.
    std::string topic_text;
    write_topic(t, topics[t], expected_offset, fill, &topic_text);
    if (t + 1 == topics.size() || topic_text != "@topic " + std::to_string(t) + '\n') {
      *text += topic_text;
    }
    expected_offset = topics[t].offset + topics[t].length;
  }
  write_data(file, covered, text);
  return true;
}

}  // namespace qxhelp
