#include "host/PalKeys.h"

#include <cstdint>

namespace {

constexpr int firstScanCode = 4;
constexpr int scanCodeCount = 228; // scan codes 4 to 231
constexpr int hotKeyCount = 65;    // HK_A to HK_F12

// Indexed by SDL scan code minus 4, sixteen codes a row.
constexpr uint8_t hostKeyTable[scanCodeCount] = {
    // scan codes 4-19: letters A to P
    HK_A, HK_B, HK_C, HK_D, HK_E, HK_F, HK_G, HK_H, HK_I, HK_J, HK_K, HK_L, HK_M, HK_N, HK_O, HK_P,
    // 20-35: Q to Z, digits 1 to 6
    HK_Q, HK_R, HK_S, HK_T, HK_U, HK_V, HK_W, HK_X, HK_Y, HK_Z, HK_1, HK_2, HK_3, HK_4, HK_5, HK_6,
    // 36-51: digits 7 to 0, Return ... backslash, non-US hash (as backslash), semicolon
    HK_7, HK_8, HK_9, HK_0, HK_RETURN, HK_ESCAPE, HK_BACKSPACE, HK_TAB,
    HK_SPACE, HK_MINUS, HK_EQUALS, HK_LBRACKET, HK_RBRACKET, HK_BACKSLASH, HK_BACKSLASH, HK_SEMICOLON,
    // 52-67: apostrophe ... Caps Lock, F1 to F10
    HK_APOSTROPHE, HK_GRAVE, HK_COMMA, HK_PERIOD, HK_SLASH, HK_CAPSLOCK, HK_F1, HK_F2,
    HK_F3, HK_F4, HK_F5, HK_F6, HK_F7, HK_F8, HK_F9, HK_F10,
    // 68-83: F11, F12, the editing and cursor block, Num Lock
    HK_F11, HK_F12, HK_PRINTSCREEN, HK_SCROLLLOCK, HK_PAUSE, HK_INSERT, HK_HOME, HK_PAGEUP,
    HK_DELETE, HK_END, HK_PAGEDOWN, HK_RIGHT, HK_LEFT, HK_DOWN, HK_UP, HK_NUMLOCK,
    // 84-99: the keypad
    HK_KP_DIVIDE, HK_KP_MULTIPLY, HK_KP_MINUS, HK_KP_PLUS, HK_KP_ENTER, HK_KP_1, HK_KP_2, HK_KP_3,
    HK_KP_4, HK_KP_5, HK_KP_6, HK_KP_7, HK_KP_8, HK_KP_9, HK_KP_0, HK_KP_PERIOD,
    // 100-115: non-US backslash (as backslash), application (menu) key
    HK_BACKSLASH, HK_MENU, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 116-131
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 132-147
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 148-163
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 164-179
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 180-195
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 196-211
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 212-227: left Ctrl, Shift, Alt, GUI
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, HK_LCTRL, HK_LSHIFT, HK_LALT, HK_LWIN,
    // 228-231: right Ctrl, Shift, Alt, GUI
    HK_RCTRL, HK_RSHIFT, HK_RALT, HK_RWIN,
};

// Indexed by host key minus 1 (HK_A to HK_F12), sixteen keys a row.
constexpr uint8_t hotKeyTable[hotKeyCount] = {
    // A to P
    CMD_DISK_A, CMD_DISK_B, CMD_TOGGLE_COLOR_MODE, CMD_DEBUG,
    CMD_LOAD_RAM_DISK, CMD_TOGGLE_ALT_RENDERER, 0, CMD_SCREENSHOT,
    0, CMD_LAYOUT_JCUKEN, CMD_LAYOUT_SMART, CMD_LOAD_FILE,
    CMD_MAXIMIZE, CMD_TOGGLE_WIDE_SCREEN, 0, CMD_TOGGLE_PAUSE,
    // Q to Z, 1 to 6
    CMD_LAYOUT_QWERTY, CMD_TOGGLE_ASPECT, CMD_TOGGLE_ANTIALIASING, 0,
    CMD_TOGGLE_MUTE, CMD_TOGGLE_VISIBLE_AREA, CMD_OPEN_TAPE, CMD_QUIT,
    0, 0, CMD_SCALE_1X, CMD_SCALE_2X,
    CMD_SCALE_3X, CMD_SCALE_4X, CMD_SCALE_5X, CMD_SCALE_2X3,
    // 7 to 0, Return ... semicolon, apostrophe
    CMD_SCALE_3X5, 0, CMD_SCALE_FIT, CMD_SCALE_FIT_KEEP_AR,
    CMD_TOGGLE_FULLSCREEN, 0, 0, 0,
    0, 0, 0, 0,
    0, 0, 0, 0,
    // grave ... Caps Lock, F1 to F11
    0, 0, 0, 0,
    0, CMD_SETTINGS, 0, CMD_LOAD_AND_RUN,
    0, 0, 0, 0,
    CMD_RELOAD_PLATFORM, CMD_CHOOSE_PLATFORM, CMD_CLOSE_WINDOW, CMD_RESET,
    // F12
    CMD_PLATFORM_SETTINGS,
};

} // namespace

HostKey hostKeyFromScanCode(int scanCode)
{
    if (scanCode < firstScanCode || scanCode >= firstScanCode + scanCodeCount)
        return HK_NONE;
    return static_cast<HostKey>(hostKeyTable[scanCode - firstScanCode]);
}

EmuCommand translateHotKey(HostKey key, bool pressed, bool altOrGui)
{
    if (pressed && altOrGui) {
        if (key >= 1 && key <= hotKeyCount)
            return static_cast<EmuCommand>(hotKeyTable[key - 1]);
        return CMD_NONE;
    }
    // End is the fast key while held; its release counts with Alt held too,
    // or a fast run started without Alt would never end.
    if (key == HK_END)
        return pressed ? CMD_FAST_ON : CMD_FAST_OFF;
    if (key == HK_PAUSE && pressed)
        return CMD_TOGGLE_PAUSE;
    return CMD_NONE;
}
