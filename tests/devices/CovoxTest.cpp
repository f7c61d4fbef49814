/*
 * Checks that a Covox yields the time-weighted average of the values written since its last
 * sample, scaled to its bit count, and that the factory rejects other bit counts. The fixture
 * tests move the emulated clock by hand between setValue and sampleValue, so the interval lengths
 * are exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ObjectFactory.h"
#include "devices/Covox.h"
#include "host/SoundMixer.h"
#include "support/RecordingHost.h"
#include "support/TestEmulation.h"

namespace {

class CovoxFixture : public testing::Test {
protected:
    // Each sample starts a new interval, so the mixer is paused and the tests do the sampling.
    CovoxFixture() { emulation->getSoundMixer()->paused = true; }
    void at(uint64_t time) { emulation->advanceCurClock(time); }

    TestEmulation emulation;
};

TEST_F(CovoxFixture, AveragesTheWrittenValuesOverEachSample)
{
    struct Case {
        int bits;
        int first, second; // each held for half the interval
        int level;
    };
    // Each level is average / 2^bits * 8190, rounded down: 128 then 0 averages 64, and 64 / 256 *
    // 8190 = 2047.5 gives 2047.
    const Case cases[] = {
        {8, 255, 255, 8158},    // full scale
        {8, 128, 0, 2047},      // half the interval at the middle
        {8, 0, 0, 0},
        {16, 65535, 65535, 8189},
        {1, 1, 1, 4095},
        {1, 1, 0, 2047},
    };
    uint64_t time = 0;
    for (const Case& c : cases) {
        at(time);
        // Made after the clock moves, so its first interval starts at this case's time.
        Covox covox(c.bits);
        covox.setValue(c.first);
        at(time + 500);
        covox.setValue(c.second);
        at(time + 1000);
        EXPECT_EQ(covox.sampleValue(), c.level) << c.bits << " bits, " << c.first << " then " << c.second;
        time += 1000;
    }
}

TEST_F(CovoxFixture, AnEmptyIntervalAndMutingAreSilent)
{
    Covox covox(8);
    covox.setValue(255);
    at(100);
    EXPECT_EQ(covox.sampleValue(), 8158);
    EXPECT_EQ(covox.sampleValue(), 0) << "a second sample at the same time";
    ASSERT_TRUE(covox.setProperty("muted", PropertyValueList("yes")));
    at(200);
    EXPECT_EQ(covox.sampleValue(), 0);
    ASSERT_TRUE(covox.setProperty("muted", PropertyValueList("no")));
    at(300);
    EXPECT_EQ(covox.sampleValue(), 8158) << "only its own interval after the muted sample";
}

TEST_F(CovoxFixture, AnHourBetweenSamplesDoesNotOverflow)
{
    Covox covox(16);
    covox.setValue(65535);
    // 57.6 billion ticks, more than 32 bits hold.
    at(16000000ull * 3600);
    EXPECT_EQ(covox.sampleValue(), 8189);
}

TEST(CovoxFactory, TakesOneToSixteenBits)
{
    TestEmulation emulation;
    for (const char* bits : {"1", "16"}) {
        std::unique_ptr<EmuObject> covox(ObjectFactory::instance().create("Covox", PropertyValueList(bits)));
        EXPECT_NE(dynamic_cast<Covox*>(covox.get()), nullptr) << bits;
    }
    for (const char* bits : {"0", "17", "-1", "eight", ""}) {
        recordingHost().clear();
        PropertyValueList params;
        // The empty string stands for no parameter at all, which the message reports as empty
        // quotes.
        if (*bits)
            params.addValue(bits);
        EXPECT_EQ(ObjectFactory::instance().create("Covox", params), nullptr) << bits;
        EXPECT_EQ(recordingHost().log(), std::string("Covox: the bit count must be 1 to 16, not \"") + bits + "\"\n");
    }
}

} // namespace
