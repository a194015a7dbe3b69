// Help files in the program's layout, built in memory for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One topic: its 25-byte length list and the bytes of its entries, back to back.
struct TopicBytes {
  std::vector<uint8_t> lengths;
  std::string text;
};

// A topic whose length list matches its entries: the title, the lines, and 0xFF after
// the last line when there are fewer than 23. Byte 24 holds `spare`.
inline TopicBytes topic(const std::string& title, const std::vector<std::string>& lines,
                        uint8_t spare = 0x5A) {
  TopicBytes t;
  t.lengths.assign(25, 0);
  t.lengths[0] = static_cast<uint8_t>(title.size());
  t.text = title;
  for (size_t i = 0; i < lines.size(); ++i) {
    t.lengths[i + 1] = static_cast<uint8_t>(lines[i].size());
    t.text += lines[i];
  }
  if (lines.size() < 23) t.lengths[lines.size() + 1] = 0xFF;
  t.lengths[24] = spare;
  return t;
}

// The header, the index of 29-byte records, then the text area in topic order.
inline std::string help_file(const std::vector<TopicBytes>& topics) {
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(static_cast<uint32_t>(topics.size()), 2);
  uint32_t text_offset = static_cast<uint32_t>(2 + 29 * topics.size());
  for (const TopicBytes& t : topics) {
    put(text_offset, 4);
    bytes.append(t.lengths.begin(), t.lengths.end());
    text_offset += static_cast<uint32_t>(t.text.size());
  }
  for (const TopicBytes& t : topics) bytes += t.text;
  return bytes;
}
