#pragma once
// The debugger's 16 colours (0x00RRGGBB) and the indexes it draws with; the
// six indexes without a name are never drawn with.
#include <cstdint>

enum DebugColor {
    DC_INPUT_BG = 0,   // background of the input line
    DC_SCREEN_BG = 1,  // background of the screen
    DC_SELECTION = 3,  // selection and highlight background
    DC_KEY_BG = 5,     // background of key names in the help line
    DC_HEADER = 7,     // headers, help text, breakpoint marks "x"
    DC_INPUT = 10,     // input text, the text of an empty breakpoint panel
    DC_LABEL = 11,     // labels, addresses, device information
    DC_BREAKPOINT = 12, // breakpoint addresses and marks
    DC_CHANGED = 14,   // changed values (initial cell colour)
    DC_VALUE = 15,     // values, code
};

inline constexpr uint32_t debugPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
