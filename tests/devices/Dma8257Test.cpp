/*
 * Drives the Dma8257 through its byte registers and through transfer requests, and checks the
 * bytes moved, the status and the clocks charged to the processor. The fixture joins one
 * controller to a test memory and a test processor by name; programChannel2 sets up a block and
 * request moves one byte of it. Later tests run two controllers side by side, one asked byte by
 * byte and one through plainRun or dmaRequests, and expect the same end state from both. Register
 * accesses come in pairs, low byte then high, so their order matters throughout.
 */
#include <gtest/gtest.h>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/PropertyParsers.h"
#include "core/PropertyValueList.h"
#include "devices/Dma8257.h"
#include "support/TestEmulation.h"
#include "VideoTestDoubles.h"

namespace {

constexpr int64_t masterHz = 16000000;
// The integer division gives 1777777 Hz, and the master clock divided by that is again 9.
constexpr int64_t cpuHz = masterHz / 9; // divider 9, the RK-86's processor
constexpr uint8_t modeCh2 = 0x04;
constexpr uint8_t modeTcStop = 0x40;
constexpr uint8_t modeAutoLoad = 0x80;

class Dma8257Fixture : public testing::Test {
protected:
    void SetUp() override
    {
        memory = new TestMemory;
        memory->setName("mem");
        cpu = new TestCpu(true);
        cpu->setName("cpu");
        cpu->setFrequency(cpuHz);
        dma = new Dma8257;
        dma->setFrequency(cpuHz);
        ASSERT_TRUE(dma->setProperty("addrSpace", PropertyValueList("mem")));
        ASSERT_TRUE(dma->setProperty("cpu", PropertyValueList("cpu")));
        // The two pages hold different values, so a byte tells which address it came from: 5 is
        // 0x4005 and 0x85 is 0x5005.
        for (int i = 0; i < 0x100; ++i) {
            memory->bytes[0x4000 + i] = static_cast<uint8_t>(i);
            memory->bytes[0x5000 + i] = static_cast<uint8_t>(0x80 + i);
        }
    }
    // Channel 2 at 0x4000, 16 bytes, memory to device.
    void programChannel2(uint8_t mode)
    {
        // The mode goes first: it sets the flip-flop to the low byte, and with auto-load on it
        // makes the channel 2 writes below reach channel 3 too. The count word is 0x400F: its low
        // 14 bits hold the number of transfers less one, here 15 for 16 bytes, and its top two
        // bits the transfer type.
        dma->writeByte(DMA_MODE_STATUS, mode);
        dma->writeByte(DMA_CH2_ADDR, 0x00);
        dma->writeByte(DMA_CH2_ADDR, 0x40);
        dma->writeByte(DMA_CH2_COUNT, 0x0F);
        dma->writeByte(DMA_CH2_COUNT, 0x40);
    }
    uint8_t request()
    {
        // A refused request leaves this zero, which is also a valid byte, so the tests look at
        // lastAnswer as well.
        uint8_t data = 0;
        lastAnswer = dma->dmaRequest(2, data, 0);
        return data;
    }

    TestEmulation emulation{masterHz};
    TestMemory* memory = nullptr;
    TestCpu* cpu = nullptr;
    Dma8257* dma = nullptr;
    bool lastAnswer = false;
};

TEST_F(Dma8257Fixture, ChannelRegistersGoThroughTheFlipFlop)
{
    programChannel2(modeCh2);
    EXPECT_EQ(dma->readByte(DMA_CH2_ADDR), 0x00);
    EXPECT_EQ(dma->readByte(DMA_CH2_ADDR), 0x40);
    EXPECT_EQ(dma->readByte(DMA_CH2_COUNT), 0x0F);
    EXPECT_EQ(dma->readByte(DMA_CH2_COUNT), 0x40);
    // A mode write sets the flip-flop back to the low byte.
    dma->readByte(DMA_CH2_ADDR);
    // The single read before this left the flip-flop on the high byte; without the reset the next
    // read would give 0x40.
    dma->writeByte(DMA_MODE_STATUS, modeCh2);
    EXPECT_EQ(dma->readByte(DMA_CH2_ADDR), 0x00);
}

TEST_F(Dma8257Fixture, BlockEndsWithTerminalCountAndStops)
{
    programChannel2(modeCh2 | modeTcStop);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(request(), i);
        EXPECT_TRUE(lastAnswer);
    }
    // Fifteen transfers have brought the count down to 0, but the flag comes only with the
    // sixteenth. This read would have cleared it had it been set.
    EXPECT_EQ(dma->readByte(DMA_MODE_STATUS) & 0x04, 0);
    EXPECT_EQ(request(), 15);
    EXPECT_TRUE(lastAnswer);
    size_t reads = memory->readTimes.size();
    request();
    EXPECT_FALSE(lastAnswer);
    EXPECT_EQ(memory->readTimes.size(), reads); // a refused request touches nothing
    EXPECT_EQ(dma->readByte(DMA_MODE_STATUS), 0x04);
    EXPECT_EQ(dma->readByte(DMA_MODE_STATUS), 0x00); // cleared by the read
}

