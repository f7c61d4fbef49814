// The debugger's screen, read back as text from its pixels: layouts, panels,
// labels, the listing, changed values, code pages and the help line.
#include <gtest/gtest.h>

#include <string>

#include "DebugMachine.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "debugger/DebugHelpText.h"
#include "debugger/DebugWindow.h"

namespace {

// LXI SP,8000; LXI H,1234; INX H; CALL 0010; JMP 0009 / 0010: INR A; RET
void loadProgram(DebugMachine& m)
{
    // Operands are stored low byte first, so C3 07 00 jumps back to 0007, the CALL. The
    // instructions start at 0000, 0003, 0006, 0007 and 000A; the listing rows and the step test
    // below depend on these addresses.
    m.load(0x0000, {0x31, 0x00, 0x80, 0x21, 0x34, 0x12, 0x23, 0xCD, 0x10, 0x00, 0xC3, 0x07, 0x00});
    // This is the target of the CALL at 0007. The gap between 000D and 000F is not loaded here.
    m.load(0x0010, {0x3C, 0xC9});
}

// The help text as drawn: centred on the last row.
std::string helpRow(const DecodedScreen& s)
{
    // Rows count from 0, so rows() - 1 is the bottom one in either layout: 47 on the full screen,
    // 39 on the mini one.
    std::string row = s.text(s.rows() - 1);
    size_t first = row.find_first_not_of(' ');
    size_t last = row.find_last_not_of(' ');
    // A blank row gives npos, and substr would throw on that position, so it is turned into an
    // empty string. Otherwise both ends count: with the first character in column 2 and the last
    // in 93, the length is 93 - 2 + 1 = 92.
    return first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
}

} // namespace

