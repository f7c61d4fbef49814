// The ATA drive as a machine's driver reaches it: through a real 8255 and the
// PPI ATA adapter, register by register, with the image file checked on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "devices/AtaDrive.h"
#include "devices/Ppi8255.h"
#include "devices/PpiAtaAdapter.h"
#include "support/RecordingHost.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

// Mode words the driver sends: everything out to write a register, ports B
// and C in (A still out) to read one.
constexpr uint8_t modeWrite = 0x80;
constexpr uint8_t modeRead = 0x8B;
// Control values on port A.
constexpr uint8_t chipSelect = 0x08;
constexpr uint8_t readStrobe = 0x40;
constexpr uint8_t writeStrobe = 0x20;
constexpr uint8_t resetLine = 0x80;

constexpr int sectorsInImage = 8;

uint8_t imageByte(size_t offset)
{
    return static_cast<uint8_t>(offset * 7 + (offset >> 9));
}

class AtaFixture : public testing::Test {
protected:
    void SetUp() override
    {
        path = scratch.file("disk.img");
        image.resize(sectorsInImage * 512);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = imageByte(i);
        writeFile(path, image);
        drive = makeObject<AtaDrive>("AtaDrive", "ata");
        adapter = makeObject<PpiAtaAdapter>("PpiAtaAdapter", "adapter");
        ASSERT_TRUE(adapter->setProperty("ataDrive", PropertyValueList("ata")));
        ppi = new Ppi8255;
        ppi->setName("ppi");
        ASSERT_TRUE(ppi->setProperty("circuit", PropertyValueList("adapter")));
        ppi->reset();
    }

    bool open() { return drive->setProperty("imageFile", PropertyValueList(path)); }

    void control(uint8_t value) { ppi->writeByte(Ppi8255::portAReg, value); }

    void writeRegister(int reg, uint8_t value)
    {
        ppi->writeByte(Ppi8255::controlReg, modeWrite);
        ppi->writeByte(Ppi8255::portCReg, value);
        strobe(reg, writeStrobe);
    }
    void writeWord(uint16_t word)
    {
        ppi->writeByte(Ppi8255::controlReg, modeWrite);
        ppi->writeByte(Ppi8255::portBReg, static_cast<uint8_t>(word >> 8));
        ppi->writeByte(Ppi8255::portCReg, static_cast<uint8_t>(word));
        strobe(AtaDrive::dataReg, writeStrobe);
    }
    uint8_t readRegister(int reg)
    {
        ppi->writeByte(Ppi8255::controlReg, modeRead);
        strobe(reg, readStrobe);
        return ppi->readByte(Ppi8255::portCReg);
    }
    uint16_t readWord()
    {
        ppi->writeByte(Ppi8255::controlReg, modeRead);
        strobe(AtaDrive::dataReg, readStrobe);
        return static_cast<uint16_t>(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg));
    }
    void strobe(int reg, uint8_t line)
    {
        control(static_cast<uint8_t>(chipSelect | reg));
        control(static_cast<uint8_t>(chipSelect | line | reg));
        control(static_cast<uint8_t>(chipSelect | reg));
    }

    void selectSector(int64_t lba)
    {
        writeRegister(AtaDrive::sectorCountReg, 1);
        writeRegister(AtaDrive::lbaLowReg, static_cast<uint8_t>(lba));
        writeRegister(AtaDrive::lbaMidReg, static_cast<uint8_t>(lba >> 8));
        writeRegister(AtaDrive::lbaHighReg, static_cast<uint8_t>(lba >> 16));
        writeRegister(AtaDrive::deviceReg, static_cast<uint8_t>(0xE0 | (lba >> 24 & 0x0F)));
    }
    void writeSector(int64_t lba, const std::vector<uint16_t>& words)
    {
        selectSector(lba);
        writeRegister(AtaDrive::commandReg, AtaDrive::cmdWriteSector);
        for (uint16_t word : words)
            writeWord(word);
    }
    std::vector<uint16_t> readWords(int count)
    {
        std::vector<uint16_t> words;
        for (int i = 0; i < count; ++i)
            words.push_back(readWord());
        return words;
    }
    std::vector<uint16_t> readSector(int64_t lba)
    {
        selectSector(lba);
        writeRegister(AtaDrive::commandReg, AtaDrive::cmdReadSector);
        return readWords(256);
    }

    static std::vector<uint16_t> patternWords(uint16_t seed)
    {
        std::vector<uint16_t> words;
        for (int i = 0; i < 256; ++i)
            words.push_back(static_cast<uint16_t>(seed + i * 0x0103));
        return words;
    }
    // The words of the image's sector k as the drive hands them out.
    std::vector<uint16_t> imageWords(int k) const
    {
        std::vector<uint16_t> words;
        for (int i = 0; i < 256; ++i)
            words.push_back(static_cast<uint16_t>(image[k * 512 + 2 * i] | image[k * 512 + 2 * i + 1] << 8));
        return words;
    }

    ScratchDir scratch;
    TestEmulation emulation;
    std::string path;
    Bytes image;
    AtaDrive* drive = nullptr; // all deleted with the emulation
    PpiAtaAdapter* adapter = nullptr;
    Ppi8255* ppi = nullptr;
};

