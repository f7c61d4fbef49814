/*
 * Drives an emulated 1793 floppy controller through its registers and checks what reaches the
 * image file, the status bits and the interrupt request. The fixture opens a disk image, puts it
 * in drive 0 and hands the tests short helpers for commands, positions and sector data. Data
 * usually flows byte by byte through the data register; the derived DMA fixture instead lets an
 * 8257 channel move it, which happens when the status is read. Sector contents come from one
 * formula, so a misplaced byte shows up as a mismatch. Reading the status has effects of its own,
 * so the order of status reads in the tests matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/Dma8257.h"
#include "devices/FdImage.h"
#include "devices/Fdc1793.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

// advanceCurClock is given absolute times here, so a product such as 100 * ticksPerMs means the
// moment 100 ms after the start, not a step forward.
constexpr uint64_t ticksPerMs = 16000; // the test emulation's 16 MHz

// The command sits in the upper bits; the tests add low bits such as 0x0F or 0x10 to a step to
// show that they do not change where the head ends up.
constexpr uint8_t cmdRestore = 0x00, cmdSeek = 0x10, cmdStep = 0x20, cmdStepIn = 0x40, cmdStepOut = 0x60;
constexpr uint8_t cmdReadSector = 0x80, cmdReadSectors = 0x90, cmdWriteSector = 0xA0, cmdWriteSectors = 0xB0;
constexpr uint8_t cmdReadAddress = 0xC0, cmdForceInterrupt = 0xD0;

// Sectors are numbered from 1, tracks and heads from 0, and both sides of a track lie next to each
// other. Track 3, head 1, sector 3 gives ((3 * 2 + 1) * 5 + 3 - 1) * 1024 = 37888.
int offsetOf(int track, int head, int sectorNumber)
{
    return ((track * heads + head) * sectors + sectorNumber - 1) * sectorSize;
}

// A byte pattern that differs from one sector and position to the next.
uint8_t pattern(int salt, int i)
{
    // i * 7 alone would repeat after 256 bytes, so the i >> 8 term shifts each further block of
    // 256, and the salt tells sectors apart. For salt 1 the first byte is 32 and byte 1023 is 7161
    // + 39 + 31 + 1 = 7232, cut down to 64.
    return static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + salt * 31 + 1);
}

// Adds a controller to the disk image fixture, with the image in drive 0 and the other drives
// empty. Tests that need a different disk or a DMA channel attach it themselves.
class Fdc1793Fixture : public DiskImageFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: open() and the name "disk" used below rely on what it
        // prepares.
        DiskImageFixture::SetUp();
        ASSERT_TRUE(open());
        fdc = new Fdc1793;
        ASSERT_TRUE(fdc->setProperty("fdImage", values({"0", "disk"})));
        fdc->reset();
        // Away from the index pulse unless a test moves the time.
        theEmulation->advanceCurClock(100 * ticksPerMs);
    }
    // Commands and status share one register address: a write starts a command, a read answers the
    // status and may clear the interrupt request.
    void command(uint8_t value) { fdc->writeByte(FDC_COMMAND_STATUS, value); }
    uint8_t status() { return fdc->readByte(FDC_COMMAND_STATUS); }
    // Sets the registers directly instead of stepping, so nothing limits the track: 85 stays 85
    // here, while a seek to 85 ends at 79. The head is not a register of the controller and goes
    // through setHead.
    void place(int track, int head, int sectorNumber)
    {
        fdc->writeByte(FDC_TRACK, static_cast<uint8_t>(track));
        fdc->setHead(head);
        fdc->writeByte(FDC_SECTOR, static_cast<uint8_t>(sectorNumber));
    }
    // Feeds exactly one sector. In a Write Sector this ends the command; in a Write Sectors it
    // leaves the controller waiting for the next sector.
    void writeSectorBytes(int salt)
    {
        for (int i = 0; i < sectorSize; ++i)
            fdc->writeByte(FDC_DATA, pattern(salt, i));
    }
    // Reads a sector's worth of the data register, checking each byte against
    // the pattern; answers the number of bytes that differ.
    int readSectorBytes(int salt)
    {
        // Counting the mismatches gives one result per sector instead of up to 1024 failure
        // messages.
        int wrong = 0;
        for (int i = 0; i < sectorSize; ++i)
            wrong += fdc->readByte(FDC_DATA) != pattern(salt, i);
        return wrong;
    }
    // Builds the expected file contents with the same formula that writeSectorBytes sends, so
    // equal salts must give equal bytes. The caller sees to it that a whole sector fits at the
    // offset.
    static void putPattern(Bytes& bytes, int offset, int salt)
    {
        for (int i = 0; i < sectorSize; ++i)
            bytes[offset + i] = pattern(salt, i);
    }

    Fdc1793* fdc = nullptr; // deleted with the emulation
};

// Each case runs a list of commands from a fresh reset and compares the final track. Seek takes
// its target from the data register; a plain Step repeats the last direction. In the fifth case
// the track goes 0, 1, 2, 1, 0.
TEST_F(Fdc1793Fixture, TypeOneCommandsMoveTheTrackWithinTheDisk)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> commands;
        // Loaded once before the commands, so it is the target of any seek in the list; the other
        // commands do not depend on it.
        uint8_t dataRegister;
        int track;
    } cases[] = {
        {"seek 85 stops at 79", {cmdSeek}, 85, 79},
        {"seek 20", {cmdSeek}, 20, 20},
        {"step out at 0 stays", {cmdRestore, cmdStepOut}, 0, 0},
        {"step in twice", {cmdRestore, cmdStepIn, cmdStepIn | 0x0F}, 0, 2},
        {"step follows the last direction", {cmdRestore, cmdStepIn, cmdStep, cmdStepOut, cmdStep | 0x10}, 0, 0},
        {"step after restore goes out", {cmdSeek, cmdRestore, cmdStep}, 5, 0},
        {"step in at 79 stays", {cmdSeek, cmdStepIn, cmdStep}, 79, 79},
    };
    for (const Case& c : cases) {
        // Without the reset, the track and step direction left by one case would leak into the
        // next.
        fdc->reset();
        fdc->writeByte(FDC_DATA, c.dataRegister);
        for (uint8_t cmd : c.commands)
            command(cmd);
        EXPECT_EQ(fdc->readByte(FDC_TRACK), c.track) << c.what;
    }
}

// Only a status read takes the request back in this sequence: reading the track register, placing
// the head, starting a read and even a reset leave it pending.
TEST_F(Fdc1793Fixture, TypeOneCommandsRequestAnInterruptUntilTheStatusIsRead)
{
    EXPECT_FALSE(fdc->isIrq());
    fdc->writeByte(FDC_DATA, 10);
    command(cmdSeek);
    EXPECT_TRUE(fdc->isIrq());
    fdc->readByte(FDC_TRACK);
    place(0, 0, 1);
    command(cmdReadSector); // not a type I command: the request stays
    EXPECT_TRUE(fdc->isIrq());
    status();
    EXPECT_FALSE(fdc->isIrq());
    command(cmdStepIn);
    fdc->reset(); // a reset leaves it
    EXPECT_TRUE(fdc->isIrq());
}

TEST_F(Fdc1793Fixture, RestoreAnswersBusyOnceThenTrackZero)
{
    command(cmdRestore);
    EXPECT_EQ(status(), FDC_BUSY);
    EXPECT_EQ(status(), FDC_HEAD_LOADED | FDC_LOST_DATA);
    // In the index pulse, and with the drive emptied, both bits join.
    theEmulation->advanceCurClock(400 * ticksPerMs + ticksPerMs);
    // At 401 ms the disk is 1 ms into a turn of 200 ms, inside the 3 ms pulse, so the index bit
    // joins even the busy answer.
    command(cmdRestore);
    EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST);
    // Drive 1 holds no image, so not ready appears although no new command was given: the drive is
    // looked at when the status is read.
    fdc->setDrive(1);
    EXPECT_EQ(status(), FDC_HEAD_LOADED | FDC_LOST_DATA | FDC_DATA_REQUEST | FDC_NOT_READY);

    fdc->setDrive(0);
    // 500 ms is 100 ms into a turn and so outside the pulse. With the head on track 3 the track 0
    // bit goes as well, leaving just the head loaded bit.
    theEmulation->advanceCurClock(500 * ticksPerMs);
    fdc->writeByte(FDC_DATA, 3);
    command(cmdSeek);
    status();
    EXPECT_EQ(status(), FDC_HEAD_LOADED);
}

TEST_F(Fdc1793Fixture, TheIndexPulseLasts3msEvery200ms)
{
    command(cmdForceInterrupt);
    struct Case {
        uint64_t ticks;
        // The pulse covers the start of a turn and excludes its end: 2999 * 16000 / 1000 = 47984
        // ticks is still inside, 48000 is not.
        bool index;
    } cases[] = {
        {0, true},
        {2999 * ticksPerMs / 1000, true},
        {3 * ticksPerMs, false},
        {199 * ticksPerMs, false},
        {200 * ticksPerMs + 2999 * ticksPerMs / 1000, true},
        {200 * ticksPerMs + 3 * ticksPerMs, false},
        {10000000ULL * 200 * ticksPerMs + 1, true}, // after 23 days, past a plain 64-bit product
    };
    for (const Case& c : cases) {
        theEmulation->advanceCurClock(c.ticks);
        EXPECT_EQ((status() & FDC_DATA_REQUEST) != 0, c.index) << c.ticks;
    }
    // Back to where the sound mixer stands, which has not run those days and
    // would catch up with them when the emulation ends.
    theEmulation->advanceCurClock(0);
}

TEST_F(Fdc1793Fixture, WrittenSectorsLandAtTheirOffsetsAndReadBack)
{
    Bytes expected(imageBytes);

    // Track 3, side 1, sector 3 makes track, head and sector each add to the offset, so leaving
    // any of them out would put the data elsewhere.
    place(3, 1, 3);
    command(cmdWriteSector);
    EXPECT_TRUE(fdc->isBusy());
    EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST);
    writeSectorBytes(1);
    // The last byte of the sector ends a single sector write without a further command or status
    // read.
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_EQ(status(), 0);
    ASSERT_EQ(offsetOf(3, 1, 3), 37888);
    putPattern(expected, 37888, 1);

    // Write Sectors from sector 4 of track 7, side 0: sectors 4 and 5, then
    // sector number 6 is the first sector of side 1.
    place(7, 0, 4);
    command(cmdWriteSectors);
    for (int salt = 2; salt <= 4; ++salt) {
        writeSectorBytes(salt);
        EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST) << salt;
        // The sector register moves on after each full sector: salts 2, 3 and 4 leave it at 5, 6
        // and 7. It does not wrap at 5, nor does the head change; sector 6 of side 0 simply has
        // the offset of sector 1 of side 1.
        EXPECT_EQ(fdc->readByte(FDC_SECTOR), 3 + salt);
    }
    // A multiple sector write fed by the processor goes on asking for data, so it has to be
    // stopped by a command. It is stopped at a sector boundary, before any byte of sector 7.
    command(cmdForceInterrupt);
    EXPECT_FALSE(fdc->isBusy());
    putPattern(expected, offsetOf(7, 0, 4), 2);
    putPattern(expected, offsetOf(7, 0, 5), 3);
    putPattern(expected, offsetOf(7, 1, 1), 4);
    // The file is read while the image is still open, so finished sectors must have reached it by
    // now. Comparing the whole file also catches stray writes elsewhere.
    EXPECT_TRUE(readFile(path) == expected);

    place(3, 1, 3);
    command(cmdReadSector);
    EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST);
    EXPECT_EQ(readSectorBytes(1), 0);
    EXPECT_EQ(status(), 0);
    EXPECT_FALSE(fdc->isBusy());
    // The transfer over, the data register keeps its last byte.
    EXPECT_EQ(fdc->readByte(FDC_DATA), pattern(1, sectorSize - 1));
}

// The salt of each sector equals its number, and salt 6 goes to the first sector of side 1, so the
// loop can use s both as the expected pattern and as the position.
TEST_F(Fdc1793Fixture, ReadSectorsRunOnPastTheTrackIntoTheFollowingBytes)
{
    Bytes file(imageBytes);
    for (int s = 1; s <= sectors; ++s)
        putPattern(file, offsetOf(2, 0, s), s);
    putPattern(file, offsetOf(2, 1, 1), 6);
    // The contents go straight into the file behind the open image, so this test does not lean on
    // the controller's own writes.
    writeFile(path, file);

    place(2, 0, 1);
    command(cmdReadSectors);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(readSectorBytes(s), 0) << s;
        EXPECT_EQ(status(), FDC_BUSY) << s; // busy without a data request between sectors
        EXPECT_EQ(fdc->readByte(FDC_SECTOR), s + 1);
    }
}

TEST_F(Fdc1793Fixture, SectorsOutsideTheImageAreNotFound)
{
    // A filling other than zero tells the zeros delivered for a missing sector from bytes really
    // taken out of the image.
    Bytes file(imageBytes, 0x5A);
    writeFile(path, file);

    struct Case {
        const char* what;
        // Sector number 0 would give the offset -1024, track 85 sector index 850 and side 2 of
        // track 79 index 800, the first one past the 800 sectors of the disk.
        int track, head, sectorNumber;
    } cases[] = {
        {"sector number 0", 0, 0, 0},
        {"track past the image", 85, 0, 1},
        {"side past the image", 79, 2, 1},
    };
    for (const Case& c : cases) {
        place(c.track, c.head, c.sectorNumber);
        command(cmdReadSector);
        // A missing sector is reported at once, yet the command still runs its full length: 1024
        // zeros are delivered before busy falls, and the not found bit outlasts it.
        EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST | FDC_RECORD_NOT_FOUND) << c.what;
        int nonZero = 0;
        for (int i = 0; i < sectorSize; ++i)
            nonZero += fdc->readByte(FDC_DATA) != 0;
        EXPECT_EQ(nonZero, 0) << c.what;
        EXPECT_EQ(status(), FDC_RECORD_NOT_FOUND) << c.what;

        command(cmdWriteSector);
        // The bytes are taken and dropped; the file comparison at the end of the test shows that
        // none of them landed.
        writeSectorBytes(9);
        EXPECT_EQ(status(), FDC_RECORD_NOT_FOUND) << c.what;
        EXPECT_FALSE(fdc->isBusy());
    }
    // Write Sectors running off the end of the disk.
    place(79, 1, 5);
    command(cmdWriteSectors);
    // Sector 5 of track 79, side 1 is the last one and is really written. Sending 0x5A, the value
    // already there, keeps the file equal to the original for the final comparison.
    for (int i = 0; i < sectorSize; ++i)
        fdc->writeByte(FDC_DATA, 0x5A);
    EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST | FDC_RECORD_NOT_FOUND);
    // This sector lies beyond the end, so the write must neither change the file nor make it
    // longer.
    writeSectorBytes(9);
    EXPECT_TRUE(readFile(path) == file);
}

TEST_F(Fdc1793Fixture, AReadOnlyDiskRefusesWrites)
{
    // The file name is given again after readOnly is set; keep this order, since the image was
    // already opened for writing in SetUp.
    ASSERT_TRUE(image->setProperty("readOnly", PropertyValueList("yes")));
    ASSERT_TRUE(image->setProperty("fileName", PropertyValueList(path)));
    for (uint8_t cmd : {cmdWriteSector, cmdWriteSectors}) {
        place(1, 0, 1);
        command(cmd);
        EXPECT_FALSE(fdc->isBusy());
        EXPECT_EQ(status(), FDC_WRITE_PROTECTED);
        // With the command refused there is no transfer under way, so these data register writes
        // must not reach the disk.
        writeSectorBytes(1);
    }
    EXPECT_TRUE(readFile(path) == Bytes(imageBytes));
}

// Read Address answers the sector after the one last used and wraps at the end of the track. With
// nine sectors, index 8 is followed by sector 1 and then sector 2.
TEST_F(Fdc1793Fixture, ReadAddressReportsTheTracksSectorsInTurn)
{
    std::string path9 = scratch.file("nine.img");
    writeFile(path9, Bytes(80 * 2 * 9 * 512));
    auto* nine = new FdImage(80, 2, 9, 512);
    // The controller's property finds the image by this name, so it has to be set before "fdImage"
    // is.
    nine->setName("nine");
    ASSERT_TRUE(nine->setProperty("fileName", PropertyValueList(path9)));
    ASSERT_TRUE(fdc->setProperty("fdImage", values({"1", "nine"})));
    fdc->setDrive(1);

    place(4, 1, 9); // sector index 8, the last of the track
    // Its data is never fetched: the command is needed just to set the position, and the next
    // command replaces it.
    command(cmdReadSector);
    for (uint8_t expectedSector : {1, 2}) {
        command(cmdReadAddress);
        EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST);
        std::vector<int> field;
        // The address field is six bytes long, beginning with track, head and sector; taking the
        // sixth ends the command.
        for (int i = 0; i < 6; ++i)
            field.push_back(fdc->readByte(FDC_DATA));
        EXPECT_EQ(field, (std::vector<int>{4, 1, expectedSector, 3, 0, 0}));
        EXPECT_FALSE(fdc->isBusy());
        EXPECT_EQ(status(), 0);
    }
}

TEST_F(Fdc1793Fixture, AnEmptyDriveIsNotReadyAndDoesNothing)
{
    command(cmdForceInterrupt);
    status();
    fdc->setDrive(2);
    for (uint8_t cmd : {cmdReadSector, cmdWriteSector, cmdReadAddress}) {
        command(cmd);
        EXPECT_FALSE(fdc->isBusy());
        // The data request bit is masked out because it carries the index state here, which this
        // test is not about.
        EXPECT_EQ(status() & ~FDC_DATA_REQUEST, FDC_NOT_READY | FDC_HEAD_LOADED | FDC_LOST_DATA);
    }
    fdc->setDrive(9); // selects no drive at all
    command(cmdReadSector);
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_NE(status() & FDC_NOT_READY, 0);
    fdc->setDrive(0);
    // Choosing a filled drive again is enough to be ready: neither a reset nor a command is
    // needed.
    EXPECT_EQ(status() & FDC_NOT_READY, 0);
}

// Read Track and its like move no data and raise no busy, but the command is kept: the debug text
// shows a name where it has one and otherwise the upper four bits, so 0xE4 gives 14.
TEST_F(Fdc1793Fixture, TrackCommandsAreOnlyRemembered)
{
    EXPECT_EQ(fdc->getDebugInfo(), "FDC:\nD:0 H:0\nT:0 S:1\nCMD:Ready");
    fdc->writeByte(FDC_DATA, 12);
    command(cmdSeek);
    fdc->setHead(1);
    fdc->writeByte(FDC_SECTOR, 4);
    EXPECT_EQ(fdc->getDebugInfo(), "FDC:\nD:0 H:1\nT:12 S:4\nCMD:Seek");
    command(0xE4); // Read Track
    EXPECT_EQ(fdc->readByte(FDC_TRACK), 12);
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_EQ(fdc->getDebugInfo(), "FDC:\nD:0 H:1\nT:12 S:4\nCMD:14");
    EXPECT_EQ(status(), FDC_BUSY); // left as the seek had it
    // Asked twice on purpose: after a seek the second read would have moved on from busy, but with
    // a track command as the last one the reads leave the status alone.
    EXPECT_EQ(status(), FDC_BUSY);
    command(cmdReadAddress);
    EXPECT_EQ(fdc->getDebugInfo(), "FDC:\nD:0 H:1\nT:12 S:4\nCMD:Rd.addr");
}

TEST_F(Fdc1793Fixture, ResetKeepsStatusDriveAndHead)
{
    fdc->writeByte(FDC_DATA, 30);
    command(cmdSeek);
    // Turns the step direction outwards, so that the plain step at the end can tell whether reset
    // restored it; going out from track 0 would leave the track at 0.
    command(cmdStepOut);
    fdc->setDrive(1);
    fdc->setHead(1);
    place(30, 1, 3);
    fdc->setDrive(0);
    // Leaves a read half done, so the reset has a transfer to break off. The command itself stays
    // in the debug text as "Read".
    command(cmdReadSector);
    fdc->reset();
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_EQ(fdc->readByte(FDC_TRACK), 0);
    EXPECT_EQ(fdc->readByte(FDC_SECTOR), 1);
    EXPECT_EQ(fdc->readByte(FDC_DATA), 0);
    EXPECT_EQ(fdc->getDebugInfo(), "FDC:\nD:0 H:1\nT:0 S:1\nCMD:Read");
    // stepIn is back to true: a plain step goes in.
    command(cmdStep);
    EXPECT_EQ(fdc->readByte(FDC_TRACK), 1);
}

// Covers a value that is no number, a name that belongs to no object and an object of the wrong
// class. A drive number out of range is accepted without effect, whereas a channel outside 0 to 3
// is refused.
TEST_F(Fdc1793Fixture, PropertiesRefuseWhatTheyCannotUse)
{
    auto* dma = new Dma8257;
    // Named so that the lookup succeeds: "dma" as a disk image must fail for its class, not for
    // being unknown.
    dma->setName("dma");
    EXPECT_FALSE(fdc->setProperty("fdImage", values({"x", "disk"})));
    EXPECT_FALSE(fdc->setProperty("fdImage", values({"1", "nothing"})));
    EXPECT_FALSE(fdc->setProperty("fdImage", values({"1", "dma"})));
    EXPECT_TRUE(fdc->setProperty("fdImage", values({"4", "disk"}))); // no such drive: ignored
    EXPECT_FALSE(fdc->setProperty("dma", values({"nothing", "1"})));
    EXPECT_FALSE(fdc->setProperty("dma", values({"disk", "1"})));
    EXPECT_FALSE(fdc->setProperty("dma", values({"dma", "x"})));
    EXPECT_FALSE(fdc->setProperty("dma", values({"dma", "4"})));
    EXPECT_FALSE(fdc->setProperty("dma", values({"dma", "-1"})));
    EXPECT_TRUE(fdc->setProperty("dma", values({"dma", "3"})));
    EXPECT_FALSE(fdc->setProperty("addrMask", PropertyValueList("3")));
}

// The sector data through channel 1 of a real 8257 into and out of a Ram.
class Fdc1793DmaFixture : public Fdc1793Fixture {
protected:
    // Objects refer to each other by name, so each is created and named before the property that
    // mentions it: the memory before the DMA controller, that one before the disk controller.
    void SetUp() override
    {
        Fdc1793Fixture::SetUp();
        memory = new Ram(0x10000);
        memory->setName("mem");
        dma = new Dma8257;
        dma->setName("dma");
        ASSERT_TRUE(dma->setProperty("addrSpace", PropertyValueList("mem")));
        ASSERT_TRUE(fdc->setProperty("dma", values({"dma", "1"})));
    }
    // Sets up channel 1. The count register holds the length less one in its low 14 bits and the
    // transfer type in the top two, so 1024 bytes give 0x3FF and 6 bytes give 5. The length must
    // be from 1 to 16384, or it would spill into the type bits.
    void program(uint16_t addr, int bytes, DmaTransferType type, bool enabled = true)
    {
        uint16_t count = static_cast<uint16_t>((bytes - 1) | (type << 14));
        dma->writeByte(DMA_MODE_STATUS, enabled ? 0x02 : 0x00);
        // The address and the count each go through one register as two bytes, the low one first.
        dma->writeByte(DMA_CH1_ADDR, static_cast<uint8_t>(addr));
        dma->writeByte(DMA_CH1_ADDR, static_cast<uint8_t>(addr >> 8));
        dma->writeByte(DMA_CH1_COUNT, static_cast<uint8_t>(count));
        dma->writeByte(DMA_CH1_COUNT, static_cast<uint8_t>(count >> 8));
    }

    Ram* memory = nullptr;
    Dma8257* dma = nullptr;
};

// The status read hands out the old value and then runs the whole transfer, so the first answer is
// still busy and the second shows the outcome.
TEST_F(Fdc1793DmaFixture, SectorsGoThroughTheChannelAtTheStatusRead)
{
    uint8_t* ram = memory->getBuffer();
    for (int i = 0; i < sectorSize; ++i)
        ram[0x5000 + i] = pattern(7, i);

    program(0x5000, sectorSize, DMA_MEMORY_TO_DEVICE);
    place(3, 1, 3);
    // Fed through the channel with a block of one sector, Write Sectors ends by itself and leaves
    // the sector register at 3. The read below relies on that, as it sets no new position.
    command(cmdWriteSectors);
    EXPECT_EQ(status(), FDC_BUSY | FDC_DATA_REQUEST); // answered before the transfer
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_EQ(status(), 0);
    Bytes expected(imageBytes);
    putPattern(expected, 37888, 7);
    EXPECT_TRUE(readFile(path) == expected);

    program(0x6000, sectorSize, DMA_DEVICE_TO_MEMORY);
    command(cmdReadSector);
    status();
    EXPECT_EQ(status(), 0);
    int wrong = 0;
    for (int i = 0; i < sectorSize; ++i)
        wrong += ram[0x6000 + i] != pattern(7, i);
    EXPECT_EQ(wrong, 0);
    // The byte behind the block is still zero, so the transfer stopped at its end.
    EXPECT_EQ(ram[0x6000 + sectorSize], 0);

    program(0x7000, 6, DMA_DEVICE_TO_MEMORY);
    command(cmdReadAddress);
    status();
    // Sector 4 is reported because sector 3 was the last one read.
    EXPECT_EQ(std::vector<int>(ram + 0x7000, ram + 0x7006), (std::vector<int>{3, 1, 4, 3, 0, 0}));
}

TEST_F(Fdc1793DmaFixture, ARefusingChannelLosesDataAndStopsWrites)
{
    uint8_t* ram = memory->getBuffer();
    // A byte that differs from the empty image, so a write that went through in spite of the
    // refusal would show in the file.
    ram[0x5000] = 0xAA;
    program(0x5000, sectorSize, DMA_MEMORY_TO_DEVICE, false);
    place(0, 0, 1);
    command(cmdWriteSector);
    status();
    EXPECT_EQ(status(), FDC_LOST_DATA | FDC_DATA_REQUEST);
    EXPECT_FALSE(fdc->isBusy());
    EXPECT_TRUE(readFile(path) == Bytes(imageBytes));

    // A block shorter than the sector: the rest of the read is lost.
    program(0x6000, 16, DMA_DEVICE_TO_MEMORY);
    // Has to follow program(), which writes the mode without the stop bit. After 16 of 1024 bytes
    // the channel then switches itself off and refuses the rest.
    dma->writeByte(DMA_MODE_STATUS, 0x42); // stop at terminal count
    command(cmdReadSector);
    status();
    EXPECT_EQ(status(), FDC_LOST_DATA | FDC_DATA_REQUEST);
    EXPECT_FALSE(fdc->isBusy());
}

} // namespace
