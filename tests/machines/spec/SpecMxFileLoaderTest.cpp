// The Specialist-MX's program files: the descriptor and its .i80 body, the
// RAM disk's directory entry, the checksum, the Monitor image named by its
// base name (and a name reaching out of the machine's directory refused),
// and the start after the warm-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecMxFileLoader.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

using Bytes = std::vector<uint8_t>;

// Filled over both memories before each test, so that a byte still holding it was not written. No
// body or Monitor image below contains AA, and a maintainer adding one should keep it so, or a
// write of that byte would pass for no write.
constexpr uint8_t untouched = 0xAA;

// MVI A,42h; STA 7000h; JMP 8005h: a Monitor at 8000 that leaves its mark.
const Bytes monitor8000 = {0x3E, 0x42, 0x32, 0x00, 0x70, 0xC3, 0x05, 0x80};
// The operand of the STA in monitor8000, where it stands low byte first as 00 70, so the two must
// change together. It lies outside 8000-8007 and the programs' own addresses; 42 found here can
// only mean that the Monitor's code was executed, not merely copied.
constexpr int monitorMark = 0x7000;

// Builds a small machine in which the processor and the loader share one bus, and the bus reaches
// the RAM only through page 1 of the mapper. Code that forgets to select that page therefore
// leaves the RAM as it was. The RAM disk hangs on the loader alone, and the tests look into both
// buffers directly, whatever page is selected.
class SpecMxFileLoaderTest : public testing::Test {
protected:
    // Page 1 is the RAM; page 0 is empty, as far as these programs go.
    MiniMachine m{"Ram ram = 0x10000\n"
                  "Ram disk = 0x10000\n"
                  "AddrSpace ramPage\n"
                  "ramPage.range = &ram, 0, 0xFFFF\n"
                  "AddrSpaceMapper mapper = 2\n"
                  "mapper.page = 1, &ramPage\n"
                  "AddrSpace bus\n"
                  "bus.range = &mapper, 0, 0xFFFF\n"
                  "SpecCore core\n"
                  "Cpu8080 cpu\n"
                  "cpu.frequency = 2000000\n"
                  "cpu.addrSpace = &bus\n"
                  "cpu.core = &core\n"
                  "SpecMxFileLoader loader\n"
                  "loader.addrSpace = &bus\n"
                  "loader.ramDiskAddrSpace = &disk\n"
                  "loader.pageMapper = &mapper\n"};
    // These pointers are looked up by the names used in the configuration above. Members are
    // initialised in the order of their declaration, so they must stay below m.
    Ram* ram = m.find<Ram>("ram");
    Ram* disk = m.find<Ram>("disk");
    AddrSpaceMapper* mapper = m.find<AddrSpaceMapper>("mapper");
    SpecMxFileLoader* loader = m.find<SpecMxFileLoader>("loader");
    Cpu8080Compatible* cpu = dynamic_cast<Cpu8080Compatible*>(m.platform->getCpu());

    void SetUp() override
    {
        // A name or type that does not match gives a null pointer here, and the log tells which
        // configuration line failed. A fatal failure in SetUp keeps the test body from running, so
        // the tests use the pointers unchecked.
        ASSERT_TRUE(ram && disk && mapper && loader && cpu) << recordingHost().log();
        std::fill(ram->getBuffer(), ram->getBuffer() + ram->getSize(), untouched);
        std::fill(disk->getBuffer(), disk->getBuffer() + disk->getSize(), untouched);
        // Several tests compare the whole log, so whatever the building of the machine reported
        // must be gone by then.
        recordingHost().clear();
    }
    // The descriptor prog.txt with this text and its body prog.i80.
    std::string program(const std::string& descriptor, const Bytes& body)
    {
        // The loader is handed only the descriptor and finds the body by exchanging the extension
        // for .i80, so both files need the same base name. A second call in one test overwrites
        // the first pair.
        m.scratch.writeBytes("prog.i80", body);
        m.scratch.write("prog.txt", descriptor);
        return m.scratch.file("prog.txt");
    }
    Bytes diskBytes(int count) const { return Bytes(disk->getBuffer(), disk->getBuffer() + count); }
    Bytes memory(int start, int count) const { return Bytes(ram->getBuffer() + start, ram->getBuffer() + start + count); }
    bool untouchedBytes(const Ram* memory) const
    {
        return std::all_of(memory->getBuffer(), memory->getBuffer() + memory->getSize(),
                           [](uint8_t b) { return b == untouched; });
    }
};

} // namespace

