// Keys, the input line, editing and the mouse.
#include <gtest/gtest.h>

#include "DebugMachine.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuZ80.h"
#include "debugger/DebugWindow.h"

namespace {

void loadNops(DebugMachine& m)
{
    m.load(0x0000, {0x31, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0xC3, 0x03, 0x00});
}

// The point in the middle of a screen cell, as a mouse event gives it.
int px(int col) { return col * 8 + 4; }
int py(int row) { return row * 12 + 6; }

} // namespace

TEST(DebugInput, TypingARegisterValueSetsTheRegister)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    m.keys({HK_R, HK_DOWN, HK_DOWN, HK_DOWN}); // HL
    EXPECT_EQ(m.debugger().getSection(), DS_REGISTERS);
    EXPECT_EQ(m.debugger().getRegCursor(), 3);
    m.key(HK_RETURN);
    ASSERT_EQ(m.debugger().getSection(), DS_INPUT);
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(45, 4, 4), "0000");
    EXPECT_TRUE(s.hasBg(45, 4, 4, DC_INPUT_BG));
    EXPECT_TRUE(s.hasFg(45, 4, 4, DC_INPUT));
    EXPECT_EQ(s.text(s.rows() - 1).find("Enter-Enter Esc-Cancel F5-Run") != std::string::npos, true);

    m.keys({HK_1, HK_2, HK_3, HK_4, HK_RETURN});
    EXPECT_EQ(m.debugger().getSection(), DS_REGISTERS);
    s = m.screen(); // the value is applied at the redraw
    EXPECT_EQ(m.cpu->getHL(), 0x1234);
    EXPECT_EQ(s.text(40, 4, 9), "HL = 1234");
    EXPECT_TRUE(s.hasFg(45, 4, 4, DC_CHANGED));

    // A fifth digit overwrites the last one; keypad digits type nothing.
    m.keys({HK_RETURN, HK_5, HK_6, HK_7, HK_8, HK_9, HK_KP_1, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.cpu->getHL(), 0x5679);

    // Deleting every digit and accepting gives 0; Escape applies nothing.
    m.keys({HK_RETURN, HK_DELETE, HK_DELETE, HK_DELETE, HK_DELETE, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.cpu->getHL(), 0);
    m.keys({HK_RETURN, HK_1, HK_ESCAPE});
    m.screen();
    EXPECT_EQ(m.cpu->getHL(), 0);
    EXPECT_EQ(m.debugger().getSection(), DS_REGISTERS);
}

TEST(DebugInput, EditingKeysOfTheInputLine)
{
    DebugMachine m;
    loadNops(m);
    m.cpu->setBC(0xABCD);
    m.stop();
    // Backspace removes the digit before the cursor, and 9 overwrites the one
    // that moved under it.
    m.keys({HK_R, HK_DOWN, HK_RETURN, HK_RIGHT, HK_RIGHT, HK_BACKSPACE, HK_9, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.cpu->getBC(), 0xA9D);
    m.keys({HK_RETURN, HK_RIGHT, HK_DELETE, HK_LEFT, HK_LEFT, HK_F, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.cpu->getBC(), 0xF9D);
}

TEST(DebugInput, Z80RegistersOfTheSecondColumn)
{
    DebugMachine m("CpuZ80");
    loadNops(m);
    m.stop();
    m.keys({HK_R, HK_PAGEDOWN}); // IY
    EXPECT_EQ(m.debugger().getRegCursor(), 11);
    m.keys({HK_LEFT, HK_UP}); // the first column's PC, then SP
    EXPECT_EQ(m.debugger().getRegCursor(), 4);
    m.keys({HK_RIGHT, HK_RETURN, HK_B, HK_E, HK_E, HK_F, HK_RETURN}); // IX
    m.screen();
    EXPECT_EQ(dynamic_cast<CpuZ80*>(m.cpu)->getIX(), 0xBEEF);
}

TEST(DebugInput, DumpBytesAreTypedOneAfterTheOther)
{
    DebugMachine m;
    loadNops(m);
    m.load(0x1000, {0x11, 0x22, 0x33});
    m.stop();
    m.keys({HK_D, HK_A, HK_1, HK_0, HK_0, HK_0, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.debugger().getDumpCursor(), 0x1000);
    EXPECT_EQ(m.debugger().getDumpView(), 0x1000); // moved by as many lines as the cursor

    m.key(HK_RETURN);
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(10, 31, 2), "11"); // the byte field opens on the byte
    EXPECT_TRUE(s.hasBg(10, 31, 2, DC_INPUT_BG));
    m.keys({HK_A, HK_5, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.ram->bytes[0x1000], 0xA5);
    EXPECT_EQ(m.debugger().getDumpCursor(), 0x1001);
    EXPECT_EQ(m.debugger().getSection(), DS_INPUT); // open again at the next byte
    m.keys({HK_0, HK_7, HK_RETURN});
    m.screen();
    EXPECT_EQ(m.ram->bytes[0x1001], 0x07);
    m.key(HK_ESCAPE);
    s = m.screen();
    EXPECT_EQ(m.debugger().getSection(), DS_DUMP);
    EXPECT_EQ(m.ram->bytes[0x1002], 0x33);
    EXPECT_EQ(s.text(4, 31, 17), "1000: A5 07 33 00");
    // The dump cursor's byte is highlighted.
    EXPECT_TRUE(s.hasBg(9 + 3 * 2, 31, 4, DC_SELECTION));
}

TEST(DebugInput, DumpCursorScrollsTheView)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    m.key(HK_D);
    for (int i = 0; i < 15; ++i)
        m.key(HK_DOWN);
    EXPECT_EQ(m.debugger().getDumpCursor(), 15 * 16);
    EXPECT_EQ(m.debugger().getDumpView(), 16); // 15 lines shown
    m.key(HK_UP);
    EXPECT_EQ(m.debugger().getDumpView(), 16);
    m.key(HK_PAGEDOWN);
    EXPECT_EQ(m.debugger().getDumpCursor(), 14 * 16 + 128);
    EXPECT_EQ(m.debugger().getDumpView(), 16 + 128);
    m.key(HK_PAGEUP);
    m.key(HK_PAGEUP);
    EXPECT_EQ(m.debugger().getDumpCursor(), static_cast<uint16_t>(14 * 16 - 128));
    m.keys({HK_LEFT});
    EXPECT_EQ(m.debugger().getDumpCursor(), static_cast<uint16_t>(14 * 16 - 129));
}

TEST(DebugInput, FlagsAreSetClearedAndInverted)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    const uint16_t af = m.cpu->getAF();
    m.keys({HK_F, HK_1});
    EXPECT_EQ(m.cpu->getAF() & 1, 1);
    m.key(HK_0);
    EXPECT_EQ(m.cpu->getAF() & 1, 0);
    m.keys({HK_DOWN, HK_SPACE}); // Z, bit 6
    EXPECT_EQ(m.cpu->getAF() ^ (af & ~1), 0x40);
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(65, 2, 5), "Z = " + std::string(1, (m.cpu->getAF() & 0x40) ? '1' : '0'));
    EXPECT_TRUE(s.hasBg(68, 2, 3, DC_SELECTION));
    m.key(HK_PAGEDOWN);
    EXPECT_EQ(m.debugger().getFlagCursor(), 4); // AC is the 8080's last flag
    m.key(HK_SPACE);
    EXPECT_EQ((m.cpu->getAF() ^ af) & 0x10, 0x10);
    m.key(HK_LEFT);
    EXPECT_EQ(m.debugger().getFlagCursor(), 0);
}

TEST(DebugInput, SectionKeysAndTab)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    DebugWindow& d = m.debugger();
    EXPECT_EQ(d.getSection(), DS_CODE);
    const DebugSection cycle[] = {DS_DUMP, DS_REGISTERS, DS_FLAGS, DS_CODE};
    for (DebugSection next : cycle) {
        m.key(HK_TAB);
        EXPECT_EQ(d.getSection(), next);
    }
    m.key(HK_B); // no breakpoints: nothing
    EXPECT_EQ(d.getSection(), DS_CODE);
    m.key(HK_D);
    EXPECT_EQ(d.getSection(), DS_DUMP);
    m.key(HK_R);
    EXPECT_EQ(d.getSection(), DS_REGISTERS);
    m.key(HK_F);
    EXPECT_EQ(d.getSection(), DS_FLAGS);
    m.key(HK_ESCAPE);
    EXPECT_EQ(d.getSection(), DS_CODE);
    m.key(HK_F9);
    m.key(HK_B);
    EXPECT_EQ(d.getSection(), DS_BREAKPOINTS);
    m.key(HK_TAB);
    EXPECT_EQ(d.getSection(), DS_CODE);

    // Return on a breakpoint shows its address on the cursor line.
    m.keys({HK_DOWN, HK_DOWN, HK_F9, HK_B, HK_RETURN});
    EXPECT_EQ(d.getSection(), DS_CODE);
    EXPECT_EQ(d.getListing().cursorLine, 9);
    EXPECT_EQ(d.getListing().line(9), d.getBreakpointAddress(0));
}

