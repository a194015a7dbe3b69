// Reading one topic of the help file: its record in the index, then its entries.
#include <cstddef>

#include "dos/bdos.h"
#include "help/help_file.h"

namespace {

constexpr int32_t index_start = 2;
constexpr int32_t record_size = 29;
constexpr uint16_t length_list_size = 25;
constexpr uint8_t end_of_list = 0xFF;
constexpr uint16_t from_start = 0;

// The topic's record lies at 2 + 29 x t; computed in 32 bits, every topic number a
// 16-bit count can hold has its record.
int32_t record_position(int16_t t) { return index_start + record_size * int32_t{t}; }

// Reads `count` bytes at `position`. Holds only the bytes the read returned; a failed
// read leaves nothing.
std::string read_entry(uint32_t position, uint8_t count) {
  char buf[256];
  bdos_lseek(help_handle, static_cast<int32_t>(position), from_start);
  int got = bdos_read(help_handle, buf, count);
  if (bdos_error != 0 || got <= 0) return {};
  if (got > count) got = count;
  return std::string(buf, static_cast<size_t>(got));
}

}  // namespace

void read_help_topic(int16_t t, HelpTopic* topic) {
  int32_t record = record_position(t);

  // A record cut short by the end of the file gives an empty title and no lines.
  uint8_t offset_bytes[4] = {};
  uint8_t lengths[length_list_size];
  lengths[0] = 0;
  for (uint16_t i = 1; i < length_list_size; ++i) lengths[i] = end_of_list;

  bdos_lseek(help_handle, record, from_start);
  bdos_read(help_handle, offset_bytes, sizeof offset_bytes);
  bdos_lseek(help_handle, record + 4, from_start);
  bdos_read(help_handle, lengths, length_list_size);

  uint32_t position =
      static_cast<uint32_t>(offset_bytes[0]) | static_cast<uint32_t>(offset_bytes[1]) << 8 |
      static_cast<uint32_t>(offset_bytes[2]) << 16 | static_cast<uint32_t>(offset_bytes[3]) << 24;

  // Every entry is read after its own seek, so a short or failed read never shifts the
  // entries after it. The title's length byte may be 0xFF, a length of 255.
  topic->entries[0] = read_entry(position, lengths[0]);
  position += lengths[0];
  int i = 1;
  for (; i < help_max_entries && lengths[i] != end_of_list; ++i) {
    topic->entries[i] = read_entry(position, lengths[i]);
    position += lengths[i];
  }
  for (int j = i; j < help_max_entries; ++j) topic->entries[j].clear();
  topic->entry_count = static_cast<int16_t>(i);
}
