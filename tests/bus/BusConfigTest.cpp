// Bus wiring and numbers that a configuration gives and no bus can use: each
// statement is refused where it is read, with the reader's message, and the
// buses built from the rest still answer every access.
#include <gtest/gtest.h>

#include <string>

#include "bus/AddrSpace.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/Splitter.h"
#include "core/ConfigReader.h"
#include "core/Emulation.h"
#include "core/ScratchDir.h"
#include "host/Pal.h"
#include "support/TestEmulation.h"

namespace bustest {
namespace {

// Every decoder class, each leading to the next, with nothing wired in a loop yet.
const char* const preamble =
    "Ram ram = 0x100\n"
    "AddrSpace space\n"
    "AddrSpace outer\n"
    "outer.range = &space, 0, 0xFFFF\n"
    "AddrSpaceShifter shifter = &space, 1\n"
    "AddrSpaceInverter inverter = &space\n"
    "Translator translator = &space\n"
    "AddrSpaceMapper mapper = 2\n"
    "Splitter splitter\n";
constexpr int preambleLines = 9;

// One row of the table. In a case of two statements the first is accepted and only prepares the
// wiring: space.range may lead to mapper, and it is the later mapper.page = 1, &outer that closes
// the loop outer, space, mapper, outer.
struct RefusalCase {
    const char* name;
    const char* statements;
    int refusedLine; // within statements, from 1
    const char* message;
};

class BusRefusal : public testing::TestWithParam<RefusalCase> {
protected:
    // The reader is given the bare name bus.conf and finds it in the program directory, so that
    // has to be set before the test body starts reading.
    void SetUp() override { palSetProgramDir(dir.path + "/"); }
    // The program directory is shared by the whole process. It is reset here, while dir still
    // exists, so that no later test starts in this test's directory.
    void TearDown() override { palSetProgramDir(""); }

