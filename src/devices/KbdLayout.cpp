#include "devices/KbdLayout.h"

#include <array>

#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "devices/Keyboard.h"

namespace {

constexpr const char* layoutWords[] = {"qwerty", "jcuken", "smart"};

// Letter keys by position. Index = HostKey: HK_A (1) to HK_GRAVE (49) for
// qwerty, to HK_PERIOD (51) for jcuken; 0 = not a letter key of the layout.
constexpr MachineKey qwertyTable[HK_GRAVE + 1] = {
    MK_NONE,
    MK_A, MK_B, MK_C, MK_D, MK_E, MK_F, MK_G, MK_H,   // HK_A ... HK_H
    MK_I, MK_J, MK_K, MK_L, MK_M, MK_N, MK_O, MK_P,   // HK_I ... HK_P
    MK_Q, MK_R, MK_S, MK_T, MK_U, MK_V, MK_W, MK_X,   // HK_Q ... HK_X
    MK_Y, MK_Z,                                       // HK_Y, HK_Z
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // HK_1 ... HK_5
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // HK_6 ... HK_0
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // RETURN ESCAPE BACKSPACE TAB SPACE
    MK_NONE, MK_NONE,                                 // MINUS EQUALS
    MK_LBRACKET, MK_RBRACKET, MK_BACKSLASH,           // [ ] backslash
    MK_NONE, MK_CARET, MK_AT,                         // ; ' `
};

// The machine key whose Cyrillic letter a Russian host keyboard shows there.
constexpr MachineKey jcukenTable[HK_PERIOD + 1] = {
    MK_NONE,
    MK_F, MK_I, MK_S, MK_W, MK_U, MK_A, MK_P, MK_R,   // HK_A ... HK_H:  Ф И С В У А П Р
    MK_LBRACKET, MK_O, MK_L, MK_D, MK_X, MK_T, MK_RBRACKET, MK_Z, // HK_I ... HK_P: Ш О Л Д Ь Т Щ З
    MK_J, MK_K, MK_Y, MK_E, MK_G, MK_M, MK_C, MK_CARET, // HK_Q ... HK_X: Й К Ы Е Г М Ц Ч
    MK_N, MK_Q,                                       // HK_Y, HK_Z:     Н Я
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // HK_1 ... HK_5
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // HK_6 ... HK_0
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE,      // RETURN ESCAPE BACKSPACE TAB SPACE
    MK_NONE, MK_NONE,                                 // MINUS EQUALS
    MK_H, MK_NONE, MK_NONE,                           // [ ] backslash:  Х
    MK_V, MK_BACKSLASH, MK_NONE,                      // ; ' `:          Ж Э
    MK_B, MK_AT,                                      // , .:            Б Ю
};

// Keys that mean the same in every positional layout.
constexpr HostKeyPair commonPairs[] = {
    {HK_1, MK_1}, {HK_2, MK_2}, {HK_3, MK_3}, {HK_4, MK_4}, {HK_5, MK_5},
    {HK_6, MK_6}, {HK_7, MK_7}, {HK_8, MK_8}, {HK_9, MK_9}, {HK_0, MK_0},
    {HK_RETURN, MK_CR}, {HK_KP_ENTER, MK_CR},
    {HK_ESCAPE, MK_ESC},
    {HK_BACKSPACE, MK_BACKSPACE},
    {HK_TAB, MK_TAB},
    {HK_SPACE, MK_SPACE},
    {HK_MINUS, MK_MINUS},
    {HK_EQUALS, MK_COLON},
    {HK_SEMICOLON, MK_SEMICOLON},
    {HK_COMMA, MK_COMMA},
    {HK_PERIOD, MK_PERIOD},
    {HK_SLASH, MK_SLASH},
    {HK_F1, MK_F1}, {HK_F2, MK_F2}, {HK_F3, MK_F3}, {HK_F4, MK_F4}, {HK_F5, MK_F5},
    {HK_INSERT, MK_RUSLAT}, {HK_RCTRL, MK_RUSLAT},
    {HK_LEFT, MK_LEFT}, {HK_UP, MK_UP}, {HK_RIGHT, MK_RIGHT}, {HK_DOWN, MK_DOWN},
    {HK_LSHIFT, MK_SHIFT}, {HK_RSHIFT, MK_SHIFT},
    {HK_KP_8, MK_UP}, {HK_KP_2, MK_DOWN}, {HK_KP_4, MK_LEFT}, {HK_KP_6, MK_RIGHT},
    {HK_KP_0, MK_RUSLAT},
};

// The keypad when it stands in for a joystick.
constexpr HostKeyPair joystickPairs[] = {
    {HK_KP_8, MK_JOY_UP}, {HK_KP_2, MK_JOY_DOWN}, {HK_KP_4, MK_JOY_LEFT}, {HK_KP_6, MK_JOY_RIGHT},
    {HK_KP_5, MK_JOY_FIRE2}, {HK_KP_0, MK_JOY_FIRE2},
};

template <size_t N>
constexpr std::array<MachineKey, hostKeyCount> indexByHostKey(const HostKeyPair (&pairs)[N])
{
    std::array<MachineKey, hostKeyCount> table{};
    for (const HostKeyPair& pair : pairs)
        table[pair.host] = pair.machine;
    return table;
}

constexpr auto commonTable = indexByHostKey(commonPairs);
constexpr auto joystickTable = indexByHostKey(joystickPairs);

struct CharKey {
    char ch;
    MachineKey key;
    bool shift;
};

// Punctuation and symbols of the shared keys; letters and digits are ranges.
constexpr CharKey symbolChars[] = {
    {'!', MK_1, true}, {'"', MK_2, true}, {'#', MK_3, true}, {'$', MK_4, true}, {'%', MK_5, true},
    {'&', MK_6, true}, {'\'', MK_7, true}, {'(', MK_8, true}, {')', MK_9, true},
    {':', MK_COLON, false}, {'*', MK_COLON, true},
    {';', MK_SEMICOLON, false}, {'+', MK_SEMICOLON, true},
    {',', MK_COMMA, false}, {'<', MK_COMMA, true},
    {'-', MK_MINUS, false}, {'=', MK_MINUS, true},
    {'.', MK_PERIOD, false}, {'>', MK_PERIOD, true},
    {'/', MK_SLASH, false}, {'?', MK_SLASH, true},
    {'@', MK_AT, true},
    {'[', MK_LBRACKET, false}, {']', MK_RBRACKET, false}, {'\\', MK_BACKSLASH, false},
    {'^', MK_CARET, false}, {'_', MK_BACKSPACE, false},
    {'|', MK_BACKSLASH, true},
};

// The machine key of each Cyrillic letter, U+0410 (А) to U+042F (Я); the small
// letters U+0430 to U+044F use the same keys.
constexpr MachineKey cyrillicKeys[32] = {
    MK_A, MK_B, MK_W, MK_G, MK_D, MK_E, MK_V, MK_Z,                              // А Б В Г Д Е Ж З
    MK_I, MK_J, MK_K, MK_L, MK_M, MK_N, MK_O, MK_P,                              // И Й К Л М Н О П
    MK_R, MK_S, MK_T, MK_U, MK_F, MK_H, MK_C, MK_CARET,                          // Р С Т У Ф Х Ц Ч
    MK_LBRACKET, MK_RBRACKET, MK_BACKSPACE, MK_Y, MK_X, MK_BACKSLASH, MK_AT, MK_Q, // Ш Щ Ъ Ы Ь Э Ю Я
};

constexpr unsigned cyrillicCapitalA = 0x0410;
constexpr unsigned cyrillicSmallA = 0x0430;
constexpr unsigned cyrillicLetterCount = 32;

MachineKey offsetKey(MachineKey first, unsigned offset)
{
    return static_cast<MachineKey>(first + static_cast<int>(offset));
}

} // namespace

