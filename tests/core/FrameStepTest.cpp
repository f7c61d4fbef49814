#include <gtest/gtest.h>

#include <memory>

#include "support/ScriptedClock.h"
#include "support/TestEmulation.h"
#include "core/ActiveDevice.h"

namespace {

// One master tick per step, so the master time after a run is exactly the
// ticks the frames asked for.
class TickCounter : public ActiveDevice {
public:
    void runStep() override { clock += 1; }
};

// A master clock of 60 kHz against a host counter of 600 kHz: a tick is ten
// counts, a sixtieth of a second 10000 counts, a tenth 60000.
constexpr uint64_t hostFrequency = 600000;
constexpr int64_t masterFrequency = 60000;
constexpr uint64_t start = 7000000;

class FrameStep : public testing::Test {
protected:
    FrameStep() : clock(hostFrequency, start), emulation(masterFrequency)
    {
        for (IActive* device : emulation->getActiveDevices())
            device->paused = true;
        counter = std::make_unique<TickCounter>();
    }
    uint64_t ticksOfFrame()
    {
        uint64_t before = emulation->getCurClock();
        emulation->runFrame();
        return emulation->getCurClock() - before;
    }

    ScriptedClock clock;
    TestEmulation emulation;
    std::unique_ptr<TickCounter> counter;
};

TEST_F(FrameStep, FirstFrameCountsASixtiethPlusItsOwnDrawing)
{
    // Drawing took 1200 counts: the pacing read and the time read come after it.
    clock.script({start, start + 1200, start + 1200});
    EXPECT_EQ(ticksOfFrame(), 1120u);
    EXPECT_TRUE(clock.sleeps.empty()) << "already later than the next frame was due";
}

TEST_F(FrameStep, FramesArePacedToMaxFps)
{
    emulation->runFrame();
    // At the default 100 frames a second the next frame waits for 6000 counts.
    EXPECT_EQ(ticksOfFrame(), 600u);
    EXPECT_EQ(clock.sleeps, (std::vector<uint64_t>{6000}));
    // A frame that came late does not wait.
    clock.advance(7000);
    EXPECT_EQ(ticksOfFrame(), 700u);
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST_F(FrameStep, MaxFpsZeroNeverWaits)
{
    ASSERT_TRUE(emulation->setProperty("maxFps", PropertyValueList("0")));
    emulation->runFrame();
    EXPECT_EQ(ticksOfFrame(), 0u) << "no time passed, none waited";
    clock.advance(50);
    EXPECT_EQ(ticksOfFrame(), 5u);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FrameStep, AStallRunsAtMostATenthOfASecond)
{
    emulation->runFrame();
    clock.advance(2 * hostFrequency);
    EXPECT_EQ(ticksOfFrame(), 6000u);
}

TEST_F(FrameStep, PauseTakesTheTimeButRunsNothing)
{
    emulation->runFrame();
    emulation->setPaused(true);
    clock.advance(30000);
    EXPECT_EQ(ticksOfFrame(), 0u);
    emulation->setPaused(false);
    clock.advance(9000);
    EXPECT_EQ(ticksOfFrame(), 900u) << "no burst of the paused time follows";
}

TEST(FrameStepCounter, ElapsedTimeIsNotCutTo32Bits)
{
    // SDL's counter here runs at 1 GHz: a stall of 2^32 + 1000 counts is 4.3 s,
    // which must be cut to a tenth of a second, not wrap to 1000 counts.
    ScriptedClock clock(1000000000, 0xFFFFF000u);
    TestEmulation emulation(1000000);
    for (IActive* device : emulation->getActiveDevices())
        device->paused = true;
    TickCounter counter;
    emulation->runFrame();
    uint64_t before = emulation->getCurClock();
    clock.advance((uint64_t{1} << 32) + 1000);
    emulation->runFrame();
    EXPECT_EQ(emulation->getCurClock() - before, 100000u);
}

} // namespace