TEST(DebugInput, RunAndBreakpointKeysFollowDebugSwapF5F9)
{
    for (bool swap : {true, false}) {
        DebugMachine m;
        loadNops(m);
        m.setOption("debugSwapF5F9", swap ? "yes" : "no");
        m.stop();
        const HostKey runKey = swap ? HK_F5 : HK_F9;
        const HostKey breakpointKey = swap ? HK_F9 : HK_F5;
        m.screen(); // the options are copied at a redraw
        m.key(HK_D);
        m.key(breakpointKey); // only the code section knows it
        EXPECT_EQ(m.debugger().getBreakpointCount(), 0);
        m.key(HK_C);
        m.key(breakpointKey);
        EXPECT_EQ(m.debugger().getBreakpointCount(), 1);
        DecodedScreen s = m.screen();
        EXPECT_NE(s.text(47).find(swap ? "F5-Run" : "F9-Run"), std::string::npos);
        m.key(HK_D);
        m.key(runKey); // from any section: back to code, then run
        EXPECT_EQ(m.debugger().getSection(), DS_CODE);
        EXPECT_TRUE(m.debugger().isRunning());
        EXPECT_FALSE(m.debugger().isShown());
    }
}

TEST(DebugInput, MouseClicksChooseSectionsAndLines)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    m.screen(); // a first frame places the picture in the window
    DebugWindow& d = m.debugger();

    d.mouseClick(px(10), py(11), PalWindow::MOUSE_CLICK); // code line 10
    EXPECT_EQ(d.getListing().cursorLine, 10);
    d.mouseClick(px(2), py(11), PalWindow::MOUSE_DOUBLE_CLICK); // left of the address
    ASSERT_EQ(d.getBreakpointCount(), 1);
    EXPECT_EQ(d.getBreakpointAddress(0), d.getListing().line(10));

    d.mouseClick(px(45), py(4), PalWindow::MOUSE_CLICK); // HL's value
    EXPECT_EQ(d.getSection(), DS_REGISTERS);
    EXPECT_EQ(d.getRegCursor(), 3);
    d.mouseClick(px(69), py(3), PalWindow::MOUSE_CLICK); // P's value
    EXPECT_EQ(d.getSection(), DS_FLAGS);
    EXPECT_EQ(d.getFlagCursor(), 2);
    const uint16_t af = m.cpu->getAF();
    d.mouseClick(px(69), py(3), PalWindow::MOUSE_DOUBLE_CLICK);
    EXPECT_EQ(m.cpu->getAF() ^ af, 0x04);

    d.mouseClick(px(16), py(30), PalWindow::MOUSE_CLICK); // the dump's header row
    EXPECT_EQ(d.getSection(), DS_DUMP);
    EXPECT_EQ(d.getDumpCursor(), 0);
    d.mouseClick(px(1 + 8 + 3 * 5 + 1), py(33), PalWindow::MOUSE_CLICK); // line 2, byte 5
    EXPECT_EQ(d.getDumpCursor(), 2 * 16 + 5);
    d.mouseClick(px(1 + 8 + 3 * 5 + 1), py(33), PalWindow::MOUSE_DOUBLE_CLICK);
    EXPECT_EQ(d.getSection(), DS_INPUT);
    // While the input line is open the mouse does nothing.
    d.mouseClick(px(10), py(5), PalWindow::MOUSE_CLICK);
    EXPECT_EQ(d.getSection(), DS_INPUT);
    m.key(HK_ESCAPE);

    d.mouseClick(px(90), py(1), PalWindow::MOUSE_CLICK); // the breakpoint list
    EXPECT_EQ(d.getSection(), DS_BREAKPOINTS);
    d.mouseClick(px(2000), py(1), PalWindow::MOUSE_CLICK); // outside the picture
    EXPECT_EQ(d.getSection(), DS_BREAKPOINTS);
}

