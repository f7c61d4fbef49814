// The UT-88's RAM disk: the page register at port 40 selects a bank, and only
// the processor's stack accesses reach it; everything else stays in the
// ordinary memory.
#include <gtest/gtest.h>

#include <vector>

#include "bus/Ram.h"
#include "cpu/Cpu8080.h"
#include "machines/MiniMachine.h"
#include "machines/ut88/Ut88AddrSpaceMapper.h"
#include "machines/ut88/Ut88MemPageSelector.h"

using namespace machinetest;

namespace {

constexpr uint8_t hlt = 0x76;

class Ut88RamDisk : public testing::Test {
protected:
    MiniMachine m{"Ram main = 0x10000\n"
                  "Ram bank0 = 0x10000\n"
                  "Ram bank1 = 0x10000\n"
                  "Ram bank2 = 0x10000\n"
                  "AddrSpace addrSpace\n"
                  "addrSpace.range = &main, 0, 0xFFFF\n"
                  "Cpu8080 cpu\n"
                  "Ut88AddrSpaceMapper mapper\n"
                  "mapper.page = 0, &addrSpace\n"
                  "mapper.page = 1, &bank0\n"
                  "mapper.page = 2, &bank1\n"
                  "mapper.page = 4, &bank2\n"
                  "mapper.cpu = &cpu\n"
                  "Ut88MemPageSelector pageSel\n"
                  "pageSel.mapper = &mapper\n"
                  "AddrSpace io\n"
                  "io.writeRange = &pageSel, 0x40, 0x40\n"
                  "cpu.addrSpace = &mapper\n"
                  "cpu.ioAddrSpace = &io\n"};
    Cpu8080* cpu = m.find<Cpu8080>("cpu");
    Ut88AddrSpaceMapper* mapper = m.find<Ut88AddrSpaceMapper>("mapper");
    Ut88MemPageSelector* selector = m.find<Ut88MemPageSelector>("pageSel");

    uint8_t* memory(const char* ram) { return m.find<Ram>(ram)->getBuffer(); }

    void SetUp() override { ASSERT_TRUE(cpu && mapper && selector) << recordingHost().log(); }

    void load(int addr, const std::vector<uint8_t>& code)
    {
        for (size_t i = 0; i < code.size(); ++i)
            memory("main")[addr + i] = code[i];
    }
    // Through the scheduler, as the machine runs: a processor running ahead
    // over plain memory must still bring each stack access to the mapper.
    void runFrom(int addr)
    {
        cpu->setPC(static_cast<uint16_t>(addr));
        m.emulation->runTicks(20000);
    }
};

} // namespace

TEST_F(Ut88RamDisk, WithAPageSelectedOnlyTheStackReachesIt)
{
    load(0x0000, {
                     0x31, 0x00, 0x80, // LXI SP,8000
                     0x3E, 0xFD,       // MVI A,FD
                     0xD3, 0x40,       // OUT 40: page 2 (the second bank)
                     0x21, 0x34, 0x12, // LXI H,1234
                     0xE5,             // PUSH H: into the bank at 7FFE
                     0x21, 0x78, 0x56, // LXI H,5678
                     0x22, 0xFE, 0x7F, // SHLD 7FFE: the ordinary memory
                     0xE1,             // POP H: 1234 from the bank
                     0x22, 0x00, 0x90, // SHLD 9000
                     0xCD, 0x00, 0xA0, // CALL A000: its target is read under the stack status
                 });
    memory("main")[0xA000] = hlt;
    memory("main")[0xB000] = hlt;
    memory("bank1")[0x0016] = 0x00; // where the CALL reads its target from
    memory("bank1")[0x0017] = 0xB0;
    runFrom(0x0000);

    EXPECT_EQ(mapper->getCurPage(), 2);
    EXPECT_EQ(memory("main")[0x9000], 0x34) << "POP read what PUSH wrote, not the store over it";
    EXPECT_EQ(memory("main")[0x9001], 0x12);
    EXPECT_EQ(memory("main")[0x7FFE], 0x78) << "the store stayed in the ordinary memory";
    EXPECT_EQ(memory("main")[0x7FFF], 0x56);
    EXPECT_EQ(cpu->getPC(), 0xB000) << "the CALL's target came from the bank";
    EXPECT_EQ(memory("bank1")[0x7FFE], 0x18) << "its return address went there";
    EXPECT_EQ(memory("bank1")[0x7FFF], 0x00);
    for (const char* other : {"bank0", "bank2"})
        EXPECT_EQ(memory(other)[0x7FFE], 0x00) << other;
}

TEST_F(Ut88RamDisk, AfterResetTheStackIsInTheOrdinaryMemoryAgain)
{
    selector->writeByte(0x40, 0xFE);
    ASSERT_EQ(mapper->getCurPage(), 1);
    m.platform->reset();
    EXPECT_EQ(mapper->getCurPage(), 0);
    load(0x0100, {0x31, 0x00, 0x80, 0x21, 0xCD, 0xAB, 0xE5, hlt}); // LXI SP; LXI H,ABCD; PUSH H; HLT
    runFrom(0x0100);
    EXPECT_EQ(memory("main")[0x7FFE], 0xCD);
    EXPECT_EQ(memory("bank0")[0x7FFE], 0x00);
}

TEST_F(Ut88RamDisk, TheRegistersLowestZeroBitPicksTheBank)
{
    const struct {
        uint8_t value;
        int page;
    } writes[] = {
        {0xFF, 0}, {0xFE, 1}, {0xFD, 2}, {0xFB, 4},
        {0xF7, 4}, // a fourth bank: not answered, the selection stays
        {0xEF, 0}, // only the low four bits count
        {0x02, 1}, {0x0B, 4}, {0x0F, 0},
    };
    for (const auto& w : writes) {
        selector->writeByte(0x40, w.value);
        EXPECT_EQ(mapper->getCurPage(), w.page) << std::hex << int(w.value);
    }
    EXPECT_EQ(selector->readByte(0x40), 0xFF);
}

TEST(Ut88AddrSpaceMapper, WithoutAProcessorOrPageZeroNothingIsForwardedAmiss)
{
    MiniMachine m("Ram main = 0x100\n"
                  "Ram bank = 0x100\n"
                  "Ut88AddrSpaceMapper noCpu\n"
                  "noCpu.page = 0, &main\n"
                  "noCpu.page = 1, &bank\n"
                  "Ut88AddrSpaceMapper empty\n"
                  "Ut88MemPageSelector unwired\n");
    auto* noCpu = m.find<Ut88AddrSpaceMapper>("noCpu");
    auto* empty = m.find<Ut88AddrSpaceMapper>("empty");
    ASSERT_TRUE(noCpu && empty);
    noCpu->setCurPage(1);
    noCpu->writeByte(0x10, 0x5A);
    EXPECT_EQ(m.find<Ram>("main")->getBuffer()[0x10], 0x5A) << "no access counts as the stack's";
    EXPECT_EQ(m.find<Ram>("bank")->getBuffer()[0x10], 0x00);
    EXPECT_EQ(empty->readByte(0x10), 0xFF);
    empty->writeByte(0x10, 1);
    m.find<Ut88MemPageSelector>("unwired")->writeByte(0x40, 0xFE); // no mapper: nothing selected
    EXPECT_EQ(Ut88MemPageSelector::pageFor(0xFE), 1);
}
