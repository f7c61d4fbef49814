#pragma once
// The keys of the emulated keyboards, one code for every machine. A keyboard
// layout turns a host key or a typed character into one of these; a machine's
// keyboard places it in its own matrix and ignores the codes it lacks.
enum MachineKey {
    MK_NONE = 0, // no key: every keyboard ignores it

    // Digits, 0 first.
    MK_0 = 1,
    MK_1 = 2,
    MK_2 = 3,
    MK_3 = 4,
    MK_4 = 5,
    MK_5 = 6,
    MK_6 = 7,
    MK_7 = 8,
    MK_8 = 9,
    MK_9 = 10,

    // Letters in Latin alphabetical order.
    MK_A = 11,
    MK_B = 12,
    MK_C = 13,
    MK_D = 14,
    MK_E = 15,
    MK_F = 16,
    MK_G = 17,
    MK_H = 18,
    MK_I = 19,
    MK_J = 20,
    MK_K = 21,
    MK_L = 22,
    MK_M = 23,
    MK_N = 24,
    MK_O = 25,
    MK_P = 26,
    MK_Q = 27,
    MK_R = 28,
    MK_S = 29,
    MK_T = 30,
    MK_U = 31,
    MK_V = 32,
    MK_W = 33,
    MK_X = 34,
    MK_Y = 35,
    MK_Z = 36,

    // Punctuation and control keys; the Cyrillic letter the key carries in brackets.
    MK_LBRACKET = 37,   // "[" (Ш)
    MK_RBRACKET = 38,   // "]" (Щ)
    MK_BACKSLASH = 39,  // "\" and "|" (Э)
    MK_CARET = 40,      // "^" (Ч)
    MK_AT = 41,         // "@" (Ю)
    MK_SEMICOLON = 42,  // ";" and "+"
    MK_MINUS = 43,      // "-" and "="
    MK_COLON = 44,      // ":" and "*"
    MK_PERIOD = 45,     // "." and ">"
    MK_COMMA = 46,      // "," and "<"
    MK_SLASH = 47,      // "/" and "?"
    MK_SPACE = 48,
    MK_ESC = 49,
    MK_TAB = 50,
    MK_CR = 51,         // carriage return
    MK_BACKSPACE = 52,  // also "_" and the hard sign

    MK_F1 = 53,
    MK_F2 = 54,
    MK_F3 = 55,
    MK_F4 = 56,
    MK_F5 = 57,

    MK_LEFT = 58,
    MK_UP = 59,
    MK_RIGHT = 60,
    MK_DOWN = 61,
    MK_SHIFT = 62,
    MK_CTRL = 63,
    MK_RUSLAT = 64, // the language key

    // Machine-specific keys: the machine's layout and key table say which host
    // key gives each and where it sits. The standard layout gives 65 to 73; 98 and
    // 99 are the two language keys of a machine whose language key toggles.
    MK_K65 = 65,
    MK_K66 = 66,
    MK_K67 = 67,
    MK_K68 = 68,
    MK_K69 = 69,
    MK_K70 = 70,
    MK_K71 = 71,
    MK_K72 = 72,
    MK_K73 = 73,
    MK_K74 = 74,
    MK_K75 = 75,
    MK_K76 = 76,
    MK_K77 = 77,
    MK_K78 = 78,
    MK_K79 = 79,
    MK_K80 = 80,
    MK_K81 = 81,
    MK_K82 = 82,
    MK_K83 = 83,
    MK_K84 = 84,
    MK_K85 = 85,
    MK_K86 = 86,
    MK_K87 = 87,
    MK_K88 = 88,
    MK_K89 = 89,
    MK_K90 = 90,
    MK_K91 = 91,
    MK_K92 = 92,
    MK_K93 = 93,
    MK_K94 = 94,
    MK_K95 = 95,
    MK_K96 = 96,
    MK_K97 = 97,
    MK_K98 = 98,
    MK_K99 = 99,

    MK_JOY_UP = 100,
    MK_JOY_DOWN = 101,
    MK_JOY_LEFT = 102,
    MK_JOY_RIGHT = 103,
    MK_JOY_FIRE1 = 104,
    MK_JOY_FIRE2 = 105,
};

constexpr int machineKeyCount = 106;