TEST(DebugInput, TheWheelScrollsTheCurrentSection)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    m.screen();
    DebugWindow& d = m.debugger();
    m.key(HK_D);
    // Over the dump or anywhere else, the dump scrolls.
    d.mouseClick(px(20), py(35), PalWindow::MOUSE_WHEEL_DOWN);
    d.mouseClick(px(10), py(10), PalWindow::MOUSE_WHEEL_DOWN);
    d.mouseClick(px(60), py(3), PalWindow::MOUSE_WHEEL_DOWN);
    EXPECT_EQ(d.getDumpCursor(), 48);
    d.mouseClick(px(20), py(35), PalWindow::MOUSE_WHEEL_UP);
    EXPECT_EQ(d.getDumpCursor(), 32);

    m.key(HK_C);
    d.mouseClick(px(10), py(40), PalWindow::MOUSE_WHEEL_UP);
    EXPECT_EQ(d.getListing().cursorLine, 6);

    // The registers only with the pointer in the top rows.
    m.key(HK_R);
    d.mouseClick(px(45), py(3), PalWindow::MOUSE_WHEEL_DOWN);
    EXPECT_EQ(d.getRegCursor(), 1);
    d.mouseClick(px(45), py(7), PalWindow::MOUSE_WHEEL_DOWN);
    EXPECT_EQ(d.getRegCursor(), 1);
}

TEST(DebugInput, TheDumpCursorStaysInViewWhenTheLayoutShrinks)
{
    DebugMachine m;
    loadNops(m);
    m.stop();
    m.key(HK_D);
    for (int i = 0; i < 14; ++i)
        m.key(HK_DOWN); // the last line of the full dump
    EXPECT_EQ(m.debugger().getDumpView(), 0);
    m.key(HK_M);
    EXPECT_EQ(m.debugger().getDumpView(), 16); // 14 lines in the mini dump
    DecodedScreen s = m.screen();
    EXPECT_TRUE(s.hasBg(9, 37, 4, DC_SELECTION));
    EXPECT_EQ(s.text(0, 38, 2), "+=");
    EXPECT_TRUE(s.hasBg(0, 38, 80, DC_SCREEN_BG));
}
