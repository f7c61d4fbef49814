// The Lvov's keyboard layout: its own keys before the shared tables, the
// extra function keys after them, the keypad signs typed by position, and
// the smart layout's two language keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/MiniMachine.h"
#include "machines/lvov/LvovKbdLayout.h"
#include "machines/lvov/LvovKeyboard.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

// Where a held key sits: "main r,c" or "extra r,c".
std::vector<std::string> heldPlaces(LvovKeyboard& keyboard)
{
    std::vector<std::string> places;
    for (int row = 0; row < LvovKeyboard::mainRowCount; ++row) {
        keyboard.setMainMask(static_cast<uint8_t>(1 << row));
        for (int column = 0; column < LvovKeyboard::mainColumnCount; ++column)
            if (keyboard.mainColumns() & 1 << column)
                places.push_back("main " + std::to_string(row) + "," + std::to_string(column));
    }
    for (int row = 0; row < LvovKeyboard::extraRowCount; ++row) {
        keyboard.setExtraMask(static_cast<uint8_t>(1 << row));
        for (int column = 0; column < LvovKeyboard::extraColumnCount; ++column)
            if (keyboard.extraColumns() & 1 << column)
                places.push_back("extra " + std::to_string(row) + "," + std::to_string(column));
    }
    return places;
}

using Places = std::vector<std::string>;

class LvovKbdLayoutTest : public testing::Test {
protected:
    MiniMachine m{"LvovKeyboard keyboard\n"
                  "LvovKbdLayout kbdLayout\n"};
    LvovKeyboard* keyboard = m.find<LvovKeyboard>("keyboard");
    LvovKbdLayout* layout = m.find<LvovKbdLayout>("kbdLayout");

    void SetUp() override { ASSERT_TRUE(keyboard && layout) << recordingHost().log(); }
    Places whileHeld(HostKey key)
    {
        layout->processKey(key, true, 0);
        Places places = heldPlaces(*keyboard);
        layout->processKey(key, false, 0);
        EXPECT_EQ(heldPlaces(*keyboard), Places{}) << key;
        return places;
    }
};

TEST_F(LvovKbdLayoutTest, HostKeysReachTheirPlacesInBothMatrices)
{
    const struct {
        HostKey key;
        const char* place;
    } cases[] = {
        {HK_ESCAPE, "main 4,0"},    {HK_F1, "extra 1,2"},      {HK_F5, "extra 2,1"},
        {HK_INSERT, "main 0,3"},    {HK_PAGEUP, "main 6,1"},   {HK_PAGEDOWN, "main 3,5"},
        {HK_KP_DIVIDE, "main 3,3"}, {HK_KP_MULTIPLY, "extra 1,1"}, {HK_KP_MINUS, "main 3,4"},
        {HK_KP_PLUS, "main 1,4"},   {HK_F6, "main 4,1"},       {HK_F7, "main 4,2"},
        {HK_F8, "extra 0,3"},       {HK_F11, "extra 0,0"},     {HK_F12, "extra 1,0"},
        {HK_HOME, "extra 2,0"},     {HK_DELETE, "main 2,3"},   {HK_BACKSPACE, "main 2,3"},
        {HK_LCTRL, "main 6,2"},     {HK_A, "main 6,4"},        {HK_RETURN, "main 1,3"},
        {HK_LSHIFT, "main 7,0"},    {HK_LEFT, "extra 3,2"},    {HK_EQUALS, "main 1,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whileHeld(c.key), Places{c.place}) << "host key " << c.key;
    // Keys the Lvov lacks press nothing.
    for (HostKey key : {HK_RCTRL, HK_KP_0, HK_KP_5, HK_END})
        EXPECT_EQ(whileHeld(key), Places{}) << "host key " << key;
}

TEST_F(LvovKbdLayoutTest, SmartLayoutTypesTheUnderscoreAndKeepsTheKeypadSignsByPosition)
{
    ASSERT_TRUE(layout->setProperty("layout", PropertyValueList("smart")));
    layout->processKey(HK_NONE, true, '_');
    EXPECT_EQ(heldPlaces(*keyboard), Places{"main 3,4"});
    layout->processKey(HK_NONE, false, '_');

    // The keypad's minus types "-", but stays the key of its own.
    layout->processKey(HK_KP_MINUS, true, 0);
    layout->processKey(HK_NONE, true, '-');
    EXPECT_EQ(heldPlaces(*keyboard), Places{"main 3,4"});
    layout->processKey(HK_NONE, false, '-');
    layout->processKey(HK_KP_MINUS, false, 0);
    EXPECT_EQ(heldPlaces(*keyboard), Places{});

    // A shifted sign of the shared tables.
    layout->processKey(HK_NONE, true, '*');
    EXPECT_EQ(heldPlaces(*keyboard), (Places{"main 1,5", "main 7,0"}));
    layout->processKey(HK_NONE, false, '*');
    EXPECT_EQ(heldPlaces(*keyboard), Places{});
}

TEST_F(LvovKbdLayoutTest, SmartLayoutPressesRusForCyrillicAndLatBackAfterIt)
{
    ASSERT_TRUE(layout->setProperty("layout", PropertyValueList("smart")));
    // РУС (K99) is at main 6,1 and ЛАТ (K98) at main 3,5; ж is the V key.
    layout->processKey(HK_NONE, true, 0x0436);
    EXPECT_EQ(heldPlaces(*keyboard), (Places{"main 2,6", "main 6,1"}));
    layout->processKey(HK_NONE, false, 0x0436);
    EXPECT_EQ(heldPlaces(*keyboard), Places{});
    layout->processKey(HK_NONE, true, 'a');
    EXPECT_EQ(heldPlaces(*keyboard), (Places{"main 3,5", "main 6,4"}));
    layout->processKey(HK_NONE, false, 'a');
    // Latin again: no language key for the next letter.
    layout->processKey(HK_NONE, true, 'b');
    EXPECT_EQ(heldPlaces(*keyboard), Places{"main 3,1"});
    layout->processKey(HK_NONE, false, 'b');
}

} // namespace