// Nothing has run when this screen is read, so PC is 0000 and the clock counter is 0. Positions
// are given as column, row and length, counted from 0. Where only a label is compared, the value
// beside it is left out of the check.
TEST(DebugWindowScreen, An8080StoppedByTheDebugCommandShowsTheFullLayout)
{
    DebugMachine m;
    loadProgram(m);
    m.stop();
    // An ASSERT, since the rest of the test works through the debugger and has no meaning without
    // one.
    ASSERT_NE(m.platform->getDebugger(), nullptr);
    EXPECT_TRUE(m.debugger().isShown());
    // 768 by 576 pixels make 96 columns by 48 rows, so a character cell is 8 pixels wide and 12
    // high. The mini layout keeps that cell: 640 by 480 gives 80 by 40.
    EXPECT_EQ(m.debugger().getImageWidth(), 768);
    EXPECT_EQ(m.debugger().getImageHeight(), 576);
    DecodedScreen s = m.screen();
    ASSERT_EQ(s.cols(), 96);
    ASSERT_EQ(s.rows(), 48);

    // PC on line 7 of the listing, with its mark, address, bytes and mnemonic.
    EXPECT_EQ(s.text(3, 8, 30), ">0000: 31 00 80   LXI SP, 8000");
    EXPECT_EQ(s.text(3, 9, 29), " 0003: 21 34 12   LXI H, 1234");
    // Reading from column 4 skips the mark. The byte field is padded to the width of three bytes,
    // so the mnemonic starts in column 21 whatever the instruction's length: 4 + 6 for the
    // address, 8 for the bytes, 3 blanks.
    EXPECT_EQ(s.text(4, 10, 22), "0006: 23         INX H");
    EXPECT_EQ(s.text(4, 11, 26), "0007: CD 10 00   CALL 0010");
    EXPECT_TRUE(s.hasFg(4, 8, 5, DC_LABEL));
    EXPECT_TRUE(s.hasFg(9, 8, 10, DC_VALUE));
    EXPECT_EQ(s.at(3, 8).fg, DC_VALUE);
    // The code section's cursor line is highlighted over the panel's width.
    EXPECT_TRUE(s.hasBg(1, 8, 37, DC_SELECTION));
    // The 37 columns from 1 to 37 are the inside of the code panel, between the frame lines in
    // columns 0 and 38. The row below the cursor must keep the plain background, which shows that
    // the highlight covers one row.
    EXPECT_TRUE(s.hasBg(1, 9, 37, DC_SCREEN_BG));

    // Registers, flags and stack.
    EXPECT_EQ(s.text(40, 6, 9), "PC = 0000");
    // Rows 1 to 6 hold AF, BC, DE, HL, SP and PC. A failure prints r, which is the register's row
    // less one.
    for (int r = 0; r < 6; ++r)
        EXPECT_TRUE(s.hasFg(40, 1 + r, 5, DC_LABEL)) << r;
    EXPECT_EQ(s.text(65, 1, 3), "C =");
    EXPECT_EQ(s.text(65, 2, 3), "Z =");
    EXPECT_EQ(s.text(65, 3, 3), "P =");
    EXPECT_EQ(s.text(65, 4, 3), "S =");
    // Two-letter flag names start one column earlier, so that the equals signs stay aligned. The
    // 8080 has five flags in rows 1 to 5, then a blank row, then IFF in row 7.
    EXPECT_EQ(s.text(64, 5, 4), "AC =");
    EXPECT_EQ(s.text(64, 7, 4), "IFF=");
    EXPECT_EQ(s.text(73, 1, 9), "SP     : ");
    // The stack panel shows eight words, two bytes apart: row 1 is SP itself and row 8 is SP + 7 *
    // 2 = SP+000E.
    EXPECT_EQ(s.text(73, 8, 9), "SP+000E: ");
    EXPECT_EQ(s.text(40, 16, 6), "[SP]= "); // the word at SP follows from column 7
    EXPECT_TRUE(s.hasFg(46, 16, 4, DC_VALUE));
    EXPECT_EQ(s.text(40, 17, 10), "          "); // no IX row on the 8080

    // Headers, the empty breakpoint panel, the device panel.
    EXPECT_EQ(s.text(10, 30, 6), ".0 .1 ");
    EXPECT_EQ(s.text(51, 10, 5), "-6 -5");
    // The digits are distances from the address in hexadecimal. Of the 31 columns the first, in
    // column 50, is 14 bytes before the address, which puts offset 0 in column 64; the plus sign
    // at the end is 16 bytes after it.
    EXPECT_EQ(s.text(50, 20, 31), "-DCBA9876543210123456789ABCDEF+");
    EXPECT_EQ(s.text(89, 2, 5), "Kadmi");
    EXPECT_EQ(s.text(90, 3, 3), "v.4");
    EXPECT_TRUE(s.hasFg(89, 2, 5, DC_INPUT));
    EXPECT_EQ(s.text(82, 20, 4), "CPU:");
    // The blank after the 0 is part of the check: it shows that the counter has a single digit, as
    // no instruction has run yet.
    EXPECT_EQ(s.text(82, 21, 2), "0 ");
    EXPECT_EQ(s.text(4, 31, 5), "0000:");

    // The frame.
    EXPECT_EQ(s.text(0, 0, 3), "+==");
    // The frame closes in row 46, leaving row 47 for the help line outside it.
    EXPECT_EQ(s.text(0, 46, 2), "+=");
    EXPECT_EQ(s.text(0, 20, 1), "|");
    EXPECT_EQ(s.text(38, 0, 1), "+");
    EXPECT_EQ(s.text(38, 5, 1), "|");

    // The help line: key names on colour 5, descriptions on colour 1.
    const std::string help = debugHelpText(DS_CODE, true, true, false);
    // Two checks work together: the drawn row must equal what debugHelpText returns, and that text
    // must equal the literal. Either one alone would miss a change in the other half.
    EXPECT_EQ(helpRow(s), help);
    EXPECT_EQ(help, "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p U-Skip Z-Mnemo M-Mini");
    // The text has 92 characters, so it starts in column (96 - 92) / 2 = 2. The three background
    // checks follow from its beginning: 17 characters of key names, 9 for the description and the
    // blank behind it, then the single key letter A.
    const int start = (96 - static_cast<int>(help.size())) / 2;
    EXPECT_TRUE(s.hasBg(start, 47, 17, DC_KEY_BG));
    EXPECT_TRUE(s.hasBg(start + 17, 47, 9, DC_SCREEN_BG));
    EXPECT_TRUE(s.hasBg(start + 26, 47, 1, DC_KEY_BG));
    EXPECT_TRUE(s.hasFg(start, 47, static_cast<int>(help.size()), DC_HEADER));
}

