#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectFactory.h"
#include "core/Platform.h"
#include "devices/KbdLayout.h"
#include "devices/Keyboard.h"
#include "devices/RkKbdLayout.h"
#include "support/TestEmulation.h"

namespace {

using KeyEvent = std::pair<MachineKey, bool>;

// A keyboard matrix with every key but the joystick, writing down each change.
class TestKeyboard : public Keyboard {
public:
    std::vector<KeyEvent> events;
    bool pressed[machineKeyCount] = {};
    int clears = 0;

    TestKeyboard() { releaseKeysOnReset = true; }
    void clearKeys() override
    {
        ++clears;
        for (bool& key : pressed)
            key = false;
    }
    void setKeyState(MachineKey key, bool down) override
    {
        if (key <= MK_NONE || key >= MK_JOY_UP)
            return; // not in this matrix
        pressed[key] = down;
        events.emplace_back(key, down);
    }
    bool anyPressed() const
    {
        for (bool key : pressed)
            if (key)
                return true;
        return false;
    }
};

// A base layout that claims F12 for itself, to see special keys stop there.
class SpecialKeyLayout : public KbdLayout {
public:
    bool handleSpecialKey(HostKey key) override { return key == HK_F12; }
};

// A machine with two language keys, Latin (MK_K98) and Russian (MK_K99).
class ToggleLangLayout : public KbdLayout {
public:
    ToggleLangLayout() { langKeyIsToggle = true; }
};

// A machine of a layout and a keyboard, built from its configuration file.
class KeyMachine {
public:
    explicit KeyMachine(const std::string& layoutClass, bool withKeyboard = true)
    {
        ObjectFactory::instance().registerClass("TestKeyboard", createWithoutParams<TestKeyboard>);
        ObjectFactory::instance().registerClass("SpecialKeyLayout", createWithoutParams<SpecialKeyLayout>);
        ObjectFactory::instance().registerClass("ToggleLangLayout", createWithoutParams<ToggleLangLayout>);
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-keys-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::ofstream(dir / "keys.conf") << layoutClass << " layout\n" << (withKeyboard ? "TestKeyboard keyboard\n" : "");
        platform = std::make_unique<Platform>((dir / "keys.conf").string(), "keys");
        const std::string name = platform->getName();
        layout = dynamic_cast<KbdLayout*>(theEmulation->findObject(name + ".layout"));
        keyboard = dynamic_cast<TestKeyboard*>(theEmulation->findObject(name + ".keyboard"));
    }
    ~KeyMachine()
    {
        platform.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A key typing a character, as the host sends it: key-down, text, text
    // release just before the key-up.
    void type(HostKey key, unsigned ch)
    {
        layout->processKey(key, true, 0);
        layout->processKey(HK_NONE, true, ch);
        layout->processKey(HK_NONE, false, ch);
        layout->processKey(key, false, 0);
    }

    std::filesystem::path dir;
    std::unique_ptr<Platform> platform;
    KbdLayout* layout = nullptr;
    TestKeyboard* keyboard = nullptr;
};

constexpr bool down = true, up = false;

struct SmartCase {
    const char* name;
    bool hostShift;
    HostKey key;
    unsigned ch;
    std::vector<KeyEvent> expected;
};

class RkSmartLayout : public testing::TestWithParam<SmartCase> {};

TEST_P(RkSmartLayout, TypesTheCharacter)
{
    const SmartCase& c = GetParam();
    TestEmulation emulation;
    KeyMachine m("RkKbdLayout");
    ASSERT_NE(m.keyboard, nullptr);
    m.layout->setLayout(KbdLayout::LAYOUT_SMART);
    if (c.hostShift)
        m.layout->processKey(HK_LSHIFT, true, 0);
    m.type(c.key, c.ch);
    if (c.hostShift)
        m.layout->processKey(HK_LSHIFT, false, 0);
    EXPECT_EQ(m.keyboard->events, c.expected);
    EXPECT_FALSE(m.keyboard->anyPressed());
}

const SmartCase smartCases[] = {
        // The key-down presses by position; the text swaps it for the key
        // that types the character; the key-up finds it released already.
        SmartCase{"a", false, HK_A, 'a', {{MK_A, down}, {MK_A, up}, {MK_A, down}, {MK_A, up}, {MK_A, up}}},
        // An RK letter is Latin without Shift: the host's Shift is let go for
        // the character and pressed again after it.
        SmartCase{"A", true, HK_A, 'A',
                  {{MK_SHIFT, down}, {MK_A, down}, {MK_A, up}, {MK_SHIFT, up}, {MK_A, down},
                   {MK_SHIFT, down}, {MK_A, up}, {MK_A, up}, {MK_SHIFT, up}}},
        // A Cyrillic letter is the shifted letter key; the language key is
        // never touched. Typed on a Russian host keyboard's semicolon key.
        SmartCase{"zhe", false, HK_SEMICOLON, 0x0436,
                  {{MK_SEMICOLON, down}, {MK_SEMICOLON, up}, {MK_SHIFT, down}, {MK_V, down},
                   {MK_SHIFT, up}, {MK_V, up}, {MK_SEMICOLON, up}}},
        // A space has no table entry: it goes by position and the text
        // events change nothing.
        SmartCase{"space", false, HK_SPACE, ' ', {{MK_SPACE, down}, {MK_SPACE, up}}},
        SmartCase{"at", false, HK_2, '@', {{MK_2, down}, {MK_2, up}, {MK_AT, down}, {MK_AT, up}, {MK_2, up}}},
        SmartCase{"yu", false, HK_PERIOD, 0x044E,
                  {{MK_PERIOD, down}, {MK_PERIOD, up}, {MK_SHIFT, down}, {MK_AT, down},
                   {MK_SHIFT, up}, {MK_AT, up}, {MK_PERIOD, up}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, RkSmartLayout, testing::ValuesIn(smartCases),
    [](const testing::TestParamInfo<SmartCase>& info) { return std::string(info.param.name); });

TEST(KbdLayoutSmart, BaseTablesFollowTheCharactersCase)
{
    TestEmulation emulation;
    KeyMachine m("SpecialKeyLayout");
    m.layout->setLayout(KbdLayout::LAYOUT_SMART);
    // "A" with the host Shift held keeps the machine's Shift for it.
    m.layout->processKey(HK_LSHIFT, true, 0);
    m.type(HK_A, 'A');
    std::vector<KeyEvent> expected = {{MK_SHIFT, down}, {MK_A, down}, {MK_A, up}, {MK_A, down}, {MK_A, up},
                                      {MK_A, up}};
    EXPECT_EQ(m.keyboard->events, expected);
    // Caps Lock on: Shift and A give "a"; Shift is let go for the character
    // and pressed again when it is released.
    m.keyboard->events.clear();
    m.type(HK_A, 'a');
    expected = {{MK_A, down}, {MK_A, up}, {MK_SHIFT, up}, {MK_A, down}, {MK_SHIFT, down}, {MK_A, up}, {MK_A, up}};
    EXPECT_EQ(m.keyboard->events, expected);
    // A Cyrillic letter presses the language key around it.
    m.layout->processKey(HK_LSHIFT, false, 0);
    m.keyboard->events.clear();
    m.type(HK_SEMICOLON, 0x0436);
    expected = {{MK_SEMICOLON, down}, {MK_SEMICOLON, up}, {MK_RUSLAT, down}, {MK_V, down},
                {MK_RUSLAT, up}, {MK_V, up}, {MK_SEMICOLON, up}};
    EXPECT_EQ(m.keyboard->events, expected);
    EXPECT_FALSE(m.keyboard->anyPressed());
}

TEST(KbdLayoutSmart, ToggledLanguageKeys)
{
    TestEmulation emulation;
    KeyMachine m("ToggleLangLayout");
    m.layout->setLayout(KbdLayout::LAYOUT_SMART);
    // A Cyrillic letter holds the Russian key with it and leaves the machine
    // in Russian; the next Latin letter holds the Latin key with it.
    m.type(HK_SEMICOLON, 0x0436);
    std::vector<KeyEvent> expected = {{MK_SEMICOLON, down}, {MK_SEMICOLON, up}, {MK_K99, down}, {MK_V, down},
                                      {MK_K99, up}, {MK_V, up}, {MK_SEMICOLON, up}};
    EXPECT_EQ(m.keyboard->events, expected);
    m.keyboard->events.clear();
    m.type(HK_A, 'a');
    expected = {{MK_A, down}, {MK_A, up}, {MK_K99, up}, {MK_K98, down}, {MK_A, down},
                {MK_K99, up}, {MK_K98, up}, {MK_A, up}, {MK_A, up}};
    EXPECT_EQ(m.keyboard->events, expected);
    m.keyboard->events.clear();
    m.type(HK_B, 'b'); // already Latin: the Latin key is left alone
    expected = {{MK_B, down}, {MK_B, up}, {MK_K99, up}, {MK_B, down}, {MK_K99, up}, {MK_B, up}, {MK_B, up}};
    EXPECT_EQ(m.keyboard->events, expected);
}

TEST(KbdLayoutSmart, KeysWithoutTextGoByPosition)
{
    TestEmulation emulation;
    KeyMachine m("RkKbdLayout");
    m.layout->setLayout(KbdLayout::LAYOUT_SMART);
    for (HostKey key : {HK_LEFT, HK_F1, HK_F6, HK_RETURN}) {
        m.layout->processKey(key, true, 0);
        m.layout->processKey(key, false, 0);
    }
    std::vector<KeyEvent> expected = {{MK_LEFT, down}, {MK_LEFT, up}, {MK_F1, down}, {MK_F1, up},
                                      {MK_K68, down}, {MK_K68, up}, {MK_CR, down}, {MK_CR, up}};
    EXPECT_EQ(m.keyboard->events, expected);
}

TEST(KbdLayoutPositional, PressesTranslatedKeys)
{
    TestEmulation emulation;
    KeyMachine m("RkKbdLayout");
    ASSERT_TRUE(m.layout->setProperty("layout", PropertyValueList("jcuken")));
    m.layout->processKey(HK_A, true, 0);
    m.layout->processKey(HK_NONE, true, 0x0444); // text plays no part here
    m.layout->processKey(HK_RBRACKET, true, 0);  // no key in jcuken
    m.layout->processKey(HK_A, false, 0);
    std::vector<KeyEvent> expected = {{MK_F, down}, {MK_F, up}};
    EXPECT_EQ(m.keyboard->events, expected);
}

TEST(KbdLayout, SpecialKeysAndReset)
{
    TestEmulation emulation;
    KeyMachine m("SpecialKeyLayout");
    m.layout->processKey(HK_F12, true, 0); // taken by the layout
    EXPECT_TRUE(m.keyboard->events.empty());
    m.layout->setLayout(KbdLayout::LAYOUT_SMART);
    m.layout->processKey(HK_LSHIFT, true, 0);
    m.layout->processKey(HK_B, true, 0);
    int clears = m.keyboard->clears;
    m.layout->resetKeys();
    EXPECT_EQ(m.keyboard->clears, clears + 1);
    EXPECT_FALSE(m.keyboard->anyPressed());
    // The host Shift counts as released now: "a" needs no Shift change.
    m.keyboard->events.clear();
    m.type(HK_A, 'a');
    std::vector<KeyEvent> expected = {{MK_A, down}, {MK_A, up}, {MK_A, down}, {MK_A, up}, {MK_A, up}};
    EXPECT_EQ(m.keyboard->events, expected);
}

TEST(KbdLayout, WithoutKeyboardKeysAreDropped)
{
    // A layout outside any machine, and one in a machine without a keyboard,
    // reach no keyboard at all: not the one another machine has.
    TestEmulation emulation;
    KeyMachine other("RkKbdLayout");
    KeyMachine keyless("RkKbdLayout", false);
    ASSERT_NE(keyless.layout, nullptr);
    ASSERT_EQ(keyless.platform->getKeyboard(), nullptr);
    RkKbdLayout loose;
    const int clears = other.keyboard->clears; // the machine's reset clears it once
    for (KbdLayout* layout : {keyless.layout, static_cast<KbdLayout*>(&loose)}) {
        for (int mode : {KbdLayout::LAYOUT_QWERTY, KbdLayout::LAYOUT_JCUKEN, KbdLayout::LAYOUT_SMART}) {
            layout->setLayout(mode);
            layout->processKey(HK_LSHIFT, true, 0);
            layout->processKey(HK_A, true, 0);
            layout->processKey(HK_NONE, true, 'A');
            layout->processKey(HK_A, false, 0);
            layout->resetKeys();
        }
    }
    EXPECT_TRUE(other.keyboard->events.empty());
    EXPECT_EQ(other.keyboard->clears, clears);
    EXPECT_FALSE(other.keyboard->anyPressed());
}

} // namespace
