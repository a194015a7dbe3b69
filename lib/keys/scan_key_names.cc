// The names of the extended keys, by scan code. 0xE0 stands for Alt and 0x7F for
// Shift; codes without a key of their own have the empty name.
#include "keys/key_tables.h"

const std::array<const char*, scan_code_count> scan_key_names = {
    "",              // 0x00
    "",              // 0x01
    "",              // 0x02
    "",              // 0x03
    "",              // 0x04
    "",              // 0x05
    "",              // 0x06
    "",              // 0x07
    "",              // 0x08
    "",              // 0x09
    "",              // 0x0A
    "",              // 0x0B
    "",              // 0x0C
    "",              // 0x0D
    "",              // 0x0E
    "\xB3\x11\xC4",  // 0x0F Shift+Tab: a drawn back-tab arrow
    "\xE0"
    "Q",  // 0x10 Alt+Q
    "\xE0"
    "W",  // 0x11 Alt+W
    "\xE0"
    "E",  // 0x12 Alt+E
    "\xE0"
    "R",  // 0x13 Alt+R
    "\xE0"
    "T",  // 0x14 Alt+T
    "\xE0"
    "Y",  // 0x15 Alt+Y
    "\xE0"
    "U",  // 0x16 Alt+U
    "\xE0"
    "I",  // 0x17 Alt+I
    "\xE0"
    "O",  // 0x18 Alt+O
    "\xE0"
    "P",  // 0x19 Alt+P
    "",   // 0x1A
    "",   // 0x1B
    "",   // 0x1C
    "",   // 0x1D
    "\xE0"
    "A",  // 0x1E Alt+A
    "\xE0"
    "S",  // 0x1F Alt+S
    "\xE0"
    "D",  // 0x20 Alt+D
    "\xE0"
    "F",  // 0x21 Alt+F
    "\xE0"
    "G",  // 0x22 Alt+G
    "\xE0"
    "H",  // 0x23 Alt+H
    "\xE0"
    "J",  // 0x24 Alt+J
    "\xE0"
    "K",  // 0x25 Alt+K
    "\xE0"
    "L",  // 0x26 Alt+L
    "",   // 0x27
    "",   // 0x28
    "",   // 0x29
    "",   // 0x2A
    "",   // 0x2B
    "\xE0"
    "Z",  // 0x2C Alt+Z
    "\xE0"
    "X",  // 0x2D Alt+X
    "\xE0"
    "C",  // 0x2E Alt+C
    "\xE0"
    "V",  // 0x2F Alt+V
    "\xE0"
    "B",  // 0x30 Alt+B
    "\xE0"
    "N",  // 0x31 Alt+N
    "\xE0"
    "M",      // 0x32 Alt+M
    "",       // 0x33
    "",       // 0x34
    "",       // 0x35
    "",       // 0x36
    "",       // 0x37
    "",       // 0x38
    "",       // 0x39
    "",       // 0x3A
    "F1",     // 0x3B
    "F2",     // 0x3C
    "F3",     // 0x3D
    "F4",     // 0x3E
    "F5",     // 0x3F
    "F6",     // 0x40
    "F7",     // 0x41
    "F8",     // 0x42
    "F9",     // 0x43
    "F10",    // 0x44
    "",       // 0x45
    "",       // 0x46
    "Home",   // 0x47
    "Up",     // 0x48
    "PgUp",   // 0x49
    "",       // 0x4A
    "Left",   // 0x4B
    "",       // 0x4C
    "Right",  // 0x4D
    "",       // 0x4E
    "End",    // 0x4F
    "Down",   // 0x50
    "PgDn",   // 0x51
    "Ins",    // 0x52
    "Del",    // 0x53
    "\x7F"
    "F1",  // 0x54 Shift+F1
    "\x7F"
    "F2",  // 0x55 Shift+F2
    "\x7F"
    "F3",  // 0x56 Shift+F3
    "\x7F"
    "F4",  // 0x57 Shift+F4
    "\x7F"
    "F5",  // 0x58 Shift+F5
    "\x7F"
    "F6",  // 0x59 Shift+F6
    "\x7F"
    "F7",  // 0x5A Shift+F7
    "\x7F"
    "F8",  // 0x5B Shift+F8
    "\x7F"
    "F9",  // 0x5C Shift+F9
    "\x7F"
    "F10",   // 0x5D Shift+F10
    "^F1",   // 0x5E
    "^F2",   // 0x5F
    "^F3",   // 0x60
    "^F4",   // 0x61
    "^F5",   // 0x62
    "^F6",   // 0x63
    "^F7",   // 0x64
    "^F8",   // 0x65
    "^F9",   // 0x66
    "^F10",  // 0x67
    "\xE0"
    "F1",  // 0x68 Alt+F1
    "\xE0"
    "F2",  // 0x69 Alt+F2
    "\xE0"
    "F3",  // 0x6A Alt+F3
    "\xE0"
    "F4",  // 0x6B Alt+F4
    "\xE0"
    "F5",  // 0x6C Alt+F5
    "\xE0"
    "F6",  // 0x6D Alt+F6
    "\xE0"
    "F7",  // 0x6E Alt+F7
    "\xE0"
    "F8",  // 0x6F Alt+F8
    "\xE0"
    "F9",  // 0x70 Alt+F9
    "\xE0"
    "F10",     // 0x71 Alt+F10
    "^PrtSc",  // 0x72
    "^Left",   // 0x73
    "^Right",  // 0x74
    "^End",    // 0x75
    "^PgDn",   // 0x76
    "^Home",   // 0x77
    "\xE0"
    "1",  // 0x78 Alt+1
    "\xE0"
    "2",  // 0x79 Alt+2
    "\xE0"
    "3",  // 0x7A Alt+3
    "\xE0"
    "4",  // 0x7B Alt+4
    "\xE0"
    "5",  // 0x7C Alt+5
    "\xE0"
    "6",  // 0x7D Alt+6
    "\xE0"
    "7",  // 0x7E Alt+7
    "\xE0"
    "8",  // 0x7F Alt+8
    "\xE0"
    "9",  // 0x80 Alt+9
    "\xE0"
    "0",  // 0x81 Alt+0
    "\xE0"
    "-",  // 0x82 Alt+-
    "\xE0"
    "=",      // 0x83 Alt+=
    "^PgUp",  // 0x84
};