TEST_F(AtaFixture, ASectorWrittenThroughThePortsLandsAtItsPlaceAndReadsBack)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady);
    std::vector<uint16_t> words = patternWords(0x1234);
    writeSector(5, words);
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady);

    Bytes expected = image;
    for (int i = 0; i < 256; ++i) {
        // Port C carries the low byte, which comes first in the image.
        expected[5 * 512 + 2 * i] = static_cast<uint8_t>(words[i]);
        expected[5 * 512 + 2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    EXPECT_EQ(readFile(path), expected);

    selectSector(5);
    writeRegister(AtaDrive::commandReg, AtaDrive::cmdReadSector);
    // DRQ stays up until the last word has been taken.
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady | AtaDrive::statusDataRequest);
    std::vector<uint16_t> back = readWords(255);
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady | AtaDrive::statusDataRequest);
    back.push_back(readWord());
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady);
    EXPECT_EQ(back, words);
    // Nothing more to read: the data register answers 0.
    EXPECT_EQ(readWord(), 0);
    EXPECT_EQ(readSector(3), imageWords(3));
}

TEST_F(AtaFixture, TheIdentifyBlockIsLaidOutWordForWord)
{
    // 1 MiB: 2048 sectors, 0x0800, shown with its bytes exchanged.
    writeFile(path, Bytes(1048576));
    ASSERT_TRUE(open());
    std::vector<uint16_t> expected(256, 0);
    expected[0] = 0x4000;
    for (int w = 10; w <= 14; ++w)
        expected[w] = 0x3030; // "0000000000"
    expected[23] = 0x762E;    // "v."
    expected[24] = 0x312E;    // "1."
    expected[25] = 0x3030;    // "00"
    const std::string model = "Kadmi Virtual ATA Controller";
    for (int i = 0; i < 14; ++i)
        expected[27 + i] = static_cast<uint16_t>(static_cast<uint8_t>(model[2 * i]) << 8 | static_cast<uint8_t>(model[2 * i + 1]));
    expected[49] = 0x3000;
    expected[50] = 64;
    expected[51] = 512;
    expected[57] = expected[60] = 0x0008;
    expected[58] = expected[61] = 0x0000;

    writeRegister(AtaDrive::commandReg, AtaDrive::cmdIdentify);
    std::vector<uint16_t> block = readWords(256);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(block[27] >> 8, 'K');
    EXPECT_EQ(block[27] & 0xFF, 'a');
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady);

    // A larger count uses the high words too: 0x00012345 sectors.
    writeFile(path, Bytes(0x12345 * 512LL));
    ASSERT_TRUE(open());
    writeRegister(AtaDrive::commandReg, AtaDrive::cmdIdentify);
    block = readWords(256);
    EXPECT_EQ(block[57], 0x4523);
    EXPECT_EQ(block[60], 0x4523);
    EXPECT_EQ(block[58], 0x0100);
    EXPECT_EQ(block[61], 0x0100);
}