TEST_F(SpecMxFileLoaderTest, LoadedWithoutAStartTheProgramIsTheRamDisksFirstFile)
{
    const Bytes body = {0x10, 0x20, 0x30, 0x40, 0x50};
    ASSERT_TRUE(loader->loadFile(program("d400 D403\n", body), false));
    // Words are stored low byte first. The end is the last byte's address, D400 + 5 - 1 = D404.
    // The checksum is A0F0: the first four bytes add up to A0, which times 257 gives A0A0, and the
    // last byte 50 goes to the low half. The descriptor's start D403 appears nowhere, and the
    // untouched byte at the end proves that the entry stops after 38 bytes.
    const Bytes entry = {
        0xD3, 0xD3, 0xD3, 'P', 'R', 'O', 'G', 'R', 'A', 'M', ' ', ' ', 'E', 'X', 'E', // mark and name
        0x8C, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                           // attribute, date
        0x00, 0xD4, 0x04, 0xD4, 0xF0, 0xA0,                                             // load, end, checksum
        0x10, 0x20, 0x30, 0x40, 0x50,                                                   // the program
        0x00, 0xD4, 0x00,                                                               // load address, end
        untouched};
    EXPECT_EQ(diskBytes(static_cast<int>(entry.size())), entry);
    EXPECT_TRUE(untouchedBytes(ram));
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMxFileLoaderTest, ChecksumAdds257TimesEachByteButTheLastToTheLowByteOnly)
{
    // For FF FF 01 the two leading bytes give FFFF + FFFF, cut to 16 bits as FFFE; the last byte
    // then raises only the low half, FE + 01 = FF, so the sum is FFFF. A single byte is already
    // the last one and is not multiplied, and no bytes at all give zero.
    const struct {
        Bytes program;
        uint16_t sum;
    } cases[] = {
        {{}, 0x0000},
        {{0x12}, 0x0012},
        {{0x01, 0x02}, 0x0103},
        {{0xFF, 0xFF, 0x01}, 0xFFFF},
        {{0x80, 0x80, 0xFF}, 0x01FF}, // 0x8080 + 0x8080 wraps to 0x0100; the last byte carries nowhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecMxFileLoader::checksum(c.program), c.sum) << c.program.size();
}

TEST_F(SpecMxFileLoaderTest, ABodyPastTheEndOfMemoryWritesNoProgramBytes)
{
    // One byte too many: from F000 a body of 1000 bytes (hex) would end exactly at FFFF. The
    // checksum is still taken over the whole body: 1000h times 7777 leaves 7000 in 16 bits, and
    // the last 77 makes it 7077.
    Bytes body(0x1001, 0x77);
    ASSERT_TRUE(loader->loadFile(program("F000 F000", body), false));
    // The end wraps to 0000; the load address follows the checksum directly.
    const Bytes tail = {0x00, 0xF0, 0x00, 0x00, 0x77, 0x70, 0x00, 0xF0, 0x00, untouched};
    EXPECT_EQ(Bytes(disk->getBuffer() + 24, disk->getBuffer() + 34), tail);
    // Starting such a program still succeeds and sets the program counter; only the copying is
    // left out.
    ASSERT_TRUE(loader->loadFile(program("F000 F000", body), true));
    EXPECT_TRUE(untouchedBytes(ram));
    EXPECT_EQ(cpu->getPC(), 0xF000);
}

TEST_F(SpecMxFileLoaderTest, StartedTheProgramIsCopiedAfterTheWarmUpAndRunFromItsStart)
{
    // Three NOPs, then a jump to itself at 1003. The start differs from the load address, so that
    // a program counter set to the wrong one of the two would be noticed.
    const Bytes body = {0x00, 0x00, 0x00, 0xC3, 0x03, 0x10};
    ASSERT_TRUE(loader->loadFile(program("1000 1003", body), true));
    EXPECT_EQ(memory(0x1000, 6), body);
    EXPECT_EQ(cpu->getPC(), 0x1003);
    EXPECT_EQ(mapper->getCurPage(), SpecMxFileLoader::ramPage);
    EXPECT_TRUE(untouchedBytes(disk)) << "started, the program is no file of the RAM disk";
    EXPECT_EQ(ram->getBuffer()[monitorMark], untouched);
}

TEST_F(SpecMxFileLoaderTest, MonitorNamedByItsBaseNameRunsAtItsAddressBeforeTheProgram)
{
    // The digits in the name are the address: MON8000.BIN goes to 8000. The image ends in a jump
    // to itself, so it never returns by itself and the loader has to take the processor away from
    // it to start the program.
    m.scratch.writeBytes("MON8000.BIN", monitor8000);
    const Bytes body = {0xC3, 0x00, 0x20};
    ASSERT_TRUE(loader->loadFile(program("2000 2000 MON8000.BIN", body), true));
    EXPECT_EQ(ram->getBuffer()[monitorMark], 0x42) << "the Monitor ran during the warm-up";
    EXPECT_EQ(memory(0x8000, static_cast<int>(monitor8000.size())), monitor8000);
    EXPECT_EQ(memory(0x2000, 3), body);
    EXPECT_EQ(cpu->getPC(), 0x2000);
    EXPECT_EQ(recordingHost().log(), "");

    // Without a start: the file and the Monitor are in place, nothing ran.
    std::fill(ram->getBuffer(), ram->getBuffer() + ram->getSize(), untouched);
    // The load before left the RAM page selected and the mark set. With both undone, the second
    // load has to select the page itself to reach 8000, and a mark could come only from a Monitor
    // run anew.
    mapper->setCurPage(0);
    ASSERT_TRUE(loader->loadFile(program("2000 2000 MON8000.BIN", body), false));
    EXPECT_EQ(memory(0x8000, static_cast<int>(monitor8000.size())), monitor8000);
    EXPECT_EQ(ram->getBuffer()[monitorMark], untouched);
    EXPECT_EQ(diskBytes(3), (Bytes{0xD3, 0xD3, 0xD3}));
}

TEST_F(SpecMxFileLoaderTest, MonitorNameWithoutAnAddressLoadsNoMonitorAndStillRunsTheProgram)
{
    // The file exists, so it stays out of memory because of its name, which has no address in it,
    // and not because it could not be found.
    m.scratch.writeBytes("MONITOR.BIN", monitor8000);
    ASSERT_TRUE(loader->loadFile(program("2000 2000 MONITOR.BIN", {0x00}), true));
    EXPECT_EQ(memory(0x8000, 1), Bytes{untouched});
    EXPECT_EQ(ram->getBuffer()[monitorMark], untouched);
    EXPECT_EQ(cpu->getPC(), 0x2000);
}

TEST_F(SpecMxFileLoaderTest, MonitorThatCannotBeUsedEndsTheLoadWithAWarning)
{
    // This file exists too, so the first case fails by the form of its name, while the second has
    // a proper name and no file behind it.
    m.scratch.writeBytes("MON.BI", monitor8000);
    const struct {
        const char* name;
        std::string warning;
    } cases[] = {
        {"MON.BI", "Warning: file MON.BI is invalid Monitor name\n"},
        {"MON9000.BIN", "Warning: file " + m.platform->getBaseDir() + "MON9000.BIN has not been loaded\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recordingHost().clear();
        // The processor is shared by the cases, so each begins with a value that no descriptor
        // here contains.
        cpu->setPC(0x1234);
        // The result is true although nothing was loaded: the warning is the only sign of the
        // failure. A refused name, in the next test, returns false instead.
        EXPECT_TRUE(loader->loadFile(program(std::string("2000 2000 ") + c.name, {0x11}), true));
        EXPECT_EQ(recordingHost().log(), c.warning);
        EXPECT_EQ(cpu->getPC(), 0x1234) << "not started";
        EXPECT_TRUE(untouchedBytes(ram));
    }
}

TEST_F(SpecMxFileLoaderTest, MonitorNameReachingOutOfTheMachinesDirectoryIsRefused)
{
    // Real files stand behind several of the names, so those loads would succeed if the name were
    // not examined. Backslashes and drive letters are refused as well, on whatever system the test
    // runs.
    m.scratch.writeBytes("MON8000.BIN", monitor8000);
    m.scratch.writeBytes("sub/MON8000.BIN", monitor8000);
    for (const std::string& name : {std::string("../x"), std::string("sub/MON8000.BIN"), std::string("sub\\MON8000.BIN"),
                                    m.scratch.file("MON8000.BIN"), std::string("C:MON8000.BIN"), std::string("..")}) {
        SCOPED_TRACE(name);
        recordingHost().clear();
        const std::string descriptor = program("2000 2000 " + name, {0x11});
        // The refusal must come before the first write in both modes, since neither memory may
        // change. Each call reports once, hence the doubled message below.
        EXPECT_FALSE(loader->loadFile(descriptor, true));
        EXPECT_FALSE(loader->loadFile(descriptor, false));
        const std::string refusal = "Monitor file \"" + name + "\" named in " + descriptor +
                                    " is refused: only a file of the machine's own directory is taken\n";
        EXPECT_EQ(recordingHost().log(), refusal + refusal);
        EXPECT_TRUE(untouchedBytes(ram));
        EXPECT_TRUE(untouchedBytes(disk));
    }
}

TEST_F(SpecMxFileLoaderTest, DescriptorOrBodyThatCannotBeReadLoadsNothing)
{
    EXPECT_FALSE(loader->loadFile(m.scratch.file("missing.txt"), false));
    m.scratch.write("noext", "1000 1000");
    // With the body in place, the missing extension is the only thing left to make this load fail.
    m.scratch.writeBytes("noext.i80", {0x11});
    EXPECT_FALSE(loader->loadFile(m.scratch.file("noext"), false)) << "no extension to replace";
    m.scratch.write("lonely.txt", "1000 1000");
    EXPECT_FALSE(loader->loadFile(m.scratch.file("lonely.txt"), false)) << "no body";
    EXPECT_TRUE(untouchedBytes(ram));
    EXPECT_TRUE(untouchedBytes(disk));
}

TEST_F(SpecMxFileLoaderTest, DescriptorWordsThatAreNoNumbersCountAsZero)
{
    // Words are hexadecimal without a prefix, in either case, and a fourth word is ignored. A
    // number too large becomes zero but the reading goes on, so 2000 still counts after 10000;
    // after zz it stops, and the same 2000 is lost.
    const struct {
        const char* text;
        uint16_t load, start;
        const char* monitor;
    } cases[] = {
        {"", 0, 0, ""},
        {"1234", 0x1234, 0, ""},
        {"ab cd MON8000.BIN junk", 0xAB, 0xCD, "MON8000.BIN"},
        {"10000 2000", 0, 0x2000, ""}, // too large for an address
        {"zz 2000", 0, 0, ""},          // the reading stops at the first word that is no number
    };
    for (const auto& c : cases) {
        SpecMxFileLoader::Descriptor d = SpecMxFileLoader::parseDescriptor(c.text);
        EXPECT_EQ(d.loadAddress, c.load) << c.text;
        EXPECT_EQ(d.startAddress, c.start) << c.text;
        EXPECT_EQ(d.monitorName, c.monitor) << c.text;
    }
}
