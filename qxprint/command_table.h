// The printer's command language as one table: every control code and every ESC
// command with the shape of the parameter bytes that follow it. The reader consumes
// exactly these bytes; the printer model acts on the commands it renders.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qxprint {

// How the parameter bytes of a command are counted.
enum class ParamShape : uint8_t {
  fixed,          // `count` bytes
  page_length,    // n, and one more byte when n is NUL (ESC C n, ESC C NUL n)
  nul_list,       // bytes up to and including a NUL (ESC D, ESC B)
  one_then_list,  // one byte, then bytes up to and including a NUL (ESC b)
  column_data,    // nL nH, then nL + 256 nH data bytes (ESC K L Y Z)
  bit_image,      // m nL nH, then columns x 1, 3 or 6 bytes by m (ESC *)
  nine_dot,       // m nL nH, then 2 bytes per column (ESC ^)
  raster,         // c v h m nL nH, then m rows of ceil(dots / 8) bytes, maybe run-length
  user_chars,     // NUL n m, then the patterns of characters n..m (ESC &)
  counted,        // x nL nH, then nL + 256 nH bytes (the ESC ( family)
};

struct CommandInfo {
  uint8_t code;  // the byte after ESC (or the control code itself)
  ParamShape shape;
  uint8_t count;  // bytes for `fixed`
  std::string_view name;
};

// The ESC command introduced by `code`, if the language has one.
std::optional<CommandInfo> find_esc_command(uint8_t code);

// Every ESC command, in table order (for tests and the manual).
const CommandInfo* esc_commands_begin();
const CommandInfo* esc_commands_end();

// True for the control codes the printer acts on or ignores by design (NUL, BEL, BS,
// HT, LF, VT, FF, CR, SO, SI, DC1 to DC4, CAN, ESC, DEL); other bytes below 0x20 are
// unknown codes.
bool is_known_control(uint8_t code);

}  // namespace qxprint