// The Z80 screen uses the same columns as the 8080 one but fills places that the 8080 leaves
// blank, so the checks concentrate on those places.
TEST(DebugWindowScreen, AZ80ShowsItsSecondRegisterSetIndexRowsAndFlags)
{
    DebugMachine m("CpuZ80");
    loadProgram(m);
    m.stop();
    DecodedScreen s = m.screen();
    // Z80 mnemonics are lower case by default, and the text is one character shorter than the
    // 8080's LXI SP.
    EXPECT_EQ(s.text(3, 8, 29), ">0000: 31 00 80   ld sp, 8000");
    EXPECT_EQ(s.text(51, 1, 6), "AF' = ");
    EXPECT_EQ(s.text(51, 4, 6), "HL' = ");
    EXPECT_EQ(s.text(51, 5, 6), "IX  = ");
    EXPECT_EQ(s.text(51, 6, 6), "IY  = ");
    EXPECT_EQ(s.text(40, 8, 5), "I  = ");
    EXPECT_EQ(s.text(51, 8, 6), "IM  = ");
    EXPECT_EQ(s.text(65, 1, 3), "C =");
    // PV takes the row that P has on the 8080. H and N bring the flags to six rows, which moves
    // IFF down from row 7 to row 8.
    EXPECT_EQ(s.text(64, 3, 4), "PV =");
    EXPECT_EQ(s.text(65, 5, 3), "H =");
    EXPECT_EQ(s.text(65, 6, 3), "N =");
    EXPECT_EQ(s.text(64, 8, 4), "IFF=");
    EXPECT_EQ(s.text(40, 17, 5), "  IX=");
    EXPECT_EQ(s.text(40, 18, 5), "  IY=");
    // The character panel repeats the register order of the byte panel ten rows lower, so IY is in
    // row 18 there and in row 28 here.
    EXPECT_EQ(s.text(40, 28, 5), "  IY=");
    // The Z80 is offered neither the mnemonic switch nor the mini layout, so the 8080's last two
    // entries are absent.
    EXPECT_EQ(helpRow(s), "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p U-Skip");

    // M does nothing with a Z80.
    m.key(HK_M);
    EXPECT_FALSE(m.debugger().isMini());
    EXPECT_EQ(m.debugger().getImageWidth(), 768);
}

TEST(DebugWindowScreen, MSwitchesAn8080BetweenTheMiniAndFullLayouts)
{
    DebugMachine m;
    loadProgram(m);
    m.stop();
    m.key(HK_M);
    // An ASSERT, because the coordinates below hold for the mini layout alone.
    ASSERT_TRUE(m.debugger().isMini());
    EXPECT_EQ(m.debugger().getImageWidth(), 640);
    EXPECT_EQ(m.debugger().getImageHeight(), 480);
    DecodedScreen s = m.screen();
    ASSERT_EQ(s.cols(), 80);
    ASSERT_EQ(s.rows(), 40);
    // The text is 78 characters long and fits the 80 columns; the full layout's 92 would not. The
    // entries for U and M are gone, yet M still works here, as the end of this test shows.
    EXPECT_EQ(helpRow(s), "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p Z-Mnemo");
    EXPECT_EQ(s.text(3, 8, 30), ">0000: 31 00 80   LXI SP, 8000");
    EXPECT_EQ(s.text(49, 1, 3), "C =");  // one column further left
    // AC loses the blank before its equals sign, so it starts in the same column as the one-letter
    // flags instead of one to the left.
    EXPECT_EQ(s.text(49, 5, 3), "AC=");
    EXPECT_EQ(s.text(47, 0, 1), "+");
    // The byte panel is narrower than in the full layout: its header begins at offset -4, not -6,
    // and sits in row 8 instead of row 10.
    EXPECT_EQ(s.text(48, 8, 5), "-4 -3"); // regBytes header at x 36 + 12
    EXPECT_EQ(s.text(79, 22, 1), "+");    // no device panel: the dump separator joins the frame
    EXPECT_EQ(s.text(0, 38, 2), "+=");

    m.key(HK_M);
    EXPECT_FALSE(m.debugger().isMini());
    EXPECT_EQ(m.debugger().getImageWidth(), 768);
    EXPECT_EQ(m.screen().rows(), 48);
}