TEST_F(AtaFixture, AReadOnlyImageTakesTheWordsAndKeepsTheFile)
{
    ASSERT_TRUE(drive->setProperty("readOnly", PropertyValueList("yes")));
    ASSERT_TRUE(open());
    writeSector(2, patternWords(0x5555));
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady);
    EXPECT_EQ(readFile(path), image);
    EXPECT_EQ(readSector(2), imageWords(2));
    EXPECT_TRUE(recordingHost().log().empty()) << recordingHost().log();

    // Made writable again, the same image takes the sector.
    ASSERT_TRUE(drive->setProperty("readOnly", PropertyValueList("no")));
    writeSector(2, patternWords(0x5555));
    EXPECT_EQ(readSector(2), patternWords(0x5555));
}

TEST_F(AtaFixture, AWriteProtectedImageOpensReadOnlyWithAMessage)
{
    bool protectedHere = makeUnwritable(path);
    if (!protectedHere) {
        releaseUnwritable(path);
        GTEST_SKIP() << "no way to make a file unwritable here";
    }
    EXPECT_TRUE(open());
    EXPECT_NE(recordingHost().log().find("cannot be written: opened read-only"), std::string::npos)
        << recordingHost().log();
    writeSector(1, patternWords(0x7777));
    EXPECT_EQ(readSector(1), imageWords(1));
    releaseUnwritable(path);
    EXPECT_EQ(readFile(path), image);
}

TEST_F(AtaFixture, DataWritesAfterAReadOrIdentifyChangeNothing)
{
    ASSERT_TRUE(open());
    for (uint8_t command : {AtaDrive::cmdReadSector, AtaDrive::cmdIdentify}) {
        selectSector(0);
        writeRegister(AtaDrive::commandReg, command);
        readWords(10);
        // A driver that writes now must not reach sector 0 (nor the next one).
        for (uint16_t word : patternWords(0x4242))
            writeWord(word);
        EXPECT_EQ(readFile(path), image) << int(command);
        // The transfer it interrupted goes on where it was.
        EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady | AtaDrive::statusDataRequest);
    }
    // Nor do reads during a write take the words that belong to the sector.
    selectSector(4);
    writeRegister(AtaDrive::commandReg, AtaDrive::cmdWriteSector);
    std::vector<uint16_t> words = patternWords(0x0F0F);
    for (int i = 0; i < 128; ++i)
        writeWord(words[i]);
    EXPECT_EQ(readWord(), 0);
    for (int i = 128; i < 256; ++i)
        writeWord(words[i]);
    EXPECT_EQ(readSector(4), words);
}

TEST_F(AtaFixture, SectorsPastTheImageReadZerosAndTakeNoWrites)
{
    ASSERT_TRUE(open());
    // 0x800000 × 512 is 2^32: cut to 32 bits it would be sector 0.
    for (int64_t lba : {int64_t(sectorsInImage), int64_t(0x800000), int64_t(0x0FFFFFFF)}) {
        writeSector(lba, patternWords(0x6666));
        EXPECT_EQ(readSector(lba), std::vector<uint16_t>(256, 0)) << lba;
    }
    EXPECT_EQ(readFile(path), image);

    // An image that ends inside a sector: the part inside is read and
    // written, the rest reads 0 and the file keeps its length.
    Bytes odd(512 + 100, 0x11);
    writeFile(path, odd);
    ASSERT_TRUE(open());
    std::vector<uint16_t> words = patternWords(0x2020);
    writeSector(1, words);
    std::vector<uint16_t> back = readSector(1);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(back[i], i < 50 ? words[i] : 0) << i;
    EXPECT_EQ(readFile(path).size(), odd.size());
}

