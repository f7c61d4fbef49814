// Range lookup of AddrSpace, the mapper, shifter, inverter and NullSpace, and
// the direct pages the processors use.
#include <gtest/gtest.h>

#include <vector>

#include "BusTestDevices.h"
#include "bus/AddrSpace.h"
#include "bus/AddrSpaceInverter.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/AddrSpaceShifter.h"
#include "bus/NullSpace.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "core/ObjectFactory.h"
#include "support/TestEmulation.h"

namespace bustest {
namespace {

// Each test starts with an empty address space and two probes that answer a fixed byte and record
// the addresses and writes reaching them. Members are destroyed in reverse order, so the emulation
// outlives the space and the probes.
class AddrSpaceTest : public ::testing::Test {
protected:
    TestEmulation emulation;
    AddrSpace space;
    ProbeDevice low{0x11};
    ProbeDevice high{0x22};
};

TEST_F(AddrSpaceTest, EmptySpaceAnswers0xFFAndDropsWrites)
{
    for (int addr : {0, 0x1234, 0xFFFF})
        EXPECT_EQ(space.readByte(addr), 0xFF);
    space.writeByte(0x1234, 1); // reaches nothing, and does not crash
}

TEST_F(AddrSpaceTest, OnlyTheCandidateRangeIsTried)
{
    space.addRange(0x1000, 0x1FFF, &low, 0);
    space.addRange(0x3000, 0x3FFF, &high, 0);
    struct Case {
        int addr;
        uint8_t value;
    };
    const Case cases[] = {
        {0x0FFF, 0xFF}, // below the lowest range
        {0x1000, 0x11}, {0x1FFF, 0x11},
        {0x2000, 0xFF}, // the gap
        {0x3000, 0x22}, {0x3FFF, 0x22},
        {0x4000, 0xFF}, // past the end of the last range
    };
    for (const Case& c : cases)
        EXPECT_EQ(space.readByte(c.addr), c.value) << std::hex << c.addr;
    // Devices see addresses relative to the start of their range, so 0x1FFF arrives as 0xFFF. The
    // exact list also shows that no read from the gap or below the range reached this probe.
    EXPECT_EQ(low.reads, (std::vector<int>{0, 0xFFF}));
    space.writeByte(0x2000, 5);
    space.writeByte(0x1005, 6);
    EXPECT_EQ(low.writes, (std::vector<ProbeDevice::Write>{{5, 6}}));
    EXPECT_TRUE(high.writes.empty());
}

// The range that serves an address is the one with the highest start not above it. If the address
// lies past that range's end the answer is 0xFF, with no falling back to an earlier range that
// covers it.
TEST_F(AddrSpaceTest, ALaterShortRangeHidesTheRestOfALongOne)
{
    space.addRange(0x0000, 0x7FFF, &low, 0);
    // The long range was the last one asked when the short one came.
    EXPECT_EQ(space.readByte(0x4001), 0x11);
    space.addRange(0x4000, 0x4003, &high, 0);
    // A lookup that still trusted the last range it used would answer 0x11 here, so adding a range
    // has to drop that memory.
    EXPECT_EQ(space.readByte(0x4001), 0x22);
    EXPECT_EQ(space.readByte(0x3FFF), 0x11);
    EXPECT_EQ(space.readByte(0x4003), 0x22);
    // The candidate is the range at 0x4000, which ends at 0x4003; the long range is not asked,
    // although it runs to 0x7FFF.
    EXPECT_EQ(space.readByte(0x4004), 0xFF);
    EXPECT_EQ(space.readByte(0x7FFF), 0xFF);
}

TEST_F(AddrSpaceTest, OfTwoRangesWithOneStartTheLastAddedServes)
{
    space.addRange(0x8000, 0x8FFF, &low, 0);
    space.addRange(0x8000, 0x8FFF, &high, 0);
    EXPECT_EQ(space.readByte(0x8000), 0x22);
    space.writeByte(0x8001, 7);
    // The replaced range must be gone for writes as well as for reads, since addRange serves both
    // directions.
    EXPECT_TRUE(low.writes.empty());
    EXPECT_EQ(high.writes.size(), 1u);
}

TEST_F(AddrSpaceTest, ReadAndWriteTablesGoTheirOwnWays)
{
    // Range properties look their device up by name, so the names have to be set before the
    // ranges.
    ASSERT_TRUE(low.setProperty("name", values({"rom"})));
    ASSERT_TRUE(high.setProperty("name", values({"ram"})));
    ASSERT_TRUE(space.setProperty("readRange", values({"rom", "0", "0x7FF"})));
    ASSERT_TRUE(space.setProperty("writeRange", values({"ram", "0", "0x7FF"})));
    EXPECT_EQ(space.readByte(0x10), 0x11);
    space.writeByte(0x10, 3);
    EXPECT_TRUE(low.writes.empty());
    EXPECT_EQ(high.writes, (std::vector<ProbeDevice::Write>{{0x10, 3}}));
    EXPECT_TRUE(high.reads.empty());
}

TEST_F(AddrSpaceTest, OffsetAndAddrMask)
{
    ASSERT_TRUE(low.setProperty("name", values({"dev"})));
    ASSERT_TRUE(space.setProperty("range", values({"dev", "0x8000", "0x8FFF", "0x100"})));
    // 0x8005 lies 5 bytes into the range, and the range's own offset of 0x100 is added: 0x105.
    space.readByte(0x8005);
    EXPECT_EQ(low.reads, std::vector<int>{0x105});
    ASSERT_TRUE(space.setProperty("addrMask", values({"0xFFFF"})));
    // The mask is applied before the range is looked up: 0x18005 & 0xFFFF is 0x8005, so the device
    // sees 0x105 again. Without the mask the address would lie outside the range.
    space.readByte(0x18005);
    EXPECT_EQ(low.reads, (std::vector<int>{0x105, 0x105}));
}

TEST_F(AddrSpaceTest, RangePropertiesRefuseBadValues)
{
    ASSERT_TRUE(low.setProperty("name", values({"dev"})));
    EXPECT_FALSE(space.setProperty("range", values({"dev", "start", "0x10"})));
    EXPECT_FALSE(space.setProperty("readRange", values({"dev", "0"})));
    EXPECT_FALSE(space.setProperty("writeRange", values({"nothing", "0", "0x10"})));
    // This object can be found by its name but is not an addressable device, so here the refusal
    // comes from its type and not from a failed lookup.
    EmuObject notABus;
    notABus.setName("group");
    EXPECT_FALSE(space.setProperty("range", values({"group", "0", "0x10"})));
    // The refused properties must leave no range behind, so address 0 still answers as in an empty
    // space.
    EXPECT_EQ(space.readByte(0), 0xFF);
    EXPECT_FALSE(space.setProperty("poke", values({"0", "x"})));
    EXPECT_FALSE(space.setProperty("tag", values({"1"}))) << "an address space reports no tag";
}

TEST_F(AddrSpaceTest, PokeWritesThroughTheRangesOfTheMoment)
{
    Ram ram(0x100);
    ram.setName("ram");
    EXPECT_TRUE(space.setProperty("poke", values({"0x10", "0x1AB"}))) << "before any range: dropped";
    ASSERT_TRUE(space.setProperty("range", values({"ram", "0", "0xFF"})));
    EXPECT_TRUE(space.setProperty("poke", values({"0x10", "0x1AB"})));
    // The poked value 0x1AB is cut to its low byte.
    EXPECT_EQ(ram.getBuffer()[0x10], 0xAB);
}

TEST_F(AddrSpaceTest, DirectPagesCoverOnlyWholePagesOfPlainMemory)
{
    Ram ram(0x1000);
    Rom rom("no-such-file.rom", 0x100);
    space.addRange(0x0000, 0x0FFF, &ram, 0);
    space.addRange(0x2000, 0x20FF, &low, 0);        // not plain memory
    space.addRange(0x3000, 0x307F, &ram, 0);        // half a page
    space.addReadRange(0x4000, 0x40FF, &ram, 0x10); // an offset
    space.addWriteRange(0x4000, 0x40FF, &rom, 0);   // a Rom: writes vanish
    uint8_t* const* reads = space.directReadPages();
    uint8_t* const* writes = space.directWritePages();
    // A direct page covers 256 addresses and is indexed by the address divided by 0x100: entry
    // 0x0F stands for 0x0F00-0x0FFF and so points 0xF00 bytes into the Ram. A null entry means
    // there is no direct access to that page.
    EXPECT_EQ(reads[0x00], ram.getBuffer());
    EXPECT_EQ(reads[0x0F], ram.getBuffer() + 0xF00);
    EXPECT_EQ(reads[0x10], nullptr);
    EXPECT_EQ(reads[0x20], nullptr);
    EXPECT_EQ(reads[0x30], nullptr);
    EXPECT_EQ(reads[0x40], ram.getBuffer() + 0x10);
    // Writes to a Rom still get a page that can be written, but its bytes are not those of the Ram
    // that is read at the same addresses. The checks below show that neither memory takes the
    // 0x5A.
    ASSERT_NE(writes[0x40], nullptr);
    writes[0x40][0] = 0x5A;
    EXPECT_EQ(ram.getBuffer()[0x10], 0x00);
    EXPECT_EQ(rom.getBuffer(), nullptr);

    // A mask set later moves the bytes: the pages are rebuilt.
    ASSERT_TRUE(ram.setProperty("addrMask", values({"0xFF"})));
    // With the mask 0xFF, 0x0F00 becomes 0, so page 0x0F now starts at the buffer's first byte
    // instead of at 0xF00.
    EXPECT_EQ(space.directReadPages()[0x0F], ram.getBuffer());
}

TEST_F(AddrSpaceTest, NestedAddressSpacesLeadToDirectPages)
{
    Ram ram(0x100);
    AddrSpace inner;
    inner.addRange(0, 0xFF, &ram, 0);
    // The outer range takes 0x0100 to 0 in the inner space, which takes it to byte 0 of the Ram;
    // the page pointer has to follow both steps.
    space.addRange(0x0100, 0x01FF, &inner, 0);
    EXPECT_EQ(space.directReadPages()[0x01], ram.getBuffer());
}

TEST_F(AddrSpaceTest, DirectPagesFollowTheMappersSelectedPage)
{
    Ram first(0x10000), second(0x8000);
    Rom rom("no-such-file.rom", 0x100);
    AddrSpace upper; // a page of the mapper that is itself decoded
    upper.addRange(0x8000, 0xFFFF, &second, 0);
    upper.addWriteRange(0x0000, 0x7FFF, &rom, 0);
    AddrSpaceMapper mapper(3);
    ASSERT_TRUE(mapper.setPage(0, &first));
    ASSERT_TRUE(mapper.setPage(1, &upper));
    // The mapper stops at 0xFFBF and the probe takes the rest, so page 0xFF is split between two
    // devices and cannot be direct.
    space.addRange(0x0000, 0xFFBF, &mapper, 0);
    space.addRange(0xFFC0, 0xFFFF, &low, 0);

    EXPECT_EQ(space.directReadPages()[0x12], first.getBuffer() + 0x1200);
    EXPECT_EQ(space.directReadPages()[0xFF], nullptr) << "the page ends in another device";
    mapper.setCurPage(1);
    EXPECT_EQ(space.directReadPages()[0x12], nullptr) << "no read range there";
    ASSERT_NE(space.directWritePages()[0x12], nullptr);
    space.directWritePages()[0x12][0] = 0x77; // a Rom's write: lost
    EXPECT_EQ(first.getBuffer()[0x1200], 0x00);
    // The inner range starts at 0x8000, so 0x9000 is byte 0x1000 of the second Ram.
    EXPECT_EQ(space.directReadPages()[0x90], second.getBuffer() + 0x1000);
    mapper.setCurPage(2); // empty: the ordinary path, reading 0xFF
    EXPECT_EQ(space.directReadPages()[0x90], nullptr);
    EXPECT_EQ(space.readByte(0x9000), 0xFF);
    // Reset selects page 0 again, and the direct pages must follow it just as they follow
    // setCurPage. The first Ram has no range start to subtract, so 0x9000 stays 0x9000.
    mapper.reset();
    EXPECT_EQ(space.directReadPages()[0x90], first.getBuffer() + 0x9000);
}

TEST_F(AddrSpaceTest, PagesOfPlainMemoryAreDecidedWholeOrByteByByte)
{
    // A range starting inside a page takes that page off the direct path; a
    // page made of two ranges of one memory in order stays on it.
    Ram ram(0x10000);
    space.addRange(0x5000, 0x5FFF, &ram, 0);
    // Only four bytes belong to the probe, but they also hide the Ram from 0x5F84 to the end of
    // the page. Page 0x5F therefore has to be decoded byte by byte, while 0x5E stays direct.
    space.addRange(0x5F80, 0x5F83, &low, 0);
    // The offsets 0x6000 and 0x6080 make the two halves adjoin in the Ram, so one pointer serves
    // all 256 bytes.
    space.addRange(0x6000, 0x607F, &ram, 0x6000);
    space.addRange(0x6080, 0x60FF, &ram, 0x6080);
    Ram masked(0x100);
    ASSERT_TRUE(masked.setProperty("addrMask", PropertyValueList("0xFF")));
    // Three pages lie over 256 bytes of memory: 0x7200 is 0x200 into the range, and the mask folds
    // that to 0.
    space.addRange(0x7000, 0x72FF, &masked, 0);
    EXPECT_EQ(space.directReadPages()[0x5E], ram.getBuffer() + 0xE00);
    EXPECT_EQ(space.directReadPages()[0x5F], nullptr);
    EXPECT_EQ(space.directReadPages()[0x60], ram.getBuffer() + 0x6000);
    EXPECT_EQ(space.directReadPages()[0x72], masked.getBuffer()) << "a mirror";
}

TEST_F(AddrSpaceTest, AMapperNoProcessorReachesDirectlyChangesNoLayout)
{
    // Machines that keep their own watch on a mapper's selection switch it
    // often: that costs them no rebuild of anyone's direct pages.
    Ram ram(0x100);
    AddrSpaceMapper mapper(2);
    ASSERT_TRUE(mapper.setPage(1, &ram));
    // No direct page leads through the mapper yet, so switching it must leave the generation
    // number alone.
    const uint64_t before = AddrSpace::getLayoutGeneration();
    mapper.setCurPage(1);
    mapper.setCurPage(0);
    EXPECT_EQ(AddrSpace::getLayoutGeneration(), before);
    space.addRange(0, 0xFF, &mapper, 0);
    // Asking for the pages is what makes the mapper's selection matter to the layout. The number
    // is taken only afterwards, so changes made by addRange or by this build do not count as
    // changes made by the mapper.
    space.directReadPages();
    const uint64_t held = AddrSpace::getLayoutGeneration();
    mapper.setCurPage(0);
    EXPECT_EQ(AddrSpace::getLayoutGeneration(), held) << "the same page again";
    mapper.setCurPage(1);
    // The check is for a greater number, not for one more, so the size of the step is left open.
    EXPECT_GT(AddrSpace::getLayoutGeneration(), held);
    EXPECT_EQ(space.directReadPages()[0], ram.getBuffer());
}

TEST_F(AddrSpaceTest, DirectReadPagesKnowTheTagOfTheMemoryBehindThem)
{
    // A wait model's opcode fetch takes its tag from here: a Ram's own, a
    // Rom's none, through nested spaces and a mapper's selected page.
    Ram bank(0x4000);
    ASSERT_TRUE(bank.setProperty("tag", PropertyValueList("1")));
    Ram other(0x4000);
    ASSERT_TRUE(other.setProperty("tag", PropertyValueList("2")));
    AddrSpace system;
    system.addReadRange(0, 0x3FFF, &bank, 0);
    system.addWriteRange(0, 0x3FFF, &other, 0);
    AddrSpaceMapper mapper(2);
    ASSERT_TRUE(mapper.setPage(0, &system));
    ASSERT_TRUE(mapper.setPage(1, &other));
    // The mapper sees 0x4100 as 0x100, which lies inside both the nested space and the second Ram.
    space.addRange(0x4000, 0x7FFF, &mapper, 0);
    space.addRange(0x8000, 0x80FF, &low, 0);
    EXPECT_EQ(space.directReadTags()[0x41], 1) << "read from the bank, written to the other";
    EXPECT_EQ(space.directReadTags()[0x80], 0) << "no page";
    mapper.setCurPage(1);
    EXPECT_EQ(space.directReadTags()[0x41], 2);
    EXPECT_EQ(space.readByte(0x4100), other.getBuffer()[0x100]);
}

// --- Mapper, shifter, inverter, NullSpace ----------------------------------------------------

TEST_F(AddrSpaceTest, MapperSelectsOneOfItsPages)
{
    AddrSpaceMapper mapper(3);
    ProbeDevice third(0x33);
    low.setName("p0");
    third.setName("p2");
    ASSERT_TRUE(mapper.setProperty("page", values({"0", "p0"})));
    ASSERT_TRUE(mapper.setProperty("page", values({"2", "p2"})));
    EXPECT_TRUE(mapper.setProperty("page", values({"3", "p2"}))) << "accepted, nothing stored";
    EXPECT_FALSE(mapper.setProperty("page", values({"one", "p2"})));
    EXPECT_FALSE(mapper.setProperty("page", values({"1", "nothing"})));
    // Page 0 is selected from the start, with no call to setCurPage.
    EXPECT_EQ(mapper.readByte(0x1234), 0x11);
    mapper.setCurPage(1);
    EXPECT_EQ(mapper.readByte(0x1234), 0xFF) << "an empty page";
    mapper.writeByte(0x1234, 1);
    mapper.setCurPage(2);
    // Pages run from 0 to 2, so both 3 and -1 are ignored and page 2 stays selected.
    mapper.setCurPage(3);
    mapper.setCurPage(-1);
    EXPECT_EQ(mapper.getCurPage(), 2);
    EXPECT_EQ(mapper.readByte(0x55), 0x33);
    EXPECT_EQ(third.reads, std::vector<int>{0x55}) << "the address goes on unchanged";
    mapper.reset();
    EXPECT_EQ(mapper.readByte(0), 0x11);
}

TEST_F(AddrSpaceTest, InverterMirrorsAMemoryWithinItsMask)
{
    Ram ram(0x4000);
    ASSERT_TRUE(ram.setProperty("addrMask", values({"0x3FFF"})));
    AddrSpaceInverter inverter(&ram);
    // Inverting 0 sets every bit, and the Ram's mask cuts that to 0x3FFF; in the same way 0x3FFF
    // becomes 0. The first and last bytes change places.
    inverter.writeByte(0, 0xA1);
    inverter.writeByte(0x3FFF, 0xA2);
    EXPECT_EQ(ram.getBuffer()[0x3FFF], 0xA1);
    EXPECT_EQ(ram.getBuffer()[0], 0xA2);
    EXPECT_EQ(inverter.readByte(0), 0xA1);

    Ram unmasked(0x100);
    AddrSpaceInverter toUnmasked(&unmasked);
    // Inverting 0x10 gives -17. No mask brings it back into range, so the read must answer 0xFF
    // and the write below must be dropped.
    EXPECT_EQ(toUnmasked.readByte(0x10), 0xFF) << "a negative address is outside the memory";
    toUnmasked.writeByte(0x10, 1);
}

TEST_F(AddrSpaceTest, ShifterShiftsTheAddress)
{
    AddrSpaceShifter shifter(&low, 1);
    // The shift is to the right and loses the low bit: 0x10 and 0x11 both reach the device as 8.
    shifter.readByte(0x10);
    shifter.readByte(0x11);
    shifter.writeByte(0x11, 9);
    EXPECT_EQ(low.reads, (std::vector<int>{8, 8}));
    EXPECT_EQ(low.writes, (std::vector<ProbeDevice::Write>{{8, 9}}));
    // Shifting a 32-bit int by 40 is undefined in C++, so the count has to be limited; 0x7FFFFFFF
    // shifted by 31 gives 0.
    AddrSpaceShifter far(&high, 40);
    far.readByte(0x7FFFFFFF);
    EXPECT_EQ(high.reads, std::vector<int>{0}) << "the shift is clamped to 31";
}

// A missing parameter, a count that is not a number and an unknown device name each make the
// factory return null instead of a half-built object.
TEST_F(AddrSpaceTest, DecodersAreCreatedOnlyWithTheirParameters)
{
    low.setName("target");
    ObjectFactory& factory = ObjectFactory::instance();
    EXPECT_EQ(factory.create("AddrSpaceMapper", values({})), nullptr);
    EXPECT_EQ(factory.create("AddrSpaceMapper", values({"four"})), nullptr);
    EXPECT_EQ(factory.create("AddrSpaceShifter", values({"target"})), nullptr);
    EXPECT_EQ(factory.create("AddrSpaceShifter", values({"nothing", "1"})), nullptr);
    EXPECT_EQ(factory.create("AddrSpaceInverter", values({"nothing"})), nullptr);
    EXPECT_EQ(factory.create("NullSpace", values({})), nullptr);
    // The fill value is cut to its low byte, so 0x1AA reads back as 0xAA. The test deletes the
    // created objects itself.
    EmuObject* null = factory.create("NullSpace", values({"0x1AA"}));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(static_cast<NullSpace*>(null)->readByte(5), 0xAA);
    delete null;
    EmuObject* made = factory.create("AddrSpace", values({}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<AddrSpace*>(made)->readByte(0), 0xFF);
    delete made;
}

} // namespace
} // namespace bustest
