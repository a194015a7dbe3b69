// Laying out a help file: the topic count, the records, then each topic's text after
// the one before (or where @at puts it), and the @data bytes where they say.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "help_layout.h"
#include "help_source.h"

namespace qxhelp {
namespace {

// Stands for each number below the topic count that the source does not give, so every such number
// still gets a record.
const SourceTopic empty_topic{};  // stands for the numbers a source leaves out

struct Placement {  // one topic's text in the file
  const SourceTopic* topic;
  std::size_t offset;
  std::size_t length;
};

// The file image, with the source line that set each byte, so that two claims on one
// byte either agree or are reported.
class Image {
 public:
  // Every byte starts as 0. owners_ holds unset (0) for a byte nothing has set, index (-1) for the
  // topic records, or else the 1-based source line that set it.
  explicit Image(std::size_t size) : bytes_(size, '\0'), owners_(size, unset) {}

  void put_index(std::size_t at, uint8_t value) {
    bytes_[at] = static_cast<char>(value);
    owners_[at] = index;
  }
  // A byte that is already set may be written again only with the same value. Unset bytes and
  // agreeing overlaps pass; a different value fails with a message naming the earlier owner.
  bool put_text(std::size_t at, std::string_view text, int line, SourceError* error) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::size_t pos = at + i;
      if (owners_[pos] != unset && bytes_[pos] != text[i]) {
        error->line = line;
        error->message = "conflicts with byte " + std::to_string(pos) + ", already set by " +
                         (owners_[pos] == index ? std::string("the topic records")
                                                : "line " + std::to_string(owners_[pos]));
        return false;
      }
      bytes_[pos] = text[i];
      // The first claimant stays the owner, so a later conflict names the line that set the byte
      // first, even after writes that agreed with it.
      if (owners_[pos] == unset) owners_[pos] = line;
    }
    return true;
  }
  std::string take() { return std::move(bytes_); }

 private:
  static constexpr int unset = 0;
  static constexpr int index = -1;
  std::string bytes_;
  std::vector<int> owners_;
};

std::size_t text_length(const SourceTopic& topic) {
  std::size_t length = topic.title.size();
  for (const std::string& line : topic.lines) length += line.size();
  return length;
}

void put_record(Image* image, std::size_t t, const Placement& place, uint8_t fill) {
  std::size_t at = record_position(t);
  for (std::size_t i = 0; i < offset_size; ++i) {
    // The offset is stored low byte first: 0x1234 begins with 0x34, then 0x12.
    image->put_index(at + i, static_cast<uint8_t>(place.offset >> (8 * i)));
  }
  at += offset_size;
  const SourceTopic& topic = *place.topic;
  std::size_t lines = topic.lines.size();
  image->put_index(at, static_cast<uint8_t>(topic.title.size()));
  for (std::size_t i = 0; i < lines; ++i) {
    image->put_index(at + 1 + i, static_cast<uint8_t>(topic.lines[i].size()));
  }
  // A topic with max_lines lines gets no list_end byte; a reader stops at max_lines instead.
  if (lines < static_cast<std::size_t>(max_lines)) image->put_index(at + 1 + lines, list_end);
  for (std::size_t i = 0; i < spare_count(lines); ++i) {
    // The @spare bytes the source gives come first, and source.fill pads the rest of the unused
    // length-list bytes.
    uint8_t value = i < topic.spare.size() ? static_cast<uint8_t>(topic.spare[i]) : fill;
    image->put_index(at + spare_start(lines) + i, value);
  }
}

bool put_topic_text(Image* image, const Placement& place, SourceError* error) {
  const SourceTopic& topic = *place.topic;
  std::size_t at = place.offset;
  if (!image->put_text(at, topic.title, topic.line, error)) return false;
  at += topic.title.size();
  for (std::size_t i = 0; i < topic.lines.size(); ++i) {
    if (!image->put_text(at, topic.lines[i], topic.line_numbers[i], error)) return false;
    at += topic.lines[i].size();
  }
  return true;
}

bool too_large(std::size_t end, int line, SourceError* error) {
  if (end <= max_file_size) return false;
  error->line = line;
  error->message = "the help file would grow past " + std::to_string(max_file_size) + " bytes";
  return true;
}

}  // namespace

bool build_help_file(const HelpSource& source, std::string* file, SourceError* error) {
  // The topics are taken in ascending order of number. For numbers 0, 2 and 5 the count is 6, and
  // topics 1, 3 and 4 use empty_topic, because the loop below consumes `given` only when its
  // number equals t.
  std::size_t count = source.topics.empty() ? 0 : std::size_t(source.topics.back().number) + 1;
  std::size_t size = record_position(count);

  // Each topic's text goes right after the text of the topic before it, unless @at says
  // otherwise; the first one goes right after the records.
  std::vector<Placement> places;
  places.reserve(count);
  std::size_t next = size;
  auto given = source.topics.begin();
  for (std::size_t t = 0; t < count; ++t) {
    const SourceTopic* topic = &empty_topic;
    if (given != source.topics.end() && std::size_t(given->number) == t) topic = &*given++;
    // `next` follows the end of each topic, even one placed by @at. If the records end at 40,
    // topic 0 has 10 bytes (40 to 50) and topic 1 is @at 100 with 5 bytes, then topic 2 starts at
    // 105.
    std::size_t offset = topic->has_offset ? topic->offset : next;
    std::size_t length = text_length(*topic);
    next = offset + length;
    if (too_large(next, topic->has_offset ? topic->offset_line : topic->line, error)) return false;
    // The size is the furthest end seen, because an @at may place a topic before an earlier one.
    size = std::max(size, next);
    places.push_back({topic, offset, length});
  }
  for (const SourceData& data : source.data) {
    std::size_t end = std::size_t{data.offset} + data.bytes.size();
    if (too_large(end, data.line, error)) return false;
    size = std::max(size, end);
  }

  Image image(size);
  image.put_index(0, static_cast<uint8_t>(count));
  image.put_index(1, static_cast<uint8_t>(count >> 8));
  // The records are laid before any text, so put_text can report text that lands on a record byte
  // with a different value.
  for (std::size_t t = 0; t < count; ++t) put_record(&image, t, places[t], source.fill);
  for (const Placement& place : places) {
    if (!put_topic_text(&image, place, error)) return false;
  }
  // @data goes last, and it may overlap topic text only where the bytes agree.
  for (const SourceData& data : source.data) {
    if (!image.put_text(data.offset, data.bytes, data.line, error)) return false;
  }
  *file = image.take();
  return true;
}

// *file is set only when both steps succeed; otherwise `error` holds the failing step's line and
// message.
bool compile_help_source(std::string_view text, std::string* file, SourceError* error) {
  HelpSource source;
  return parse_help_source(text, &source, error) && build_help_file(source, file, error);
}

}  // namespace qxhelp
