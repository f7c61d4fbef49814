/*
 * Checks the tables that turn host keys and typed characters into keys of the emulated machine.
 * Two ways are covered: translateKey goes by the position of the host key and the chosen layout,
 * while the character functions also answer whether Shift and the language key must be held. The
 * base tables are tested first, then what the RK layout changes in them. The last test covers
 * choosing the layout by property or by number.
 */
#include <gtest/gtest.h>

#include "core/PropertyValueList.h"
#include "devices/KbdLayout.h"
#include "devices/RkKbdLayout.h"
#include "support/TestEmulation.h"

namespace {

// One translation by position; MK_NONE as the expected key means that the layout has nothing for
// that host key.
struct KeyCase {
    int layout;
    HostKey host;
    MachineKey expected;
};

class PositionalLayout : public testing::TestWithParam<KeyCase> {};

TEST_P(PositionalLayout, TranslatesHostKey)
{
    // Declared before the layout, so that it is destroyed after it.
    TestEmulation emulation;
    KbdLayout layout;
    layout.setLayout(GetParam().layout);
    EXPECT_EQ(layout.translateKey(GetParam().host), GetParam().expected);
}

constexpr int qwerty = KbdLayout::LAYOUT_QWERTY;
constexpr int jcuken = KbdLayout::LAYOUT_JCUKEN;
constexpr int smart = KbdLayout::LAYOUT_SMART;

// In jcuken a host key gives the machine key that carries the Cyrillic letter found there on a
// Russian keyboard: the semicolon key has ж, which sits on V. Keys without such a partner, like
// the right bracket, give MK_NONE instead of falling back to qwerty.
INSTANTIATE_TEST_SUITE_P(Tables, PositionalLayout,
    testing::Values(
        KeyCase{qwerty, HK_A, MK_A}, KeyCase{qwerty, HK_Z, MK_Z}, KeyCase{qwerty, HK_LBRACKET, MK_LBRACKET},
        KeyCase{qwerty, HK_BACKSLASH, MK_BACKSLASH}, KeyCase{qwerty, HK_APOSTROPHE, MK_CARET},
        KeyCase{qwerty, HK_GRAVE, MK_AT}, KeyCase{qwerty, HK_SEMICOLON, MK_SEMICOLON},
        KeyCase{qwerty, HK_PERIOD, MK_PERIOD},
        KeyCase{jcuken, HK_A, MK_F}, KeyCase{jcuken, HK_Q, MK_J}, KeyCase{jcuken, HK_I, MK_LBRACKET},
        KeyCase{jcuken, HK_O, MK_RBRACKET}, KeyCase{jcuken, HK_X, MK_CARET}, KeyCase{jcuken, HK_LBRACKET, MK_H},
        KeyCase{jcuken, HK_SEMICOLON, MK_V}, KeyCase{jcuken, HK_APOSTROPHE, MK_BACKSLASH},
        KeyCase{jcuken, HK_COMMA, MK_B}, KeyCase{jcuken, HK_PERIOD, MK_AT},
        KeyCase{jcuken, HK_RBRACKET, MK_NONE}, KeyCase{jcuken, HK_BACKSLASH, MK_NONE},
        KeyCase{jcuken, HK_GRAVE, MK_NONE},
        // The common table, the same in every layout.
        KeyCase{qwerty, HK_EQUALS, MK_COLON}, KeyCase{jcuken, HK_EQUALS, MK_COLON},
        KeyCase{smart, HK_EQUALS, MK_COLON}, KeyCase{jcuken, HK_1, MK_1}, KeyCase{qwerty, HK_0, MK_0},
        KeyCase{qwerty, HK_KP_ENTER, MK_CR}, KeyCase{qwerty, HK_INSERT, MK_RUSLAT},
        KeyCase{qwerty, HK_RCTRL, MK_RUSLAT}, KeyCase{qwerty, HK_RSHIFT, MK_SHIFT},
        KeyCase{qwerty, HK_KP_8, MK_UP}, KeyCase{qwerty, HK_KP_0, MK_RUSLAT}, KeyCase{qwerty, HK_KP_5, MK_NONE},
        KeyCase{qwerty, HK_F5, MK_F5}, KeyCase{qwerty, HK_F6, MK_NONE}, KeyCase{qwerty, HK_LCTRL, MK_NONE},
        KeyCase{qwerty, HK_NONE, MK_NONE}));

class JoystickLayout : public KbdLayout {
public:
    // The flag is set from a derived class, as a machine's own layout would do it.
    JoystickLayout() { numpadJoystick = true; }
};

// With the flag on, the numeric keypad no longer doubles the cursor keys: KP 8 gives the
// joystick's up instead of MK_UP, and KP 5, otherwise without a key, becomes a fire button. The
// real cursor keys keep their meaning.
TEST(KbdLayout, NumpadJoystick)
{
    TestEmulation emulation;
    JoystickLayout layout;
    EXPECT_EQ(layout.translateKey(HK_KP_0), MK_JOY_FIRE2);
    EXPECT_EQ(layout.translateKey(HK_KP_5), MK_JOY_FIRE2);
    EXPECT_EQ(layout.translateKey(HK_KP_8), MK_JOY_UP);
    EXPECT_EQ(layout.translateKey(HK_KP_2), MK_JOY_DOWN);
    EXPECT_EQ(layout.translateKey(HK_KP_4), MK_JOY_LEFT);
    EXPECT_EQ(layout.translateKey(HK_KP_6), MK_JOY_RIGHT);
    EXPECT_EQ(layout.translateKey(HK_UP), MK_UP);
}

// A character, the key that types it and whether Shift and the language key go with it. For a
// character without an entry the key is MK_NONE and both flags are false.
struct CharCase {
    unsigned ch;
    MachineKey expected;
    bool shift;
    bool lang;
};

class CommonChars : public testing::TestWithParam<CharCase> {};

TEST_P(CommonChars, TranslateCharacter)
{
    bool shift = true, lang = true; // the table must reset both
    // The function is static, so this test needs neither a layout object nor an emulation.
    EXPECT_EQ(KbdLayout::translateCommonChar(GetParam().ch, shift, lang), GetParam().expected);
    EXPECT_EQ(shift, GetParam().shift);
    EXPECT_EQ(lang, GetParam().lang);
}

// Shift follows the machine's keyboard, not the host's: '=' is a shifted minus and '*' a shifted
// colon, while ':' needs no Shift. Cyrillic letters add the language key and take Shift for
// capitals. Space, control codes and both forms of ё have no entry.
INSTANTIATE_TEST_SUITE_P(Table, CommonChars,
    testing::Values(
        CharCase{'0', MK_0, false, false}, CharCase{'9', MK_9, false, false},
        CharCase{'!', MK_1, true, false}, CharCase{'"', MK_2, true, false}, CharCase{'\'', MK_7, true, false},
        CharCase{')', MK_9, true, false}, CharCase{':', MK_COLON, false, false}, CharCase{'*', MK_COLON, true, false},
        CharCase{'=', MK_MINUS, true, false}, CharCase{'?', MK_SLASH, true, false}, CharCase{'@', MK_AT, true, false},
        CharCase{'a', MK_A, false, false}, CharCase{'Z', MK_Z, true, false}, CharCase{'_', MK_BACKSPACE, false, false},
        CharCase{'|', MK_BACKSLASH, true, false}, CharCase{'^', MK_CARET, false, false},
        CharCase{0x0436, MK_V, false, true},  // ж
        CharCase{0x0416, MK_V, true, true},   // Ж
        CharCase{0x0447, MK_CARET, false, true}, // ч
        CharCase{0x044A, MK_BACKSPACE, false, true}, // ъ
        CharCase{0x042F, MK_Q, true, true},   // Я
        CharCase{0x044E, MK_AT, false, true}, // ю
        CharCase{' ', MK_NONE, false, false}, CharCase{'`', MK_NONE, false, false},
        CharCase{'{', MK_NONE, false, false}, CharCase{'~', MK_NONE, false, false},
        CharCase{0x0401, MK_NONE, false, false}, CharCase{0x0451, MK_NONE, false, false}, // Ё ё
        CharCase{13, MK_NONE, false, false}, CharCase{0, MK_NONE, false, false}));

class RkChars : public testing::TestWithParam<CharCase> {};

TEST_P(RkChars, TranslateCharacter)
{
    TestEmulation emulation;
    RkKbdLayout layout;
    // Both start as true, so a flag that the RK table forgets to clear makes the test fail.
    bool shift = true, lang = true;
    // No host key is passed, so the result has to come from the character alone.
    EXPECT_EQ(layout.translateChar(GetParam().ch, HK_NONE, shift, lang), GetParam().expected);
    EXPECT_EQ(shift, GetParam().shift);
    EXPECT_EQ(lang, GetParam().lang);
}

// Latin letters unshifted whatever the case, Cyrillic shifted, never the language key.
INSTANTIATE_TEST_SUITE_P(Table, RkChars,
    testing::Values(
        CharCase{'a', MK_A, false, false}, CharCase{'A', MK_A, false, false},
        CharCase{0x0436, MK_V, true, false}, CharCase{0x0416, MK_V, true, false},
        CharCase{'@', MK_AT, false, false}, CharCase{0x044E, MK_AT, true, false}, // ю
        CharCase{0x0448, MK_LBRACKET, true, false}, // ш
        CharCase{'[', MK_LBRACKET, false, false}, CharCase{'!', MK_1, true, false},
        CharCase{' ', MK_NONE, false, false}));

// Keys that the base layout leaves empty, such as F6 and left Ctrl, have a meaning here. F12 stays
// without one, and A shows that other keys still go through the base table.
TEST(RkKbdLayout, ExtraKeys)
{
    TestEmulation emulation;
    RkKbdLayout layout;
    EXPECT_EQ(layout.translateKey(HK_F6), MK_K68);
    EXPECT_EQ(layout.translateKey(HK_F11), MK_K73);
    EXPECT_EQ(layout.translateKey(HK_HOME), MK_K66);
    EXPECT_EQ(layout.translateKey(HK_PAGEUP), MK_K67);
    EXPECT_EQ(layout.translateKey(HK_PAGEDOWN), MK_K65);
    EXPECT_EQ(layout.translateKey(HK_LCTRL), MK_CTRL);
    EXPECT_EQ(layout.translateKey(HK_F12), MK_NONE);
    EXPECT_EQ(layout.translateKey(HK_A), MK_A);
}

TEST(KbdLayout, LayoutProperty)
{
    TestEmulation emulation;
    RkKbdLayout layout;
    EXPECT_EQ(layout.getPropertyValue("layout"), "qwerty");
    EXPECT_TRUE(layout.setProperty("layout", PropertyValueList("smart")));
    EXPECT_EQ(layout.getPropertyValue("layout"), "smart");
    // Names must match in case too. A refused value leaves the previous layout in force, which the
    // check after the next line confirms.
    EXPECT_FALSE(layout.setProperty("layout", PropertyValueList("Jcuken")));
    EXPECT_FALSE(layout.setProperty("layout", PropertyValueList("dvorak")));
    EXPECT_EQ(layout.getPropertyValue("layout"), "smart");
    EXPECT_TRUE(layout.setProperty("layout", PropertyValueList("jcuken")));
    EXPECT_EQ(layout.getPropertyValue("layout"), "jcuken");
    // The number is not refused: a value like 7 reads back as "smart". Jcuken is set just before,
    // so the answer cannot be left over from the earlier "smart".
    layout.setLayout(7);
    EXPECT_EQ(layout.getPropertyValue("layout"), "smart");
}

} // namespace
