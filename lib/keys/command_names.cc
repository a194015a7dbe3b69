// The names of the editor commands, by command number.
#include "keys/key_tables.h"

// Gives the name of each editor command, indexed by command number, with all 130 entries, 0 to
// 129, written out. Entry 129 is the empty string. The numbers are shared with the default binding
// tables, with the key binding file (which stores them as 16-bit values), and with the tests. The
// default character map computes 61 to 87 as 60 plus the control code, so ^A gives Options (61)
// and Esc gives Menus (87). Inserting or removing an entry shifts every later number, which
// silently rebinds keys and changes what stored files mean. A command number outside 0 to 129 has
// no entry here.
const std::array<const char*, command_count> command_names = {
    "Null",                   // 0
    "Write config",           // 1
    "Read config",            // 2
    "Write macros",           // 3
    "Read macros",            // 4
    "Home",                   // 5
    "Row up",                 // 6
    "Page up",                // 7
    "Col left",               // 8
    "Col right",              // 9
    "End of screen",          // 10
    "Row down",               // 11
    "Page down",              // 12
    "Start of file",          // 13
    "End of file",            // 14
    "Word right",             // 15
    "Word left",              // 16
    "Left of screen",         // 17
    "Right of screen",        // 18
    "Insert/Overstrike",      // 19
    "Delete char",            // 20
    "Mark start",             // 21
    "Mark end",               // 22
    "Grab",                   // 23
    "Cut",                    // 24
    "Shift left",             // 25
    "Shift right",            // 26
    "Copy",                   // 27
    "Paste",                  // 28
    "Unmark",                 // 29
    "Paste window",           // 30
    "Mark col start",         // 31
    "Mark col end",           // 32
    "Grab col",               // 33
    "Cut col",                // 34
    "Remove col",             // 35
    "Replace col",            // 36
    "Copy col",               // 37
    "Paste col",              // 38
    "Clear paste",            // 39
    "Change case region",     // 40
    "Window 1",               // 41
    "Window 2",               // 42
    "Window 3",               // 43
    "Window 4",               // 44
    "Window 5",               // 45
    "Window 6",               // 46
    "Window 7",               // 47
    "Window 8",               // 48
    "Window 9",               // 49
    "Window 10",              // 50
    "DOS window",             // 51
    "Exit to DOS",            // 52
    "Backup file",            // 53
    "Kill window",            // 54
    "Expand",                 // 55
    "Select",                 // 56
    "Frame/Move",             // 57
    "Edit screen",            // 58
    "Color/B&W",              // 59
    "Select color",           // 60
    "Options",                // 61
    "Bullet",                 // 62
    "ASCII chart",            // 63
    "Delete line",            // 64
    "End of line",            // 65
    "Find",                   // 66
    "Goto",                   // 67
    "Backspace",              // 68
    "Tab",                    // 69
    "Return",                 // 70
    "Break line",             // 71
    "Insert line",            // 72
    "Return & insert line",   // 73
    "New file",               // 74
    "Tab left",               // 75
    "Adjust paragraph",       // 76
    "Insert special char",    // 77
    "Find & Replace",         // 78
    "Status",                 // 79
    "Transpose",              // 80
    "Undelete line",          // 81
    "Define macro",           // 82
    "Delete to eol",          // 83
    "Execute macro",          // 84
    "Yank line",              // 85
    "Exit",                   // 86
    "Menus",                  // 87
    "Settings",               // 88
    "Bullet off",             // 89
    "Center line",            // 90
    "Delete block",           // 91
    "Repeat menu command",    // 92
    "Repeat find",            // 93
    "Switch to file",         // 94
    "Ruler",                  // 95
    "Join line",              // 96
    "Last DOS command",       // 97
    "Delete macro",           // 98
    "Reread file",            // 99
    "Adjust block",           // 100
    "Line drawing",           // 101
    "Repeat replace",         // 102
    "Status color",           // 103
    "Change case",            // 104
    "Undo",                   // 105
    "Name macro",             // 106
    "Write file",             // 107
    "Execute named macro",    // 108
    "Abort",                  // 109
    "Insert number",          // 110
    "Write bindings",         // 111
    "Delete word",            // 112
    "Self insert",            // 113
    "Read bindings",          // 114
    "Show bindings",          // 115
    "Repeat key",             // 116
    "Adjust special \x14",    // 117: ends in the paragraph sign of code page 437
    "LNG window",             // 118
    "Break & Next Line",      // 119
    "Insert file",            // 120
    "Search reverse",         // 121
    "Repeat search reverse",  // 122
    "Goto start marker",      // 123
    "Expand LNG",             // 124
    "Set Delimeters",         // 125
    "Help",                   // 126
    "Do command",             // 127
    "Switch to Window",       // 128
    "",                       // 129
};