// Each screen is compared with the stop just before it, not with the first one, so a value stays
// yellow for one stop unless it changes again.
TEST(DebugWindowScreen, ValuesThatChangedSinceThePreviousStopAreYellow)
{
    DebugMachine m;
    loadProgram(m);
    m.stop();
    m.key(HK_F7); // LXI SP,8000
    // Each step takes two calls: the key, then run(). The screen is read after run() has returned.
    m.run();
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(40, 5, 9), "SP = 8000");
    EXPECT_TRUE(s.hasFg(45, 5, 4, DC_CHANGED));
    EXPECT_TRUE(s.hasFg(45, 6, 4, DC_CHANGED)); // PC 0000 -> 0003

    m.key(HK_F7); // LXI H,1234
    m.run();
    m.key(HK_F7); // INX H: only L changes
    m.run();
    // A DecodedScreen is a picture of one moment, so it must be taken again to see the later stop.
    s = m.screen();
    EXPECT_EQ(s.text(40, 4, 9), "HL = 1235");
    // Colour is decided byte by byte: 1234 became 1235, so the high byte 12 in columns 45 and 46
    // keeps the normal colour and the low byte in 47 and 48 turns yellow.
    EXPECT_TRUE(s.hasFg(45, 4, 2, DC_VALUE));
    EXPECT_TRUE(s.hasFg(47, 4, 2, DC_CHANGED));
    EXPECT_TRUE(s.hasFg(45, 5, 4, DC_VALUE)); // SP as at the previous stop
    // The straight-line steps moved the PC mark down the listing.
    EXPECT_EQ(s.text(3, 11, 5), ">0007");
}

TEST(DebugWindowScreen, CharacterColumnFollowsTheMachinesCodePage)
{
    DebugMachine m;
    loadProgram(m);
    // One byte above 0x7F and one plain ASCII letter, so the two kinds can be told apart under
    // each code page.
    m.load(0x1234, {0xC1, 0x41});
    // HL is set before the stop, so its row in the character panel shows the two bytes at offsets
    // 0 and 1, in columns 64 and 65.
    m.cpu->setHL(0x1234);
    m.stop();
    // regChars row HL: offset 0 in column 51 + 13.
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.at(64, 21).glyph, 0);     // "rk": nothing above 0x7F
    // Glyphs of the machine's own font are numbered from 0x100, so code 0x41 is read back as
    // 0x141. With koi8 below, the same byte gives plain 0x41.
    EXPECT_EQ(s.at(65, 21).glyph, 0x141); // the machine's own A
    EXPECT_EQ(s.at(64, 21).bg, DC_SELECTION);

    // The property is changed while the debugger is open; the next screen has to show it with no
    // key pressed and no new stop.
    m.platform->setProperty("codePage", PropertyValueList("koi8"));
    s = m.screen();
    EXPECT_EQ(s.at(64, 21).glyph, 0xA0); // KOI8-R small a as code page 866
    EXPECT_EQ(s.at(65, 21).glyph, 0x41);
}

TEST(DebugWindowScreen, DeviceInformationIsCutAtThePanelsLastRow)
{
    DebugMachine m;
    loadProgram(m);
    // Far more lines than fit: the panel has room for 23 of them, in rows 23 to 45.
    for (int i = 0; i < 40; ++i)
        m.ram->debugInfo += "LINE" + std::to_string(i) + "\n";
    m.ram->debugInfo += "LAST";
    m.stop();
    DecodedScreen s = m.screen();
    // The processor's entry takes rows 20 and 21 and a blank row follows, so the memory's text
    // starts in row 23. LINE22 is then in row 23 + 22 = 45, the last row, and LINE23 up to LAST
    // must not be drawn.
    EXPECT_EQ(s.text(82, 22, 4), "    ");
    EXPECT_EQ(s.text(82, 23, 13), "LINE0        ");
    EXPECT_EQ(s.text(82, 45, 13), "LINE22       ");
    // Nothing of the panel reaches the frame's bottom row.
    EXPECT_EQ(s.text(81, 46, 15), "+=============+");
    EXPECT_TRUE(s.hasFg(82, 23, 5, DC_LABEL));
}