    ScratchDir dir;
};

// Answers null both for an unknown name and for an object that is no AddressableDevice, so the
// caller checks the result before using it. It searches the current emulation and works only while
// one exists.
AddressableDevice* bus(const char* name)
{
    return dynamic_cast<AddressableDevice*>(theEmulation->findObject(name));
}

TEST_P(BusRefusal, IsReportedAndLeavesEveryBusServing)
{
    const RefusalCase& c = GetParam();
    dir.write("bus.conf", std::string(preamble) + c.statements + "\n");
    TestEmulation emulation;
    // The empty platform name keeps object names without a prefix, which is why bus("space") finds
    // them below. The reader is a temporary and has left the object list again before the first
    // lookup.
    ConfigReader("bus.conf", "").processConfigFile(&*emulation);
    // The whole log is compared, so a second message or a refusal at another line fails the case
    // just as a missing one does.
    EXPECT_EQ(recordingHost().log(),
              "File bus.conf, line " + std::to_string(preambleLines + c.refusedLine) + " : " + c.message + "\n");

    // A loop would never come back from any of these.
    for (const char* name : {"space", "outer", "shifter", "inverter", "translator", "mapper", "splitter"}) {
        AddressableDevice* device = bus(name);
        ASSERT_NE(device, nullptr) << name;
        // The values are not compared, since what counts is that both calls return. Address 0x10
        // lies inside the 0 to 0xFF range that the looping statements ask for, so it would enter a
        // loop that had been kept.
        device->writeByte(0x10, 0x5A);
        device->readByte(0x10);
    }
    // The static_cast needs no check here: the loop above has already stopped the test if outer is
    // missing, and the preamble creates it as an AddrSpace.
    auto* outer = static_cast<AddrSpace*>(bus("outer"));
    EXPECT_NE(outer->directReadPages(), nullptr);
    EXPECT_NE(outer->directWritePages(), nullptr);
}

// The numbers wider than an int would look valid if cut to 32 bits: 0x1000000FF would become 0xFF,
// 0x100000100 would become 0x100 and 0x100000002 would become 2 pages. Refusing them shows that
// the range is checked before narrowing. In OffsetPastAnyMemory the range is 0x100 bytes long, so
// the offset of its last byte, 0x7FFFFFFF + 0xFF, would overflow an int. The name of each row
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BusRefusal,
    testing::Values(
        // A device leading back to the decoder that would take it.
        RefusalCase{"RangeOntoItself", "space.range = &space, 0, 0xFF", 1, "Set property space.range failed"},
        RefusalCase{"ReadRangeThroughAnotherSpace", "space.readRange = &outer, 0, 0xFF", 1,
                    "Set property space.readRange failed"},
        RefusalCase{"WriteRangeThroughAShifter", "space.writeRange = &shifter, 0, 0xFF", 1,
                    "Set property space.writeRange failed"},
        RefusalCase{"RangeThroughAnInverter", "space.range = &inverter, 0, 0xFF", 1, "Set property space.range failed"},
        RefusalCase{"RangeThroughATranslator", "space.range = &translator, 0, 0xFF", 1,
                    "Set property space.range failed"},
        RefusalCase{"PageOntoItsMapper", "mapper.page = 0, &mapper", 1, "Set property mapper.page failed"},
        RefusalCase{"PageThroughASpace", "space.range = &mapper, 0, 0xFF\nmapper.page = 1, &outer", 2,
                    "Set property mapper.page failed"},
        RefusalCase{"SplitterThroughASpace", "splitter.device = &outer\nspace.range = &splitter, 0, 0xFF", 2,
                    "Set property space.range failed"},
        RefusalCase{"SplitterOntoItself", "splitter.device = &splitter", 1, "Set property splitter.device failed"},
        // Addresses and offsets outside the 16-bit bus, at the int limits included.
        RefusalCase{"RangePastTheBus", "space.range = &ram, 0, 0x10000", 1, "Set property space.range failed"},
        RefusalCase{"RangeBelowTheBus", "space.range = &ram, -1, 0xFF", 1, "Set property space.range failed"},
        RefusalCase{"RangeAtTheIntLimit", "space.range = &ram, 0x7FFFFFFF, 0x7FFFFFFF", 1,
                    "Set property space.range failed"},
        RefusalCase{"RangeOverTheWholeInt", "space.readRange = &ram, -2147483648, 2147483647", 1,
                    "Set property space.readRange failed"},
        RefusalCase{"RangeEndingBeforeItStarts", "space.range = &ram, 0x10, 0xF", 1, "Set property space.range failed"},
        RefusalCase{"NegativeOffset", "space.range = &ram, 0, 0xFF, -1", 1, "Set property space.range failed"},
        RefusalCase{"OffsetPastAnyMemory", "space.writeRange = &ram, 0xFF00, 0xFFFF, 0x7FFFFFFF", 1,
                    "Set property space.writeRange failed"},
        RefusalCase{"OffsetThatIsNoNumber", "space.range = &ram, 0, 0xFF, low", 1, "Set property space.range failed"},
        RefusalCase{"PokePastTheBus", "space.poke = 0x10000, 1", 1, "Set property space.poke failed"},
        RefusalCase{"MaskWiderThanAnInt", "ram.addrMask = 0x1000000FF", 1, "Set property ram.addrMask failed"},
        // Sizes and counts no memory or mapper can have.
        RefusalCase{"RamOfNoBytes", "Ram none = 0", 1, "Can't create object Ram none"},
        RefusalCase{"RamWiderThanAnInt", "Ram huge = 0x100000100", 1, "Can't create object Ram huge"},
        RefusalCase{"RomOfNegativeSize", "Rom rom = no.rom, -1", 1, "Can't create object Rom rom"},
        RefusalCase{"MapperWithoutPages", "AddrSpaceMapper m = 0", 1, "Can't create object AddrSpaceMapper m"},
        RefusalCase{"MapperOfTooManyPages", "AddrSpaceMapper m = 0x100000002", 1,
                    "Can't create object AddrSpaceMapper m"},
        RefusalCase{"ShiftPastTheAddress", "AddrSpaceShifter s = &space, 32", 1,
                    "Can't create object AddrSpaceShifter s"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace bustest
