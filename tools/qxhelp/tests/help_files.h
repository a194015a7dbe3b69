// Hand-made help files for the tests: records and text areas spelt out byte by byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace qxhelp::testing_files {

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A 29-byte record: the text offset, then the length list padded to 25 bytes with `pad`.
inline std::string record(uint32_t offset, const std::string& list, char pad = '\0') {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(offset >> (8 * i)));
  out += list;
  out.resize(29, pad);
  return out;
}

// The topic count, the records, then `rest` (the text area and anything after it).
inline std::string help_file(const std::vector<std::string>& records, const std::string& rest) {
  std::string out =
      bytes({static_cast<int>(records.size() & 0xFF), static_cast<int>(records.size() >> 8)});
  for (const std::string& r : records) out += r;
  return out + rest;
}

// `data` as a quoted C string on one line, for naming a case in test output: printable
// ASCII as it is, other bytes as \xHH; past `limit` bytes, only the total length.
inline std::string quoted(const std::string& data, std::size_t limit = 24) {
  std::string out = "\"";
  for (std::size_t i = 0; i < data.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  out += '"';
  if (data.size() > limit) out += "... (" + std::to_string(data.size()) + " bytes)";
  return out;
}

}  // namespace qxhelp::testing_files