TEST(DebugWindowScreen, ALineWhereTheBackwardDecodingOvershootsIsShownAsData)
{
    DebugMachine m;
    // LXI H from 0x00E0 on: decoding from 33 bytes before 0x0100 (a NOP, then
    // the LXIs) steps over it.
    for (int a = 0x00E0; a < 0x0100; ++a)
        m.ram->bytes[a] = 0x21;
    // The 32 bytes before PC hold ten complete three-byte instructions, from 00E0 to 00FD, and two
    // bytes over. An instruction decoded at 00FE would need 00FE, 00FF and 0100, and so would
    // swallow the byte at PC.
    m.cpu->setPC(0x0100);
    m.stop();
    DecodedScreen s = m.screen();
    // The first byte of the instruction that does not fit is listed as data, so that PC can still
    // begin a line of its own in row 8. The instruction before it, at 00FB, ends at 00FD and is
    // shown normally.
    EXPECT_EQ(s.text(4, 7, 23), "00FE: 21         DB 21h");
    EXPECT_EQ(s.text(4, 6, 28), "00FB: 21 21 21   LXI H, 2121");
    EXPECT_EQ(s.text(3, 8, 6), ">0100:");
}

TEST(DebugWindowScreen, MnemonicOptionsAndTheZ80Toggle)
{
    struct Case {
        const char* cpuClass;
        const char* option;
        const char* value;
        // True when Z is pressed after the stop, which switches the 8080 from its own mnemonics to
        // the Z80's.
        bool toggleZ;
        const char* text;
    };
    // The case options act on the mnemonic set being shown, not on the processor: an 8080 switched
    // to Z80 mnemonics obeys the Z80 option, and a Z80 ignores the 8080 one. Forcing Z80 mnemonics
    // without a case option gives lower case.
    const Case cases[] = {
        {"Cpu8080", "debug8080MnemoUpperCase", "yes", false, "LXI SP, 8000"},
        {"Cpu8080", "debug8080MnemoUpperCase", "no", false, "lxi sp, 8000"},
        {"Cpu8080", "debugForceZ80Mnemonics", "yes", false, "ld sp, 8000"},
        {"Cpu8080", "debugZ80MnemoUpperCase", "yes", true, "LD SP, 8000"},
        {"Cpu8080", "debugZ80MnemoUpperCase", "no", true, "ld sp, 8000"},
        {"CpuZ80", "debugZ80MnemoUpperCase", "yes", false, "LD SP, 8000"},
        {"CpuZ80", "debug8080MnemoUpperCase", "no", false, "ld sp, 8000"},
    };
    for (const Case& c : cases) {
        // A new machine for every case, so that neither an option nor the Z switch carries over to
        // the next one.
        DebugMachine m(c.cpuClass);
        m.load(0x0000, {0x31, 0x00, 0x80});
        // Options are set before the stop, so they are in place when the debugger first shows the
        // listing.
        m.setOption(c.option, c.value);
        m.stop();
        if (c.toggleZ)
            m.key(HK_Z);
        DecodedScreen s = m.screen();
        // Column 21 is where the mnemonic starts and row 8 is the line of PC, 0000 here. The
        // length comes from the expected text, so the comparison ends with its last character.
        EXPECT_EQ(s.text(21, 8, static_cast<int>(std::string(c.text).size())), c.text) << c.option << " " << c.value;
    }
}