bool KbdLayout::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "layout") {
        int mode = parseEnum(values[0], layoutWords);
        if (mode < 0)
            return false;
        layout = mode;
        return true;
    }
    return false;
}

std::string KbdLayout::getPropertyValue(const std::string& propertyName)
{
    std::string value = EmuObject::getPropertyValue(propertyName);
    if (!value.empty())
        return value;
    if (propertyName == "layout")
        return layout == LAYOUT_QWERTY ? "qwerty" : layout == LAYOUT_JCUKEN ? "jcuken" : "smart";
    return std::string();
}

MachineKey KbdLayout::translateKey(HostKey key)
{
    return translateCommonKey(key);
}

MachineKey KbdLayout::translateChar(unsigned ch, HostKey key, bool& shift, bool& lang)
{
    (void)key;
    return translateCommonChar(ch, shift, lang);
}

bool KbdLayout::handleSpecialKey(HostKey key)
{
    (void)key;
    return false;
}

MachineKey KbdLayout::translateCommonKey(HostKey key) const
{
    if (key <= HK_NONE || key >= hostKeyCount)
        return MK_NONE;
    MachineKey letter = MK_NONE;
    if (layout == LAYOUT_JCUKEN) {
        if (key <= HK_PERIOD)
            letter = jcukenTable[key];
    } else if (key <= HK_GRAVE) {
        letter = qwertyTable[key];
    }
    if (letter != MK_NONE)
        return letter;
    if (numpadJoystick && joystickTable[key] != MK_NONE)
        return joystickTable[key];
    return commonTable[key];
}

