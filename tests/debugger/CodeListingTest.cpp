/*
 * Checks how the debugger's code listing chooses the address on each line, given only a function
 * that returns the instruction length at an address. The tests fix one line and let fill work out
 * the others in both directions, then follow PC or move the cursor and watch which lines change.
 * The line holding PC, the cursor line and the addresses are linked: scrolling shifts PC's line
 * along with the addresses, and -1 means PC is not in view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "debugger/CodeListing.h"

namespace {

// Memory of instruction lengths: every address's length comes from this map
// (1 where nothing is set), as a decoder would answer.
struct Lengths {
    // One entry for each 16-bit address, so no lookup can go out of range.
    std::vector<int> at = std::vector<int>(65536, 1);
    int operator()(uint16_t addr) const { return at[addr]; }
};

} // namespace

TEST(CodeListing, FillDecodesForwardAndBackwardAroundTheFixedLine)
{
    Lengths mem;
    for (int a = 0x1000 - 3 * 30; a < 0x1100; a += 3)
        mem.at[a] = 3; // a run of three-byte instructions aligned on 0x1000
    // The lambda refers to mem rather than copying it, so mem must be declared before the listing
    // and outlive it.
    CodeListing listing([&](uint16_t a) { return mem(a); });
    listing.setLine(7, 0x1000);
    listing.fill(7);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(listing.line(i), 0x1000 - 21 + 3 * i) << i;
}

TEST(CodeListing, BackwardDecodingThatOvershootsKeepsTheFixedLine)
{
    // Two-byte instructions at odd addresses only: decoding from an even start
    // steps over 0x2000 and cannot land on it.
    Lengths mem;
    // Length 2 throughout the range keeps the parity of the starting address, so decoding from an
    // odd start goes from 1FFF to 2001 and misses 2000.
    for (int a = 0x1F00; a < 0x2100; ++a)
        mem.at[a] = 2;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    listing.setLine(7, 0x2000);
    listing.fill(7);
    EXPECT_EQ(listing.line(7), 0x2000);
    // start = 0x2000 - 33 = 0x1FDF; starts 0x1FDF, 0x1FE1, ... 0x1FFF: the last 7.
    EXPECT_EQ(listing.line(6), 0x1FFF);
    EXPECT_EQ(listing.line(0), 0x1FF3);
}

TEST(CodeListing, AddressesWrapAroundZero)
{
    Lengths mem;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    listing.setLine(7, 0x0003);
    listing.fill(7);
    EXPECT_EQ(listing.line(0), 0xFFFC);
    EXPECT_EQ(listing.line(3), 0xFFFF);
    EXPECT_EQ(listing.line(4), 0x0000);
    listing.setLine(7, 0xFFFE);
    listing.fill(7);
    EXPECT_EQ(listing.line(9), 0x0000);
}

TEST(CodeListing, StraightLineSteppingFollowsPcDownToLine16ThenRecentres)
{
    Lengths mem;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    uint16_t pc = 0x100;
    listing.followPc(pc);
    EXPECT_EQ(listing.pcLine, 7);
    for (int expected = 8; expected <= 16; ++expected) {
        listing.followPc(++pc);
        EXPECT_EQ(listing.pcLine, expected);
        EXPECT_EQ(listing.cursorLine, expected);
        EXPECT_EQ(listing.line(expected), pc);
    }
    listing.followPc(++pc);
    EXPECT_EQ(listing.pcLine, 7);
    EXPECT_EQ(listing.line(7), pc);
    // A jump elsewhere recentres too.
    listing.followPc(0x8000);
    EXPECT_EQ(listing.pcLine, 7);
    EXPECT_EQ(listing.line(7), 0x8000);
}

TEST(CodeListing, ScrollingDownKeepsPcsInstructionThenContinuesFromLineZero)
{
    Lengths mem;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    const uint16_t pc = 0x4000;
    listing.setLine(5, pc);
    listing.pcLine = 5;
    listing.fill(5);
    // The cursor starts on the bottom line, so each cursorDown has to scroll the listing instead
    // of moving the cursor.
    listing.cursorLine = 27;
    listing.cursorDown(pc);
    EXPECT_EQ(listing.cursorLine, 27);
    EXPECT_EQ(listing.pcLine, 4);
    EXPECT_EQ(listing.line(4), pc);
    for (int i = 0; i < 4; ++i)
        listing.cursorDown(pc);
    EXPECT_EQ(listing.pcLine, 0);
    listing.cursorDown(pc);
    EXPECT_EQ(listing.pcLine, -1);
    EXPECT_EQ(listing.line(0), pc + 1);
    listing.cursorDown(pc);
    EXPECT_EQ(listing.line(0), pc + 2);
    EXPECT_EQ(listing.pcLine, -1);
}

TEST(CodeListing, ScrollingUpBringsPcBackOnLineZero)
{
    Lengths mem;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    const uint16_t pc = 0x4000;
    listing.setLine(0, pc + 2);
    listing.pcLine = -1;
    listing.fill(0);
    listing.cursorLine = 0;
    listing.cursorUp(pc);
    EXPECT_EQ(listing.line(0), pc + 1);
    EXPECT_EQ(listing.pcLine, -1);
    listing.cursorUp(pc);
    EXPECT_EQ(listing.line(0), pc);
    EXPECT_EQ(listing.pcLine, 0);
    listing.cursorUp(pc);
    EXPECT_EQ(listing.pcLine, 1);
    EXPECT_EQ(listing.line(1), pc);
    // At the bottom line PC scrolls out and the listing anchors on line 7.
    listing.pcLine = 27;
    listing.cursorUp(pc);
    EXPECT_EQ(listing.pcLine, -1);
}

TEST(CodeListing, CursorMovesInsideThePanelWithoutScrolling)
{
    Lengths mem;
    CodeListing listing([&](uint16_t a) { return mem(a); });
    listing.followPc(0x100);
    listing.cursorUp(0x100);
    EXPECT_EQ(listing.cursorLine, 6);
    EXPECT_EQ(listing.line(7), 0x100);
    listing.setHeight(21);
    listing.cursorLine = 20;
    listing.cursorDown(0x100);
    EXPECT_EQ(listing.cursorLine, 20);
    EXPECT_EQ(listing.pcLine, 6);
}