TEST_F(AtaFixture, TheControlPortActsOnEdgesInsideTheChipSelect)
{
    ASSERT_TRUE(open());
    selectSector(0);
    writeRegister(AtaDrive::commandReg, AtaDrive::cmdReadSector);
    std::vector<uint16_t> expected = imageWords(0);
    ppi->writeByte(Ppi8255::controlReg, modeRead);

    // 0x48 reads a word; holding the strobe reads no more; 0x08 then 0x48 the next.
    control(0x48);
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[0]);
    control(0x48);
    control(0x08);
    control(0x48);
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[1]);
    // Outside the chip-select pattern (bits 4-3 other than 01) nothing acts,
    // and the edge against the value last stored is seen at the next select.
    control(0x00);
    control(0x50);
    control(0x58);
    control(0x48);
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[1]);
    control(0x08);
    control(0x40);
    control(0x48);
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[2]);

    // While the reset line is held no strobe gets through.
    control(0x08);
    control(resetLine | 0x08);
    control(resetLine | 0x48);
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[2]);
    control(0x08);
    control(0x48);
    // The drive's reset keeps the transfer.
    EXPECT_EQ(ppi->readByte(Ppi8255::portBReg) << 8 | ppi->readByte(Ppi8255::portCReg), expected[3]);

    // 0x2F writes port C's byte to register 7 as a command; 0x0F releases it.
    ppi->writeByte(Ppi8255::controlReg, modeWrite);
    ppi->writeByte(Ppi8255::portCReg, AtaDrive::cmdIdentify);
    control(0x0F);
    control(0x2F);
    control(0x0F);
    EXPECT_EQ(readWord(), 0x4000);

    // The other registers read 0 whatever was written; the status sees DRQ.
    writeRegister(AtaDrive::lbaLowReg, 0x5A);
    EXPECT_EQ(readRegister(AtaDrive::lbaLowReg), 0);
    EXPECT_EQ(readRegister(1), 0);
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusReady | AtaDrive::statusDataRequest);
    // Port A reads 0.
    EXPECT_EQ(adapter->getPortA(), 0);
}

TEST_F(AtaFixture, WithoutAnImageTheDriveFaultsAndTransfersNothing)
{
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusFault);
    for (uint8_t command : {AtaDrive::cmdReadSector, AtaDrive::cmdWriteSector, uint8_t(0x91)}) {
        writeRegister(AtaDrive::commandReg, command);
        EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusFault) << int(command);
    }
    // Identify needs no image: a disk of no sectors.
    writeRegister(AtaDrive::commandReg, AtaDrive::cmdIdentify);
    std::vector<uint16_t> block = readWords(256);
    EXPECT_EQ(block[0], 0x4000);
    EXPECT_EQ(block[60], 0);

    // A name that opens nothing is refused with a message saying where it looked.
    EXPECT_FALSE(drive->setProperty("imageFile", PropertyValueList(scratch.file("none.img"))));
    EXPECT_NE(recordingHost().log().find("none.img\" does not exist"), std::string::npos) << recordingHost().log();
    EXPECT_FALSE(drive->setProperty("imageFile", PropertyValueList(scratch.path)));
    EXPECT_EQ(readRegister(AtaDrive::commandReg), AtaDrive::statusFault);
}

TEST_F(AtaFixture, PropertiesRefuseWhatTheyCannotUse)
{
    EXPECT_FALSE(drive->setProperty("readOnly", PropertyValueList("maybe")));
    EXPECT_EQ(drive->getPropertyValue("readOnly"), "no");
    ASSERT_TRUE(open());
    EXPECT_EQ(drive->getPropertyValue("imageFile"), path);
    EXPECT_FALSE(adapter->setProperty("ataDrive", PropertyValueList("ppi")));
    EXPECT_FALSE(adapter->setProperty("ataDrive", PropertyValueList("nothing")));
    EXPECT_FALSE(adapter->setProperty("addrMask", PropertyValueList("3")));
}

TEST(PpiAtaAdapter, WithoutADriveItsDataPortsAreLatches)
{
    TestEmulation emulation;
    PpiAtaAdapter adapter;
    adapter.setPortB(0x12);
    adapter.setPortC(0x34);
    adapter.setPortA(0xC8); // reset and read strobe: nothing to reset or read
    EXPECT_EQ(adapter.getPortB(), 0x12);
    EXPECT_EQ(adapter.getPortC(), 0x34);
    EXPECT_EQ(adapter.getPortA(), 0);
}

} // namespace