TEST_F(Dma8257Fixture, WithoutStopTheChannelRunsOnPastTheBlock)
{
    programChannel2(modeCh2);
    for (int i = 0; i < 16; ++i)
        request();
    // The seventeenth byte comes from 0x4010, since the address simply goes on counting.
    EXPECT_EQ(request(), 16);
    EXPECT_TRUE(lastAnswer);
}

TEST_F(Dma8257Fixture, AutoLoadReloadsChannel2FromChannel3)
{
    programChannel2(modeCh2 | modeTcStop | modeAutoLoad);
    // Channel 3 shadowed the block; point it elsewhere to see the reload.
    dma->writeByte(DMA_CH3_ADDR, 0x00);
    // Only channel 3's address is changed. Its count is still the 0x400F copied from channel 2, so
    // the reload starts a block of 16 bytes at 0x5000, where the first byte is 0x80.
    dma->writeByte(DMA_CH3_ADDR, 0x50);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(request(), i);
    EXPECT_EQ(dma->readByte(DMA_MODE_STATUS), 0x04);
    EXPECT_EQ(request(), 0x80); // reloaded, and not stopped by mode bit 6
    EXPECT_TRUE(lastAnswer);
    EXPECT_EQ(request(), 0x81);
    EXPECT_EQ(dma->readByte(DMA_CH3_COUNT), 0x0F); // the shadow kept the count
    EXPECT_EQ(dma->readByte(DMA_CH3_COUNT), 0x40);
}

TEST_F(Dma8257Fixture, TransferTypes)
{
    dma->writeByte(DMA_MODE_STATUS, 0x01 | 0x02);
    // Channel 0: device to memory at 0x6000; channel 1: verify at 0x4000.
    dma->writeByte(DMA_CH0_ADDR, 0x00);
    dma->writeByte(DMA_CH0_ADDR, 0x60);
    // The count words are 0x8003 and 0x0003. Top bits 10 write the device's byte to memory; 00 is
    // a verify, which neither reads memory nor changes data.
    dma->writeByte(DMA_CH0_COUNT, 0x03);
    dma->writeByte(DMA_CH0_COUNT, 0x80);
    dma->writeByte(DMA_CH1_ADDR, 0x00);
    dma->writeByte(DMA_CH1_ADDR, 0x40);
    dma->writeByte(DMA_CH1_COUNT, 0x03);
    dma->writeByte(DMA_CH1_COUNT, 0x00);
    uint8_t data = 0x5A;
    EXPECT_TRUE(dma->dmaRequest(0, data, 0));
    EXPECT_EQ(memory->bytes[0x6000], 0x5A);
    data = 0x77;
    EXPECT_TRUE(dma->dmaRequest(1, data, 0));
    EXPECT_EQ(data, 0x77);
    EXPECT_TRUE(memory->readTimes.empty());
    EXPECT_EQ(dma->readByte(DMA_CH1_ADDR), 0x01); // the address advanced all the same
}

TEST_F(Dma8257Fixture, ChargesTheProcessor)
{
    programChannel2(modeCh2);
    uint8_t data = 0;
    struct Case {
        uint64_t clock;
        int charge;
    };
    // 4 DMA clocks per transfer; a burst's first cycle also waits for the end
    // of the processor's clock period (1000 = 111 * 9 + 1).
    const Case cases[] = {{1000, 8 + 4 * 9}, {0, 4 * 9}, {999, 4 * 9}, {1007, 1 + 4 * 9}};
    // Clock 1000 is one into a period that ends at 1008, so it waits 8 and costs 44; 1007 waits 1
    // and costs 37. Clocks 0 and 999 lie on a boundary and cost the bare 36. All are master
    // clocks.
    for (const Case& c : cases) {
        cpu->charges.clear();
        ASSERT_TRUE(dma->dmaRequest(2, data, c.clock));
        ASSERT_EQ(cpu->charges.size(), 1u);
        EXPECT_EQ(cpu->charges[0], c.charge) << c.clock;
    }
}

