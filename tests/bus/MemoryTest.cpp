// Ram, Rom, PageSelector, Splitter and Translator.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BusTestDevices.h"
#include "bus/AddrSpace.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/PageSelector.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "bus/Splitter.h"
#include "bus/Translator.h"
#include "core/ObjectFactory.h"
#include "support/TestEmulation.h"

namespace bustest {
namespace {

// A file of n bytes 0, 1, 2, ... in the temporary directory, removed at the end.
class TempFile {
public:
    // The path depends on the name alone, so two files alive at the same time need different
    // names.
    TempFile(const std::string& name, int n)
        : path((std::filesystem::temp_directory_path() / ("kadmi-bus-" + name)).string())
    {
        // The stream is local to the constructor and is flushed and closed when it ends, so a Rom
        // built right afterwards sees the whole file.
        std::ofstream out(path, std::ios::binary);
        // Up to 0x100 bytes, each byte equals its own offset, so a test can expect address 0x42 to
        // read 0x42. Beyond that the values would start again from 0.
        for (int i = 0; i < n; ++i)
            out.put(static_cast<char>(i));
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string path;
};

TEST(Ram, ReadsZeroInsideAnd0xFFOutside)
{
    // Declared first, as in the other tests, so that the devices built after it are destroyed
    // before the emulation.
    TestEmulation emulation;
    Ram ram(0x100);
    EXPECT_EQ(ram.readByte(0), 0);
    EXPECT_EQ(ram.readByte(0xFF), 0);
    EXPECT_EQ(ram.readByte(0x100), 0xFF);
    EXPECT_EQ(ram.readByte(-1), 0xFF);
    // These two writes lie just past the end and below zero and must have no effect on the memory.
    // The next one, at 0x10, is inside and is checked in the buffer itself, not through readByte.
    ram.writeByte(0x100, 1);
    ram.writeByte(-5, 1);
    ram.writeByte(0x10, 0x42);
    EXPECT_EQ(ram.getBuffer()[0x10], 0x42);
    EXPECT_EQ(ram.getSize(), 0x100);
}

// The space passes addresses on unchanged, and the mask folds them into the 0x400 bytes: 0x0C05 &
// 0x3FF and 0xFC05 & 0x3FF are both 5. Without the mask both would lie outside the memory and read
// 0xFF.
TEST(Ram, SmallMemoryMirrorsThroughItsMask)
{
    TestEmulation emulation;
    Ram ram(0x400);
    ASSERT_TRUE(ram.setProperty("addrMask", values({"0x3FF"})));
    AddrSpace space;
    space.addRange(0, 0xFFFF, &ram, 0);
    space.writeByte(0x0C05, 0x77);
    EXPECT_EQ(space.readByte(0x0005), 0x77);
    EXPECT_EQ(space.readByte(0xFC05), 0x77);
}

TEST(Ram, ReportsItsTagThroughAnAddressSpace)
{
    TestEmulation emulation;
    Ram ram(0x100);
    // The file is missing on purpose: the tag of the range is what matters here, not its contents.
    Rom rom("no-such-file.rom", 0x100);
    ASSERT_TRUE(ram.setProperty("tag", values({"2"})));
    EXPECT_FALSE(rom.setProperty("tag", values({"2"})));
    AddrSpace space;
    space.addRange(0, 0xFF, &ram, 0);
    space.addRange(0x100, 0x1FF, &rom, 0);
    // Starts at a value that no device here reports, so the first check proves that the call has
    // stored a tag.
    int tag = -1;
    readByteTagged(&space, 0x10, &tag);
    EXPECT_EQ(tag, 2);
    writeByteTagged(&space, 0x10, 1, &tag);
    EXPECT_EQ(tag, 2);
    // A device without a tag of its own has to overwrite the 2 left from the previous call with 0.
    readByteTagged(&space, 0x110, &tag);
    EXPECT_EQ(tag, 0);
}

TEST(Rom, HoldsItsFileAndIgnoresWrites)
{
    TestEmulation emulation;
    TempFile file("full.rom", 0x100);
    Rom rom(file.path, 0x100);
    EXPECT_EQ(rom.readByte(0x42), 0x42);
    rom.writeByte(0x42, 0);
    EXPECT_EQ(rom.readByte(0x42), 0x42);
    EXPECT_EQ(rom.readByte(0x100), 0xFF);
    EXPECT_EQ(rom.getSize(), 0x100);
    // A file that fills the whole size gives no message, unlike the short and missing files below.
    EXPECT_TRUE(recordingHost().log().empty());
}

// The file gives addresses 0 to 0x0F, and the rest up to 0xFF reads as 0xFF. The message counts in
// decimal, so 0x10 of 0x100 bytes appears as 16 of 256.
TEST(Rom, AShortFileLeavesTheRest0xFFAndSaysSo)
{
    TestEmulation emulation;
    TempFile file("short.rom", 0x10);
    Rom rom(file.path, 0x100);
    EXPECT_EQ(rom.readByte(0x0F), 0x0F);
    EXPECT_EQ(rom.readByte(0x10), 0xFF);
    EXPECT_EQ(rom.readByte(0xFF), 0xFF);
    // One piece, so that the lite program prints it on one line.
    ASSERT_EQ(recordingHost().logPieces.size(), 1u) << recordingHost().log();
    EXPECT_NE(recordingHost().log().find("holds 16 of 256 bytes"), std::string::npos) << recordingHost().log();
}

// Here no buffer is kept and the size becomes 0 in place of the requested 0x800, so code that
// takes the buffer directly has to expect null.
TEST(Rom, AMissingFileReads0xFFAndSaysSo)
{
    TestEmulation emulation;
    Rom rom("/no/such/dir/monitor.rom", 0x800);
    EXPECT_EQ(rom.readByte(0), 0xFF);
    EXPECT_EQ(rom.getBuffer(), nullptr);
    EXPECT_EQ(rom.getSize(), 0);
    EXPECT_NE(recordingHost().log().find("cannot be read"), std::string::npos) << recordingHost().log();
}

// A missing size and one that is not a number both make the factory answer null, and no object is
// created.
TEST(Rom, FactoryNeedsAnIntegerSize)
{
    TestEmulation emulation;
    EXPECT_EQ(ObjectFactory::instance().create("Rom", values({"x.rom"})), nullptr);
    EXPECT_EQ(ObjectFactory::instance().create("Ram", values({"big"})), nullptr);
}

// --- PageSelector and Splitter --------------------------------------------------------------------

TEST(PageSelector, SelectsTheMapperPageItIsWritten)
{
    TestEmulation emulation;
    AddrSpaceMapper mapper(4);
    mapper.setName("mapper");
    PageSelector selector;
    selector.writeByte(0, 3); // no mapper yet: only latched
    EXPECT_EQ(selector.readByte(0), 3);
    // The mapper is looked up by its object name, which is why setName comes first. An unknown
    // name is refused.
    EXPECT_FALSE(selector.setProperty("mapper", values({"nothing"})));
    ASSERT_TRUE(selector.setProperty("mapper", values({"mapper"})));
    selector.writeByte(0, 2);
    EXPECT_EQ(mapper.getCurPage(), 2);
    // The mapper has pages 0 to 3, so 0x0F selects nothing and page 2 stays current. The selector
    // still keeps the written byte and answers it on reading.
    selector.writeByte(0, 0x0F);
    EXPECT_EQ(mapper.getCurPage(), 2);
    EXPECT_EQ(selector.readByte(0), 0x0F);
    EXPECT_FALSE(selector.setProperty("addrMask", values({"1"})));
    // This name is found but belongs to a Ram, a different failure from the unknown name above:
    // the object must also be a mapper.
    Ram notAMapper(1);
    notAMapper.setName("ram");
    EXPECT_FALSE(selector.setProperty("mapper", values({"ram"})));
}

TEST(Splitter, WritesReachEveryDeviceInOrder)
{
    TestEmulation emulation;
    Splitter splitter;
    ProbeDevice first, second;
    first.setName("first");
    second.setName("second");
    ASSERT_TRUE(splitter.setProperty("device", values({"first"})));
    // Setting device again adds a second device and does not replace the first, so the write below
    // reaches both with the same address and value.
    ASSERT_TRUE(splitter.setProperty("device", values({"second"})));
    EXPECT_FALSE(splitter.setProperty("device", values({"nothing"})));
    splitter.writeByte(0x12, 0x34);
    EXPECT_EQ(first.writes, (std::vector<ProbeDevice::Write>{{0x12, 0x34}}));
    EXPECT_EQ(second.writes, (std::vector<ProbeDevice::Write>{{0x12, 0x34}}));
    // A read is answered by the splitter itself: 0xFF by default, the last written byte with
    // readLastWritten, otherwise readValue. The devices are not asked, as the empty reads of first
    // confirm at the end.
    EXPECT_EQ(splitter.readByte(0), 0xFF);
    ASSERT_TRUE(splitter.setProperty("readLastWritten", values({"yes"})));
    EXPECT_EQ(splitter.readByte(0), 0x34);
    EXPECT_FALSE(splitter.setProperty("readLastWritten", values({"1"})));
    // Turned off again so that the next read shows readValue. Only the low byte of that is kept,
    // so 0x100 answers 0x00.
    ASSERT_TRUE(splitter.setProperty("readLastWritten", values({"no"})));
    ASSERT_TRUE(splitter.setProperty("readValue", values({"0x100"})));
    EXPECT_EQ(splitter.readByte(0), 0x00);
    EXPECT_TRUE(first.reads.empty());
}

// --- Translator ------------------------------------------------------------------------------------

TEST(Translator, TransformsAddressesAndData)
{
    TestEmulation emulation;
    // Covers the whole 16-bit address range, so every translated address lands in memory. All the
    // translators below share it, and some checks rest on bytes written earlier.
    Ram target(0x10000);
    target.setName("target");
    EXPECT_EQ(ObjectFactory::instance().create("Translator", values({"nothing"})), nullptr);
    Translator plain(&target);
    plain.writeByte(0x1234, 0x56);
    EXPECT_EQ(target.getBuffer()[0x1234], 0x56) << "the defaults pass everything through";
    EXPECT_EQ(plain.readByte(0x1234), 0x56);

    Translator xored(&target);
    ASSERT_TRUE(xored.setProperty("addrXorMask", values({"0x8000"})));
    xored.writeByte(0x0000, 0x99);
    EXPECT_EQ(target.getBuffer()[0x8000], 0x99);

    Translator inverted(&target);
    ASSERT_TRUE(inverted.setProperty("readXorMask", values({"0xFF"})));
    // Reads the 0x99 that xored stored at 0x8000, and 0x99 ^ 0xFF is 0x66. Moving the blocks
    // around would break this.
    EXPECT_EQ(inverted.readByte(0x8000), 0x66);

    Translator shifted(&target);
    ASSERT_TRUE(shifted.setProperty("writeLShift", values({"4"})));
    shifted.writeByte(1, 0x0F);
    // The shifted data is cut to a byte: 0xF0 << 4 is 0xF00, which leaves 0x00, while 0x0F << 4
    // fits as 0xF0.
    shifted.writeByte(2, 0xF0);
    EXPECT_EQ(target.getBuffer()[1], 0xF0);
    EXPECT_EQ(target.getBuffer()[2], 0x00);

    Translator addressed(&target);
    ASSERT_TRUE(addressed.setProperty("addrRShift", values({"1"})));
    ASSERT_TRUE(addressed.setProperty("addrOrMask", values({"0x10000F"}))); // cut to 16 bits
    // The address is shifted before the OR: 0x20 >> 1 is 0x10, and with 0x0F that gives 0x1F. The
    // other order would give 0x2F >> 1, which is 0x17.
    addressed.writeByte(0x20, 0x77);
    EXPECT_EQ(target.getBuffer()[0x1F], 0x77);
    EXPECT_EQ(addressed.getField(Translator::addrOrMask), 0x000F);
    // Data fields are cut to 8 bits where address fields keep 16, so 0x123 is stored as 0x23.
    ASSERT_TRUE(addressed.setProperty("readAddValue", values({"0x123"})));
    EXPECT_EQ(addressed.getField(Translator::readAddValue), 0x23);
    EXPECT_FALSE(addressed.setProperty("addrMask", values({"1"})));
    EXPECT_FALSE(addressed.setProperty("readMask", values({"1"})));
}

} // namespace
} // namespace bustest
