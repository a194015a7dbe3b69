// Reading one topic of the help file: its record in the index, then its entries.
#include <cstddef>

#include "bdos.h"
#include "help_file.h"

namespace {

constexpr int32_t kIndexStart = 2;
constexpr int32_t kRecordSize = 29;
constexpr uint16_t kLengthListSize = 25;
constexpr uint8_t kEndOfList = 0xFF;
constexpr uint16_t kFromStart = 0;

// The topic's record lies at 2 + 29 x t; computed in 32 bits, every topic number a
// 16-bit count can hold has its record.
int32_t record_position(int16_t t) { return kIndexStart + kRecordSize * int32_t{t}; }

// Reads `count` bytes at `position`. Holds only the bytes the read returned; a failed
// read leaves nothing.
std::string read_entry(uint32_t position, uint8_t count) {
  char buf[256];
  bdos_lseek(help_handle, static_cast<int32_t>(position), kFromStart);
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
  uint8_t lengths[kLengthListSize];
  lengths[0] = 0;
  for (uint16_t i = 1; i < kLengthListSize; ++i) lengths[i] = kEndOfList;

  bdos_lseek(help_handle, record, kFromStart);
  bdos_read(help_handle, offset_bytes, sizeof offset_bytes);
  bdos_lseek(help_handle, record + 4, kFromStart);
  bdos_read(help_handle, lengths, kLengthListSize);

  uint32_t position =
      static_cast<uint32_t>(offset_bytes[0]) | static_cast<uint32_t>(offset_bytes[1]) << 8 |
      static_cast<uint32_t>(offset_bytes[2]) << 16 | static_cast<uint32_t>(offset_bytes[3]) << 24;

  // Every entry is read after its own seek, so a short or failed read never shifts the
  // entries after it. The title's length byte may be 0xFF, a length of 255.
  topic->entries[0] = read_entry(position, lengths[0]);
  position += lengths[0];
  int i = 1;
  for (; i < help_max_entries && lengths[i] != kEndOfList; ++i) {
    topic->entries[i] = read_entry(position, lengths[i]);
    position += lengths[i];
  }
  for (int j = i; j < help_max_entries; ++j) topic->entries[j].clear();
  topic->entry_count = static_cast<int16_t>(i);
}