// The whole screen at a breakpoint stop, as text: the listing recentred on PC
// with both marks, each processor's panels, the stack after the CALL, the
// memory rows, the clock counter after a run, the dump and the help line.
TEST(DebugWindowScreen, TheWholeScreenAtABreakpointStop)
{
    // Compared character by character, trailing blanks and the final line break included. The
    // values follow from two instructions: LXI SP takes 10 clocks and CALL 17, giving 27; CALL
    // pushes 0006, so SP is 8000 - 2 = 7FFE. INR A at the breakpoint has not run. AF is 0002
    // because bit 1 of the 8080's flag byte is fixed at 1. In the character columns 0x10 reads as
    // > and 0x03 as ?, while bytes above 0x7F are blank.
    const char* expected8080 = R"(+=====================================+=======================+========+===============+=======+
|   0009: 00         NOP              | AF = 0002             |  C = 0 | SP     : 0006 | x0010 |
|   000A: 00         NOP              | BC = 0000             |  Z = 0 | SP+0002: 0000 |       |
|   000B: 00         NOP              | DE = 0000             |  P = 0 | SP+0004: 0000 |       |
|   000C: 00         NOP              | HL = 0000             |  S = 0 | SP+0006: 0000 |       |
|   000D: 00         NOP              | SP = 7FFE             | AC = 0 | SP+0008: 0000 |       |
|   000E: 00         NOP              | PC = 0010             |        | SP+000A: 0000 |       |
|   000F: 00         NOP              |                       | IFF= 0 | SP+000C: 0000 |       |
| *>0010: 3C         INR A            |                       |        | SP+000E: 0000 |       |
|   0011: C9         RET              +-----------------------+--------+---------------+-------+
|   0012: 00         NOP              |            -6 -5 -4 -3 -2 -1  0 +1 +2 +3 +4 +5 +6 +7   |
|   0013: 00         NOP              |   HL= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0014: 00         NOP              |   BC= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0015: 00         NOP              |   DE= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0016: 00         NOP              |   SP= 7FFE 00 00 00 00 00 00 06 00 00 00 00 00 00 00   |
|   0017: 00         NOP              | [HL]= 0031 00 00 00 00 00 00 00 00 00 00 00 00 00 00   |
|   0018: 00         NOP              | [SP]= 0006 31 00 80 CD 10 00 C3 03 00 00 00 00 00 00   |
|   0019: 00         NOP              |                                                        |
|   001A: 00         NOP              |                                                        |
|   001B: 00         NOP              +------------------------------------------+-------------+
|   001C: 00         NOP              |           -DCBA9876543210123456789ABCDEF+|CPU:         |
|   001D: 00         NOP              |   HL= 0000              1   >  ?         |27 /0        |
|   001E: 00         NOP              |   BC= 0000              1   >  ?         |             |
|   001F: 00         NOP              |   DE= 0000              1   >  ?         |             |
|   0020: 00         NOP              |   SP= 7FFE              ?                |             |
|   0021: 00         NOP              | [HL]= 0031                               |             |
|   0022: 00         NOP              | [SP]= 0006        1   >  ?        <      |             |
|   0023: 00         NOP              |                                          |             |
|   0024: 00         NOP              |                                          |             |
+-------------------------------------+------------------------------------------+             |
|         .0 .1 .2 .3 .4 .5 .6 .7 .8 .9 .A .B .C .D .E .F   0123456789ABCDEF     |             |
|   0000: 31 00 80 CD 10 00 C3 03 00 00 00 00 00 00 00 00   1   >  ?             |             |
|   0010: 3C C9 00 00 00 00 00 00 00 00 00 00 00 00 00 00   <                    |             |
|   0020: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0030: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0040: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0050: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0060: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0070: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0080: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0090: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00A0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00B0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00C0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00D0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00E0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
+================================================================================+=============+
  C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p U-Skip Z-Mnemo M-Mini  
)";
    // Same program, same 27 clocks and same stack. What differs is the lower-case mnemonics, AF
    // without the fixed bit, the second register column, six flags with IFF a row lower, the IX
    // and IY rows in both panels, and the shorter help text, which centring moves to column 9.
    const char* expectedZ80 = R"(+=====================================+=======================+========+===============+=======+
