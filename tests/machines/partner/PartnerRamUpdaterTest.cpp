// The Partner's memory refresh: a cycle of its DMA channel every 18 clocks,
// each costing the processor four DMA clocks, and nothing while the channel
// is off.
#include <gtest/gtest.h>

#include "bus/Ram.h"
#include "cpu/Cpu8080.h"
#include "devices/Dma8257.h"
#include "machines/MiniMachine.h"
#include "machines/partner/PartnerRamUpdater.h"
#include "support/PropertyValues.h"

using namespace machinetest;

namespace {

// A processor stepping NOPs and the refresh on channel 1, all at one clock
// (a divider of 8 at the 16 MHz master clock).
class PartnerRamUpdaterTest : public testing::Test {
protected:
    MiniMachine m{"Ram ram = 0x10000\n"
                  "Cpu8080 cpu\ncpu.frequency = 2000000\ncpu.addrSpace = &ram\n"
                  "Dma8257 dma\ndma.frequency = 2000000\ndma.addrSpace = &ram\ndma.cpu = &cpu\n"
                  "PartnerRamUpdater updater\nupdater.frequency = 2000000\nupdater.dma = &dma, 1\n"};
    Dma8257* dma = m.find<Dma8257>("dma");
    Cpu8080* cpu = m.find<Cpu8080>("cpu");

    void SetUp() override { ASSERT_TRUE(dma && cpu && m.find<PartnerRamUpdater>("updater")); }

    // Channel 1 at 1000, a verify block of 16 K, enabled or not.
    void programChannel(bool enabled)
    {
        dma->writeByte(DMA_MODE_STATUS, 0x00);
        dma->writeByte(DMA_CH1_ADDR, 0x00);
        dma->writeByte(DMA_CH1_ADDR, 0x10);
        dma->writeByte(DMA_CH1_COUNT, 0xFF);
        dma->writeByte(DMA_CH1_COUNT, 0x3F);
        dma->writeByte(DMA_MODE_STATUS, enabled ? 0x02 : 0x00);
    }
    // NOPs run in a stretch of master ticks.
    uint64_t nopsIn(uint64_t ticks)
    {
        uint64_t before = cpu->getInstructionCount();
        m.emulation->runTicks(ticks);
        return cpu->getInstructionCount() - before;
    }
    uint16_t channelAddress()
    {
        uint16_t low = dma->readByte(DMA_CH1_ADDR);
        return static_cast<uint16_t>(low | dma->readByte(DMA_CH1_ADDR) << 8);
    }
};

constexpr uint64_t divider = 8;
constexpr uint64_t stretch = 18 * 8 * divider * 1000; // 8000 refresh cycles

} // namespace

TEST_F(PartnerRamUpdaterTest, EachCycleOfTheEnabledChannelTakesFourDmaClocksFromTheProcessor)
{
    programChannel(false);
    const uint64_t free = nopsIn(stretch);
    EXPECT_NEAR(static_cast<double>(free), stretch / (4.0 * divider), 2);
    EXPECT_EQ(channelAddress(), 0x1000);

    programChannel(true);
    const uint64_t refreshed = nopsIn(stretch);
    // Four clocks of every 18 go to the refresh.
    EXPECT_NEAR(static_cast<double>(refreshed), free * 14.0 / 18.0, free * 0.002);
    // One cycle every 18 clocks moves the channel on.
    EXPECT_NEAR(channelAddress() - 0x1000, stretch / (18.0 * divider), PartnerRamUpdater::cyclesPerStep);
}

TEST_F(PartnerRamUpdaterTest, DmaNeedsAControllerAndAChannelOfIt)
{
    auto* updater = m.find<PartnerRamUpdater>("updater");
    for (const auto& values : {valueList({"m.dma"}), valueList({"m.dma", "4"}), valueList({"m.dma", "-1"}),
                               valueList({"m.ram", "1"}), valueList({"m.nothing", "1"})})
        EXPECT_FALSE(updater->setProperty("dma", values));
}

TEST(PartnerRamUpdaterAloneTest, WithoutADmaControllerItNeverRuns)
{
    MiniMachine bare("PartnerRamUpdater updater\nupdater.frequency = 2000000\n");
    auto* idle = bare.find<PartnerRamUpdater>("updater");
    ASSERT_NE(idle, nullptr);
    bare.emulation->runTicks(10000);
    EXPECT_EQ(idle->clock, IActive::parkedClock);
}