// The slowest DMA clock a configuration can give against the fastest master
// clock: four DMA clocks no longer fit the processor's int charge, which then
// stops at its limit instead of overflowing.
TEST(Dma8257, ChargeOfAVerySlowClockStopsAtTheLimit)
{
    TestEmulation emulation{maxFrequency};
    TestMemory memory;
    memory.setName("mem");
    TestCpu cpu(true);
    cpu.setName("cpu");
    cpu.setFrequency(maxFrequency);
    Dma8257 dma;
    // At 1 Hz the divider equals the master frequency itself, and four times that is more than
    // INT32_MAX.
    ASSERT_TRUE(dma.setProperty("frequency", PropertyValueList("1")));
    ASSERT_EQ(dma.getClockDivider(), maxFrequency);
    ASSERT_TRUE(dma.setProperty("addrSpace", PropertyValueList("mem")));
    ASSERT_TRUE(dma.setProperty("cpu", PropertyValueList("cpu")));
    dma.writeByte(DMA_MODE_STATUS, modeCh2);
    uint8_t data = 0;
    ASSERT_TRUE(dma.dmaRequest(2, data, 0));
    ASSERT_TRUE(dma.dmaRequest(2, data, 1));
    EXPECT_EQ(cpu.charges, (std::vector<int>{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(dma.cycleCharge(), INT32_MAX);
}

TEST_F(Dma8257Fixture, RefusesDisabledAndUnknownChannels)
{
    programChannel2(modeCh2);
    uint8_t data = 0;
    // Channels 0, 1 and 3 exist but are not enabled in the mode; the other numbers name no
    // channel. All are refused before the memory or the processor is touched.
    for (int channel : {-1, 0, 1, 3, 4, 100})
        EXPECT_FALSE(dma->dmaRequest(channel, data, 0)) << channel;
    EXPECT_TRUE(cpu->charges.empty());
    EXPECT_TRUE(memory->readTimes.empty());
}

TEST_F(Dma8257Fixture, UnusedRegistersReadFFAndLeaveTheFlipFlop)
{
    // This leaves the flip-flop on the high byte, and the 0x12 after the loop must still land
    // there: the address 0x1234 then reads back as 0x34 and 0x12.
    dma->writeByte(DMA_CH0_ADDR, 0x34);
    for (int reg = 9; reg <= 15; ++reg) {
        dma->writeByte(reg, 0x55);
        EXPECT_EQ(dma->readByte(reg), 0xFF);
    }
    dma->writeByte(DMA_CH0_ADDR, 0x12);
    EXPECT_EQ(dma->readByte(DMA_CH0_ADDR), 0x34);
    EXPECT_EQ(dma->readByte(DMA_CH0_ADDR), 0x12);
}

TEST_F(Dma8257Fixture, ResetClearsEverything)
{
    programChannel2(modeCh2);
    request();
    dma->readByte(DMA_CH2_ADDR); // flip-flop now on the high byte
    dma->reset();
    // The address stood at 0x4001 before the reset. The mode is cleared too, so the request below
    // finds channel 2 off.
    EXPECT_EQ(dma->readByte(DMA_CH2_ADDR), 0x00);
    EXPECT_EQ(dma->readByte(DMA_CH2_ADDR), 0x00);
    uint8_t data = 0;
    EXPECT_FALSE(dma->dmaRequest(2, data, 0));
}

TEST(Dma8257, WithoutCpuOrMemoryTransfersChargeNobody)
{
    TestEmulation emulation{masterHz};
    Dma8257 dma;
    dma.writeByte(DMA_MODE_STATUS, modeCh2);
    // The count word 0x4001 means two transfers. Both are granted without a bus, and the second
    // still raises the terminal count flag.
    dma.writeByte(DMA_CH2_COUNT, 0x01);
    dma.writeByte(DMA_CH2_COUNT, 0x40);
    uint8_t data = 0;
    EXPECT_TRUE(dma.dmaRequest(2, data, 1000));
    EXPECT_TRUE(dma.dmaRequest(2, data, 0));
    EXPECT_EQ(dma.readByte(DMA_MODE_STATUS), 0x04);
}

// Two 8257s over the same plain memory, one asked byte by byte and one taking
// runs, must end with the same registers, charges and bytes.
TEST(Dma8257PlainRun, TakesWhatByteRequestsWouldAndStopsBeforeTheLastByteAndThePageEnd)
{
    TestEmulation emulation{masterHz};
    Ram ram(0x10000);
    ram.setName("ram");
    for (int i = 0; i < 0x10000; ++i)
        ram.getBuffer()[i] = static_cast<uint8_t>(i * 7);
    AddrSpace bus;
    bus.setName("bus");
    bus.addRange(0, 0xFFFF, &ram, 0);
    TestCpu cpuByBytes(true), cpuByRuns(true);
    cpuByBytes.setName("cpuA");
    cpuByRuns.setName("cpuB");
    Dma8257 byBytes, byRuns;
    for (Dma8257* dma : {&byBytes, &byRuns}) {
        dma->setFrequency(cpuHz);
        ASSERT_TRUE(dma->setProperty("addrSpace", PropertyValueList("bus")));
        // Channel 2 at 0x40F0, 32 bytes, memory to device.
        dma->writeByte(DMA_MODE_STATUS, modeCh2 | modeTcStop);
        dma->writeByte(DMA_CH2_ADDR, 0xF0);
        dma->writeByte(DMA_CH2_ADDR, 0x40);
        dma->writeByte(DMA_CH2_COUNT, 0x1F);
        dma->writeByte(DMA_CH2_COUNT, 0x40);
    }
    ASSERT_TRUE(byBytes.setProperty("cpu", PropertyValueList("cpuA")));
    ASSERT_TRUE(byRuns.setProperty("cpu", PropertyValueList("cpuB")));

    std::vector<uint8_t> bytes, runBytes;
    uint8_t data = 0;
    // The stop bit ends this loop: after 32 bytes the channel is off and the next request is
    // refused.
    while (byBytes.dmaRequest(2, data, 0))
        bytes.push_back(data);
    ASSERT_EQ(bytes.size(), 32u);

    std::vector<int> runs;
    const uint8_t* run = nullptr;
    // plainRun points run at the bytes and gives their number; takePlainRun then accounts for
    // them. From 0x40F0 there are 16 bytes to the page end, then 15 of the other 16. The last byte
    // is left to dmaRequest, which handles the terminal count.
    while (int n = byRuns.plainRun(2, run)) {
        runs.push_back(n);
        runBytes.insert(runBytes.end(), run, run + n);
        byRuns.takePlainRun(2, n);
    }
    EXPECT_EQ(runs, (std::vector<int>{16, 15})) << "to the page end, then all but the last byte";
    ASSERT_TRUE(byRuns.dmaRequest(2, data, 0));
    runBytes.push_back(data);
    EXPECT_EQ(byRuns.plainRun(2, run), 0) << "stopped at terminal count";
    EXPECT_EQ(runBytes, bytes);
    // The lists are compared and not just their sums, so a run must be charged like the single
    // requests it replaces.
    EXPECT_EQ(cpuByRuns.charges, cpuByBytes.charges);
    // A register is named twice to read its low and then its high byte.
    for (int reg : {DMA_CH2_ADDR, DMA_CH2_ADDR, DMA_CH2_COUNT, DMA_CH2_COUNT, DMA_MODE_STATUS})
        EXPECT_EQ(byRuns.readByte(reg), byBytes.readByte(reg)) << reg;

    // No run where a byte request would do more than read plain memory.
    struct Case {
        const char* what;
        uint8_t mode;
        uint8_t countHigh;
    };
    const Case refused[] = {
        {"channel off", 0x00, 0x40},
        {"device to memory", modeCh2, 0x80},
        {"verify", modeCh2, 0x00},
        {"auto-load about to reload", modeCh2 | modeAutoLoad, 0x7F},
    };
    for (const Case& c : refused) {
        byRuns.writeByte(DMA_MODE_STATUS, c.mode);
        // The mode write above put the flip-flop on the low byte. Count word 0x7FFF keeps the
        // memory-to-device type with all 14 count bits set, one step below zero, where auto-load
        // reloads; the other cases use a count of 32 bytes, so only the mode or type can refuse
        // the run.
        byRuns.writeByte(DMA_CH2_COUNT, c.countHigh == 0x7F ? 0xFF : 0x1F);
        byRuns.writeByte(DMA_CH2_COUNT, c.countHigh);
        EXPECT_EQ(byRuns.plainRun(2, run), 0) << c.what;
    }
    Dma8257 overDevice;
    overDevice.writeByte(DMA_MODE_STATUS, modeCh2);
    overDevice.writeByte(DMA_CH2_COUNT, 0x1F);
    overDevice.writeByte(DMA_CH2_COUNT, 0x40);
    EXPECT_EQ(overDevice.plainRun(2, run), 0) << "no bus";
    EXPECT_EQ(overDevice.plainRun(7, run), 0) << "no such channel";
}

// A memory refresh's cycles taken several at once leave the controller, the
// memory and the processor's charge as the same number of single requests:
// inside a block, across its terminal count (with and without the stop), on
// a channel that is off, on channel 2 reloading, and for a block that writes.
TEST_F(Dma8257Fixture, ManyRequestsAtOnceEqualAsManySingleOnes)
{
    struct Case {
        const char* what;
        int channel;
        uint8_t mode;
        uint16_t count; // type and count
        int n;
        int made;
    };
    // With a count of 3 the block ends at the fourth transfer: without the stop all 8 are made,
    // with it only 4. Mode 0x04 enables channel 2, so channel 1 is off there. Channel 2 with a
    // count of 2 makes 3 transfers, reloads, makes 3 more, reloads and makes 2.
    const Case cases[] = {
        {"verify inside the block", 1, 0x02, 0x0010, 8, 8},
        {"idle inside the block", 1, 0x02, 0xC010, 8, 8},
        {"verify reaching the terminal count", 1, 0x02, 0x0008, 8, 8},
        {"verify across the terminal count", 1, 0x02, 0x0003, 8, 8},
        {"stopped at the terminal count", 1, 0x42, 0x0003, 8, 4},
        {"channel off", 1, 0x04, 0x0010, 8, 0},
        {"channel 2 reloading", 2, 0x84, 0x0002, 8, 8},
        {"writing memory", 0, 0x01, 0x8010, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMemory mem[2];
        TestCpu cpu0(true), cpu1(true);
        TestCpu* cpus[2] = {&cpu0, &cpu1};
        Dma8257 dmas[2];
        for (int i = 0; i < 2; ++i) {
            mem[i].setName("m" + std::to_string(i));
            cpus[i]->setName("c" + std::to_string(i));
            cpus[i]->setFrequency(cpuHz);
            dmas[i].setFrequency(cpuHz);
            ASSERT_TRUE(dmas[i].setProperty("addrSpace", PropertyValueList(("m" + std::to_string(i)).c_str())));
            ASSERT_TRUE(dmas[i].setProperty("cpu", PropertyValueList(("c" + std::to_string(i)).c_str())));
            // The single requests below write zero bytes, which show against this fill; the many
            // at once must write the same.
            std::fill(std::begin(mem[i].bytes), std::end(mem[i].bytes), 0x55);
            // Only auto-load is set at first, so that the channel 2 writes also fill channel 3
            // while the channels are still off. The full mode follows once the registers are
            // loaded.
            dmas[i].writeByte(DMA_MODE_STATUS, c.mode & modeAutoLoad);
            // Register 2 * channel holds the address and the odd one after it the count. The
            // shifts send the low byte first, as the flip-flop expects.
            for (int reg : {2 * c.channel, 2 * c.channel + 1})
                for (int shift : {0, 8})
                    dmas[i].writeByte(reg, static_cast<uint8_t>((reg & 1 ? c.count : 0x4000) >> shift));
            dmas[i].writeByte(DMA_MODE_STATUS, c.mode);
        }
        EXPECT_EQ(dmas[0].dmaRequests(c.channel, c.n), c.made);
        int made = 0;
        for (int i = 0; i < c.n; ++i) {
            uint8_t scratch = 0;
            made += dmas[1].dmaRequest(c.channel, scratch, 0);
        }
        EXPECT_EQ(made, c.made);
        for (int reg : {2 * c.channel, 2 * c.channel, 2 * c.channel + 1, 2 * c.channel + 1, int(DMA_MODE_STATUS)})
            EXPECT_EQ(dmas[0].readByte(reg), dmas[1].readByte(reg)) << reg;
        EXPECT_EQ(cpu0.totalCharged(), cpu1.totalCharged());
        // Each transfer made costs 4 * 9 = 36 master clocks, so 8 cost 288 and the stopped case
        // 144; refused requests cost nothing.
        EXPECT_EQ(cpu0.totalCharged(), int64_t{c.made} * 4 * dmas[0].getClockDivider());
        EXPECT_TRUE(std::equal(std::begin(mem[0].bytes), std::end(mem[0].bytes), std::begin(mem[1].bytes)));
        // The mode survives: a stopped channel stays off in both.
        uint8_t scratch = 0;
        EXPECT_EQ(dmas[0].dmaRequest(c.channel, scratch, 0), dmas[1].dmaRequest(c.channel, scratch, 0));
    }
}

} // namespace