MachineKey KbdLayout::translateCommonChar(unsigned ch, bool& shift, bool& lang)
{
    shift = false;
    lang = false;
    if (ch >= '0' && ch <= '9')
        return offsetKey(MK_0, ch - '0');
    if (ch >= 'a' && ch <= 'z')
        return offsetKey(MK_A, ch - 'a');
    if (ch >= 'A' && ch <= 'Z') {
        shift = true;
        return offsetKey(MK_A, ch - 'A');
    }
    if (ch >= cyrillicSmallA && ch < cyrillicSmallA + cyrillicLetterCount) {
        lang = true;
        return cyrillicKeys[ch - cyrillicSmallA];
    }
    if (ch >= cyrillicCapitalA && ch < cyrillicCapitalA + cyrillicLetterCount) {
        shift = true;
        lang = true;
        return cyrillicKeys[ch - cyrillicCapitalA];
    }
    for (const CharKey& entry : symbolChars) {
        if (ch == static_cast<unsigned char>(entry.ch)) {
            shift = entry.shift;
            return entry.key;
        }
    }
    return MK_NONE;
}

Keyboard* KbdLayout::machineKeyboard() const
{
    return platform ? platform->getKeyboard() : nullptr;
}

void KbdLayout::processKey(HostKey key, bool pressed, unsigned ch)
{
    if (pressed && handleSpecialKey(key))
        return;
    Keyboard* kb = machineKeyboard();
    if (!kb)
        return;

    if (layout == LAYOUT_QWERTY || layout == LAYOUT_JCUKEN) {
        kb->setKeyState(translateKey(key), pressed);
        return;
    }
    if (layout != LAYOUT_SMART)
        return;

    bool shiftNeeded = false;
    bool langNeeded = false;
    if (key != HK_NONE) {
        MachineKey m = translateChar(ch, key, shiftNeeded, langNeeded);
        if (m == MK_NONE)
            pressByPosition(*kb, key, pressed);
        else
            typeCharacter(*kb, m, pressed, shiftNeeded, langNeeded);
        return;
    }

    MachineKey m = translateChar(ch, lastHostKey, shiftNeeded, langNeeded);
    if (m == MK_NONE) {
        pressByPosition(*kb, HK_NONE, pressed);
        return;
    }
    // The key-down already pressed the key at that position; it gives way to
    // the key that really types the character.
    if (lastMachineKey != MK_NONE)
        kb->setKeyState(lastMachineKey, false);
    typeCharacter(*kb, m, pressed, shiftNeeded, langNeeded);
}

void KbdLayout::typeCharacter(Keyboard& kb, MachineKey key, bool pressed, bool shiftNeeded, bool langNeeded)
{
    lastMachineKey = MK_NONE;
    lastHostKey = HK_NONE;
    // On the press the machine's Shift takes the state the character needs; on
    // the release it returns to the state of the host's Shift.
    if (shiftNeeded != shiftPressed)
        kb.setKeyState(MK_SHIFT, pressed == shiftNeeded);
    if (langKeyIsToggle) {
        kb.setKeyState(MK_K99, pressed && langNeeded);
        if (langState && !langNeeded)
            kb.setKeyState(MK_K98, pressed);
        if (!pressed)
            langState = langNeeded;
    } else if (langNeeded != langPressed) {
        kb.setKeyState(MK_RUSLAT, pressed == langNeeded);
    }
    kb.setKeyState(key, pressed);
}

void KbdLayout::pressByPosition(Keyboard& kb, HostKey key, bool pressed)
{
    MachineKey g = translateKey(key);
    if (g == MK_SHIFT) {
        shiftPressed = pressed;
        kb.setKeyState(MK_SHIFT, pressed);
    } else if (g == MK_RUSLAT) {
        langPressed = pressed;
        kb.setKeyState(MK_RUSLAT, pressed);
    } else {
        kb.setKeyState(g, pressed);
        if (pressed) {
            lastMachineKey = g;
            lastHostKey = key;
        }
    }
}

void KbdLayout::resetKeys()
{
    if (Keyboard* kb = machineKeyboard())
        kb->clearKeys();
    shiftPressed = false;
    lastMachineKey = MK_NONE;
    lastHostKey = HK_NONE;
}
