// The help file layout: a 2-byte topic count, one 29-byte record per topic,
// then the text area the records point into. All fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qxhelp {

constexpr std::size_t count_size = 2;         // topic count N, 16-bit signed
constexpr std::size_t record_size = 29;       // 4-byte text offset + 25-byte length list
constexpr std::size_t offset_size = 4;        // absolute file position of the title
constexpr std::size_t length_list_size = 25;  // title length, line lengths, terminator, spare

constexpr int max_lines = 23;          // text lines after the title
constexpr int max_title_length = 255;  // 0xFF in byte 0 is a length, not a terminator
constexpr int max_line_length = 254;   // 0xFF among the line lengths ends the list
constexpr uint8_t list_end = 0xFF;     // ends the length list when fewer than 23 lines

// The readers compute the record position 2 + 29 * t as a 16-bit signed value, so only
// records that start below 32768 can be reached: topics 0 to 1129.
constexpr int max_topics =
    (32767 - static_cast<int>(count_size)) / static_cast<int>(record_size) + 1;

// A sanity bound on the files this tool reads and writes; real help files are far smaller.
constexpr std::size_t max_file_size = std::size_t{16} << 20;

constexpr std::size_t record_position(std::size_t topic) {
  return count_size + record_size * topic;
}

// Bytes of the length list that no reader looks at: those after the 0xFF terminator,
// and byte 24, which is never part of the list.
constexpr std::size_t spare_start(std::size_t lines) {
  return lines < static_cast<std::size_t>(max_lines) ? lines + 2 : length_list_size - 1;
}
constexpr std::size_t spare_count(std::size_t lines) {
  return length_list_size - spare_start(lines);
}

static_assert(max_topics == 1130);
static_assert(spare_count(0) == 23 && spare_count(22) == 1 && spare_count(23) == 1);

}  // namespace qxhelp
