/*
 * Holds the ESC command list as a constant array and builds, at compile time, a 256-entry index
 * from the byte after ESC to its entry, so a lookup is one array access. find_esc_command copies
 * the entry out or reports that no command has that byte, and the begin/end pair hands out the
 * array itself in written order. is_known_control is a separate switch over lone control bytes and
 * does not consult the table, so 0x0E and 0x0F count both as lone codes and as ESC SO and ESC SI.
 */
#include "command_table.h"

#include <array>

namespace qxprint {

namespace {

using enum ParamShape;

// Every ESC command of the 9-pin, 24-pin and later dot-matrix language, with the number
// of parameter bytes each takes. Commands the model does not render are still listed so
// that their parameters (and graphics data) never print as characters.
constexpr CommandInfo esc_table[] = {
    {0x0E, fixed, 0, "ESC SO double width for the line"},
    {0x0F, fixed, 0, "ESC SI condensed"},
    {0x19, fixed, 1, "ESC EM paper loading"},
    {' ', fixed, 1, "ESC SP extra space between characters"},
    {'!', fixed, 1, "ESC ! master select"},
    {'#', fixed, 0, "ESC # eighth bit as sent"},
    {'$', fixed, 2, "ESC $ absolute horizontal position"},
    {'%', fixed, 1, "ESC % user-defined characters on/off"},
    {'&', user_chars, 0, "ESC & define user characters"},
    {'(', counted, 0, "ESC ( extended command"},
    {'*', bit_image, 0, "ESC * bit image"},
    {'+', fixed, 1, "ESC + n/360 inch line spacing"},
    {'-', fixed, 1, "ESC - underline"},
    {'.', raster, 0, "ESC . raster graphics"},
    {'/', fixed, 1, "ESC / vertical tab channel"},
    {'0', fixed, 0, "ESC 0 1/8 inch line spacing"},
    {'1', fixed, 0, "ESC 1 7/72 inch line spacing"},
    {'2', fixed, 0, "ESC 2 1/6 inch line spacing"},
    {'3', fixed, 1, "ESC 3 n/216 or n/180 inch line spacing"},
    {'4', fixed, 0, "ESC 4 italic"},
    {'5', fixed, 0, "ESC 5 italic off"},
    {'6', fixed, 0, "ESC 6 upper control codes printable"},
    {'7', fixed, 0, "ESC 7 upper control codes"},
    {'8', fixed, 0, "ESC 8 paper-out sensor off"},
    {'9', fixed, 0, "ESC 9 paper-out sensor on"},
    {':', fixed, 3, "ESC : copy characters to RAM"},
    {'<', fixed, 0, "ESC < one line unidirectional"},
    {'=', fixed, 0, "ESC = eighth bit 0"},
    {'>', fixed, 0, "ESC > eighth bit 1"},
    {'?', fixed, 2, "ESC ? reassign graphics density"},
    {'@', fixed, 0, "ESC @ initialise"},
    {'A', fixed, 1, "ESC A n/72 or n/60 inch line spacing"},
    {'B', nul_list, 0, "ESC B vertical tabs"},
    {'C', page_length, 0, "ESC C page length"},
    {'D', nul_list, 0, "ESC D horizontal tabs"},
    {'E', fixed, 0, "ESC E bold"},
    {'F', fixed, 0, "ESC F bold off"},
    {'G', fixed, 0, "ESC G double-strike"},
    {'H', fixed, 0, "ESC H double-strike off"},
    {'I', fixed, 1, "ESC I printable control codes"},
    {'J', fixed, 1, "ESC J forward feed"},
    {'K', column_data, 0, "ESC K 60 dpi graphics"},
    {'L', column_data, 0, "ESC L 120 dpi graphics"},
    {'M', fixed, 0, "ESC M 12 cpi"},
    {'N', fixed, 1, "ESC N perforation skip"},
    {'O', fixed, 0, "ESC O perforation skip off"},
    {'P', fixed, 0, "ESC P 10 cpi"},
    {'Q', fixed, 1, "ESC Q right margin"},
    {'R', fixed, 1, "ESC R international characters"},
    {'S', fixed, 1, "ESC S superscript or subscript"},
    {'T', fixed, 0, "ESC T superscript and subscript off"},
    {'U', fixed, 1, "ESC U unidirectional"},
    {'W', fixed, 1, "ESC W double width"},
    {'X', fixed, 3, "ESC X pitch and point size"},
    {'Y', column_data, 0, "ESC Y 120 dpi graphics, no adjacent dots"},
    {'Z', column_data, 0, "ESC Z 240 dpi graphics, no adjacent dots"},
    {'\\', fixed, 2, "ESC \\ relative horizontal position"},
    {'^', nine_dot, 0, "ESC ^ 9-dot graphics"},
    {'a', fixed, 1, "ESC a justification"},
    {'b', one_then_list, 0, "ESC b vertical tabs in a channel"},
    {'c', fixed, 2, "ESC c character advance"},
    {'e', fixed, 2, "ESC e fixed tab increment"},
    {'f', fixed, 2, "ESC f horizontal or vertical skip"},
    {'g', fixed, 0, "ESC g 15 cpi"},
    {'i', fixed, 1, "ESC i immediate print"},
    {'j', fixed, 1, "ESC j reverse feed"},
    {'k', fixed, 1, "ESC k typeface"},
    {'l', fixed, 1, "ESC l left margin"},
    {'m', fixed, 1, "ESC m upper control codes"},
    {'p', fixed, 1, "ESC p proportional"},
    {'q', fixed, 1, "ESC q outline and shadow"},
    {'r', fixed, 1, "ESC r colour"},
    {'s', fixed, 1, "ESC s low speed"},
    {'t', fixed, 1, "ESC t character table"},
    {'w', fixed, 1, "ESC w double height"},
    {'x', fixed, 1, "ESC x draft or letter quality"},
};

// Each entry's address goes in the slot of its code; the value-initialised array leaves every
// unlisted slot null. A code listed twice would leave its slot pointing at the later entry.
constexpr std::array<const CommandInfo*, 256> make_index() {
  std::array<const CommandInfo*, 256> index{};
  for (const CommandInfo& c : esc_table) index[c.code] = &c;
  return index;
}

// Built during compilation because both make_index and esc_table are constexpr; the pointers are
// constant expressions since esc_table has static storage.
constexpr std::array<const CommandInfo*, 256> esc_index = make_index();

}  // namespace

// The entry is returned by value, and its name views a string literal, so the copy stays valid.
// For example, 'K' yields column_data with count 0, while 'V' has a null slot and yields nullopt.
std::optional<CommandInfo> find_esc_command(uint8_t code) {
  if (esc_index[code] == nullptr) return std::nullopt;
  return *esc_index[code];
}

// The first entry and one past the last, so iteration follows the array's written order rather
// than the index.
const CommandInfo* esc_commands_begin() { return std::begin(esc_table); }
const CommandInfo* esc_commands_end() { return std::end(esc_table); }

// Exactly the seventeen cases below return true. Printable bytes from 0x20 up (except 0x7F) also
// return false, so false alone does not mark an unknown control code; the byte must also be below
// 0x20.
bool is_known_control(uint8_t code) {
  switch (code) {
    case 0x00:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x18:
    case 0x1B:
    case 0x7F:
      return true;
    default:
      return false;
  }
}

}  // namespace qxprint
