/*
 * Drives a floppy controller through its ports and data register, with the master clock as what
 * turns the disk. The fixture puts a zero-filled image of 80 tracks and two sides in drive 0; at()
 * moves the clock to a byte under the head and stepIn() pulses the step line. A byte written to
 * port A then lands in the image file at the place given by track, side and clock, and a register
 * read returns the byte found there. The status bits of port B are checked at chosen clock
 * positions in the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/FdImage.h"
#include "devices/RkFddController.h"
#include "devices/RkFddRegister.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

constexpr int trackBytes = RkFddController::bytesPerTrack;
constexpr int rkImageBytes = 80 * 2 * trackBytes;

// Port C lines: drive 0 selected, step line and write enable high (inactive).
constexpr uint8_t idle = RK_FDD_DRIVE_0 | RK_FDD_NO_STEP | RK_FDD_WRITE_DISABLE;

class RkFddFixture : public testing::Test {
protected:
    // The master clock fixes the ticks per byte, so a derived fixture can run the same setup at
    // another speed.
    explicit RkFddFixture(int64_t masterHz = 16000000) : emulation(masterHz) {}

    void SetUp() override
    {
        path = scratch.file("rk.img");
        writeFile(path, Bytes(rkImageBytes));
        image = new FdImage(80, 2, 1, trackBytes);
        image->setName("disk");
        ASSERT_TRUE(image->setProperty("fileName", PropertyValueList(path)));
        reg = new RkFddRegister;
        reg->setName("reg");
        fdd = new RkFddController;
        ASSERT_TRUE(fdd->setProperty("fddRegister", PropertyValueList("reg")));
        ASSERT_TRUE(fdd->setProperty("fdImage", values({"0", "disk"})));
        fdd->setPortC(idle);
    }
    // The head over byte position of the turn number turn, part way through it.
    void at(uint64_t turn, int position)
    {
        // The added half byte keeps the time clear of byte boundaries. With 3125-byte tracks and
        // 1024 ticks a byte, at(3, 1000) is byte 10375, at tick 10375 * 1024 + 512 = 10624512.
        uint64_t byteIndex = turn * trackBytes + position;
        theEmulation->advanceCurClock(byteIndex * fdd->getByteTicks() + fdd->getByteTicks() / 2);
    }
    void stepIn(int times)
    {
        for (int i = 0; i < times; ++i) {
            // The head moves when the line falls, so the line has to go high again before another
            // step can count.
            fdd->setPortC(idle & ~RK_FDD_NO_STEP);
            fdd->setPortC(idle);
        }
    }

    ScratchDir scratch;
    TestEmulation emulation;
    std::string path;
    FdImage* image = nullptr; // the three deleted with the emulation
    RkFddRegister* reg = nullptr;
    RkFddController* fdd = nullptr;
};

TEST_F(RkFddFixture, ByteTimeFollowsTheMasterClock)
{
    EXPECT_EQ(fdd->getByteTicks(), 1024); // 64 us at 16 MHz
}

TEST_F(RkFddFixture, BytesWrittenUnderTheHeadLandAtTheirTrackPosition)
{
    stepIn(2);
    const uint8_t side1Write = (idle | RK_FDD_SIDE) & ~RK_FDD_WRITE_DISABLE;
    struct Case {
        uint64_t turn;
        int position;
        uint8_t value;
    } cases[] = {{0, 0, 0x11}, {0, 46, 0x22}, {3, 1000, 0x33}, {7, trackBytes - 1, 0x44}};
    for (const Case& c : cases) {
        at(c.turn, c.position);
        fdd->setPortC(side1Write);
        fdd->setPortA(c.value);
    }
    // Writing off: a byte on port A goes nowhere.
    fdd->setPortC(idle | RK_FDD_SIDE);
    at(9, 2000);
    fdd->setPortA(0x99);

    Bytes expected(rkImageBytes);
    // The two sides of a track lie next to each other in the file, so 2 * 2 + 1 = 5 track lengths
    // come before this one.
    const int trackStart = (2 * 2 + 1) * trackBytes; // track 2, side 1
    for (const Case& c : cases)
        expected[trackStart + c.position] = c.value;
    EXPECT_TRUE(readFile(path) == expected);

    for (const Case& c : cases) {
        // Ten turns later the same position must give the same byte, since only the place within
        // the turn counts. Side 1 is still selected.
        at(c.turn + 10, c.position);
        EXPECT_EQ(reg->readByte(0), c.value) << c.position;
    }
    at(11, 2000);
    EXPECT_EQ(reg->readByte(0x1234), 0);
}

TEST_F(RkFddFixture, StatusShowsIndexTrackZeroAndProtection)
{
    // The index mark covers byte positions 0 to 46, and its status bit is low there.
    struct Case {
        int position;
        bool inIndex;
    } cases[] = {{0, true}, {46, true}, {47, false}, {3124, false}};
    uint64_t turn = 1;
    for (const Case& c : cases) {
        at(turn++, c.position);
        uint8_t status = fdd->getPortB();
        EXPECT_EQ((status & RK_FDD_NOT_INDEX) == 0, c.inIndex) << c.position;
        EXPECT_EQ(status & RK_FDD_NOT_TRACK_0, 0);
        // Bits 0 to 2 read as ones wherever the head is.
        EXPECT_EQ(status & 0x1F, RK_FDD_WRITABLE | 0x07);
    }
    stepIn(1);
    at(turn, 100);
    EXPECT_NE(fdd->getPortB() & RK_FDD_NOT_TRACK_0, 0);

    ASSERT_TRUE(image->setProperty("readOnly", PropertyValueList("yes")));
    ASSERT_TRUE(image->setProperty("fileName", PropertyValueList(path)));
    EXPECT_EQ(fdd->getPortB() & RK_FDD_WRITABLE, 0);
    // A write-protected disk takes no byte.
    fdd->setPortC(idle & ~RK_FDD_WRITE_DISABLE);
    fdd->setPortA(0x55);
    EXPECT_TRUE(readFile(path) == Bytes(rkImageBytes));
}

TEST_F(RkFddFixture, TheHeadStepsOnFallingEdgesWithinTheDisk)
{
    fdd->setPortC(idle & ~RK_FDD_NO_STEP); // held low: one step
    fdd->setPortC(idle & ~RK_FDD_NO_STEP);
    fdd->setPortC(idle & ~RK_FDD_NO_STEP);
    EXPECT_EQ(fdd->getTrack(), 1);
    stepIn(100);
    // From track 1, a hundred steps would lead to 101; the head stops at the last of the 80
    // tracks, and at 0 on the way back.
    EXPECT_EQ(fdd->getTrack(), 79);
    for (int i = 0; i < 100; ++i) {
        fdd->setPortC((idle | RK_FDD_STEP_OUT) & ~RK_FDD_NO_STEP);
        fdd->setPortC(idle | RK_FDD_STEP_OUT);
    }
    EXPECT_EQ(fdd->getTrack(), 0);
}

TEST_F(RkFddFixture, DriveOneWithoutAnImageReadsZeroAndIsWritable)
{
    at(0, 500);
    fdd->setPortC(RK_FDD_NO_STEP); // drive 1, writing on
    fdd->setPortA(0x66);
    EXPECT_EQ(reg->readByte(0), 0);
    EXPECT_NE(fdd->getPortB() & RK_FDD_WRITABLE, 0);
    EXPECT_TRUE(readFile(path) == Bytes(rkImageBytes));
    EXPECT_EQ(fdd->getPortA(), 0xFF);
    EXPECT_EQ(fdd->getPortC(), 0xFF);
}

TEST_F(RkFddFixture, PropertiesRefuseWhatTheyCannotUse)
{
    EXPECT_FALSE(fdd->setProperty("fddRegister", PropertyValueList("nothing")));
    // This object exists but is an FdImage: a name of the wrong type is refused like an unknown
    // one.
    EXPECT_FALSE(fdd->setProperty("fddRegister", PropertyValueList("disk")));
    EXPECT_FALSE(fdd->setProperty("fdImage", values({"x", "disk"})));
    EXPECT_FALSE(fdd->setProperty("fdImage", values({"1", "nothing"})));
    EXPECT_FALSE(fdd->setProperty("fdImage", values({"1", "reg"})));
    EXPECT_TRUE(fdd->setProperty("fdImage", values({"2", "disk"}))); // no such drive: ignored
    EXPECT_FALSE(fdd->setProperty("addrMask", PropertyValueList("1")));
}

class RkFddAt2MHz : public RkFddFixture {
protected:
    RkFddAt2MHz() : RkFddFixture(2000000) {}
};

TEST_F(RkFddAt2MHz, ANewByteShowsOncePerBytePeriod)
{
    ASSERT_EQ(fdd->getByteTicks(), 128);
    theEmulation->advanceCurClock(128 * 10 + 5);
    // Reading the status uses up the flag, so it is clear later in period 10 and set again at the
    // first tick of period 11.
    EXPECT_NE(fdd->getPortB() & RK_FDD_NEW_BYTE, 0);
    theEmulation->advanceCurClock(128 * 10 + 127);
    EXPECT_EQ(fdd->getPortB() & RK_FDD_NEW_BYTE, 0);
    theEmulation->advanceCurClock(128 * 11);
    EXPECT_NE(fdd->getPortB() & RK_FDD_NEW_BYTE, 0);
    // Reading the byte takes it: the status then waits for the next one.
    theEmulation->advanceCurClock(128 * 12);
    reg->readByte(0);
    EXPECT_EQ(fdd->getPortB() & RK_FDD_NEW_BYTE, 0);
}

TEST(RkFddSlowClock, AByteTakesAtLeastOneTick)
{
    TestEmulation emulation(100000);
    RkFddController fdd;
    EXPECT_EQ(fdd.getByteTicks(), 1);
    // With one tick a byte the clock counts bytes: 3125 * 5 + 46 is byte 46 of turn 5, the last
    // one inside the index mark. This controller has neither register nor image.
    emulation->advanceCurClock(3125 * 5 + 46);
    EXPECT_EQ(fdd.getPortB() & RK_FDD_NOT_INDEX, 0);
}

} // namespace