|   0009: 00         nop              | AF = 0000  AF' = 0000 |  C = 0 | SP     : 0006 | x0010 |
|   000A: 00         nop              | BC = 0000  BC' = 0000 |  Z = 0 | SP+0002: 0000 |       |
|   000B: 00         nop              | DE = 0000  DE' = 0000 | PV = 0 | SP+0004: 0000 |       |
|   000C: 00         nop              | HL = 0000  HL' = 0000 |  S = 0 | SP+0006: 0000 |       |
|   000D: 00         nop              | SP = 7FFE  IX  = 0000 |  H = 0 | SP+0008: 0000 |       |
|   000E: 00         nop              | PC = 0010  IY  = 0000 |  N = 0 | SP+000A: 0000 |       |
|   000F: 00         nop              |                       |        | SP+000C: 0000 |       |
| *>0010: 3C         inc a            | I  = 00    IM  = 00   | IFF= 0 | SP+000E: 0000 |       |
|   0011: C9         ret              +-----------------------+--------+---------------+-------+
|   0012: 00         nop              |            -6 -5 -4 -3 -2 -1  0 +1 +2 +3 +4 +5 +6 +7   |
|   0013: 00         nop              |   HL= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0014: 00         nop              |   BC= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0015: 00         nop              |   DE= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   0016: 00         nop              |   SP= 7FFE 00 00 00 00 00 00 06 00 00 00 00 00 00 00   |
|   0017: 00         nop              | [HL]= 0031 00 00 00 00 00 00 00 00 00 00 00 00 00 00   |
|   0018: 00         nop              | [SP]= 0006 31 00 80 CD 10 00 C3 03 00 00 00 00 00 00   |
|   0019: 00         nop              |   IX= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   001A: 00         nop              |   IY= 0000 00 00 00 00 00 00 31 00 80 CD 10 00 C3 03   |
|   001B: 00         nop              +------------------------------------------+-------------+
|   001C: 00         nop              |           -DCBA9876543210123456789ABCDEF+|CPU:         |
|   001D: 00         nop              |   HL= 0000              1   >  ?         |27 /0        |
|   001E: 00         nop              |   BC= 0000              1   >  ?         |             |
|   001F: 00         nop              |   DE= 0000              1   >  ?         |             |
|   0020: 00         nop              |   SP= 7FFE              ?                |             |
|   0021: 00         nop              | [HL]= 0031                               |             |
|   0022: 00         nop              | [SP]= 0006        1   >  ?        <      |             |
|   0023: 00         nop              |   IX= 0000              1   >  ?         |             |
|   0024: 00         nop              |   IY= 0000              1   >  ?         |             |
+-------------------------------------+------------------------------------------+             |
|         .0 .1 .2 .3 .4 .5 .6 .7 .8 .9 .A .B .C .D .E .F   0123456789ABCDEF     |             |
|   0000: 31 00 80 CD 10 00 C3 03 00 00 00 00 00 00 00 00   1   >  ?             |             |
|   0010: 3C C9 00 00 00 00 00 00 00 00 00 00 00 00 00 00   <                    |             |
|   0020: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0030: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0040: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0050: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0060: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0070: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0080: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   0090: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00A0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00B0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00C0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00D0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
|   00E0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00                        |             |
+================================================================================+=============+
         C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p U-Skip          
)";
    for (const char* cpuClass : {"Cpu8080", "CpuZ80"}) {
        DebugMachine m(cpuClass);
        // LXI SP,8000; CALL 0010; JMP 0003. The opcodes mean the same on both processors, so one
        // program serves both expected screens.
        m.load(0x0000, {0x31, 0x00, 0x80, 0xCD, 0x10, 0x00, 0xC3, 0x03, 0x00});
        m.load(0x0010, {0x3C, 0xC9});
        m.stop();
        // A opens the address entry; the four digits and Return take the listing's cursor to 0010,
        // while PC stays at 0000.
        m.keys({HK_A, HK_0, HK_0, HK_1, HK_0, HK_RETURN});
        m.debugger().redraw();
        // The order matters: F9 puts the breakpoint on the cursor's line, and F5 then lets the
        // program go, to be stopped there by the CALL.
        m.keys({HK_F9, HK_F5});
        m.run();
        // The processor's name is printed on a failure, since the two screens are compared by the
        // same line.
        EXPECT_EQ(m.screen().dump(), std::string(cpuClass) == "Cpu8080" ? expected8080 : expectedZ80) << cpuClass;
    }
}
