#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/Psg3910.h"
#include "devices/Psg3910SoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"
#include "support/QueuedSamples.h"
#include "support/TestEmulation.h"

namespace {

constexpr int dataPort = 0, selectPort = 1;

// The channel outputs of the 16 amplitude levels, as the chip's data gives them.
constexpr double volumes[16] = {0.0,    0.0137, 0.0205, 0.0291, 0.0424, 0.0618, 0.0847, 0.1369,
                                0.1691, 0.2647, 0.3527, 0.4499, 0.5704, 0.6837, 0.8482, 1.0};

void write(Psg3910& psg, int reg, uint8_t value)
{
    psg.writeByte(selectPort, static_cast<uint8_t>(reg));
    psg.writeByte(dataPort, value);
}

// The amplitude level nearest to an average of one channel.
int levelOf(int average)
{
    int best = 0;
    for (int level = 1; level < 16; ++level)
        if (std::abs(volumes[level] * 4096 - average) < std::abs(volumes[best] * 4096 - average))
            best = level;
    return best;
}

// A generator at the master clock, stepping every 8 ticks, averaged by hand
// with the sound mixer held.
class Psg3910Fixture : public testing::Test {
protected:
    Psg3910Fixture() { emulation->getSoundMixer()->paused = true; }
    void at(uint64_t time) { emulation->advanceCurClock(time); }
    // The average over the next ticks.
    int averageOver(Psg3910& psg, uint64_t ticks)
    {
        at(emulation->getCurClock() + ticks);
        return psg.takeAverage();
    }

    TestEmulation emulation{40 * 48000};
};

TEST_F(Psg3910Fixture, ReadsTheSelectedRegisterAndItsByte)
{
    Psg3910 psg;
    write(psg, PSG_ENV_SHAPE, 0xFF);
    write(psg, PSG_PORT_A, 0xA5);
    psg.writeByte(selectPort, 0x1D); // the low 4 bits select
    EXPECT_EQ(psg.readByte(selectPort), 13);
    EXPECT_EQ(psg.readByte(dataPort), 0xFF) << "all 8 bits stored";
    psg.writeByte(selectPort, PSG_PORT_A);
    EXPECT_EQ(psg.readByte(dataPort), 0xA5);
    psg.reset();
    EXPECT_EQ(psg.readByte(selectPort), 0);
    psg.writeByte(selectPort, PSG_ENV_SHAPE);
    EXPECT_EQ(psg.readByte(dataPort), 0) << "reset clears the registers";
}

TEST_F(Psg3910Fixture, MixerGatesAndLevels)
{
    struct Case {
        const char* what;
        uint8_t mixer;
        uint8_t amplitudeA, amplitudeB, amplitudeC;
        uint8_t periodA;
        int average; // over 16 steps
    };
    const Case cases[] = {
        {"tone A at period 1 toggles every step", 0x3E, 15, 0, 0, 1, 2048},
        {"everything off: both gates pass", 0x3F, 15, 0, 0, 0, 4096},
        {"a tone period of 0 is silent", 0x3E, 15, 0, 0, 0, 0},
        {"three channels at full volume", 0x3F, 15, 15, 15, 0, 12288},
        {"the volume table", 0x3F, 8, 0, 0, 0, static_cast<int>(volumes[8] * 4096)},
        {"noise and tone both needed: noise never shifted yet is low", 0x36, 15, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Psg3910 psg;
        write(psg, PSG_MIXER, c.mixer);
        write(psg, PSG_AMP_A, c.amplitudeA);
        write(psg, PSG_AMP_B, c.amplitudeB);
        write(psg, PSG_AMP_C, c.amplitudeC);
        write(psg, PSG_TONE_A_FINE, c.periodA);
        write(psg, PSG_NOISE_PERIOD, 31); // no shift within the 16 steps
        psg.takeAverage();
        EXPECT_EQ(averageOver(psg, 16 * 8), c.average) << c.what;
    }
}

TEST_F(Psg3910Fixture, EnvelopeShapes)
{
    // The amplitude of a channel that follows the envelope, one digit per
    // envelope step, for each of the 16 shapes of register 13.
    const char* const fall = "FEDCBA9876543210";
    const char* const rise = "0123456789ABCDEF";
    const std::string zeros(32, '0'), fifteens(32, 'F');
    const std::string shapes[16] = {
        fall + zeros, fall + zeros, fall + zeros, fall + zeros,             // 0-3: fall, stay at 0
        rise + zeros, rise + zeros, rise + zeros, rise + zeros,             // 4-7: rise, drop to 0
        std::string(fall) + fall + fall,                                    // 8: fall again and again
        fall + zeros,                                                       // 9: fall, stay at 0
        std::string(fall) + rise + fall,                                    // 10: fall and rise
        fall + fifteens,                                                    // 11: fall, jump to 15
        std::string(rise) + rise + rise,                                    // 12: rise again and again
        rise + fifteens,                                                    // 13: rise, stay at 15
        std::string(rise) + fall + rise,                                    // 14: rise and fall
        rise + zeros,                                                       // 15: rise, drop to 0
    };
    for (int shape = 0; shape < 16; ++shape) {
        at(static_cast<uint64_t>(shape) * 4096);
        Psg3910 psg;
        write(psg, PSG_MIXER, 0x3F);
        write(psg, PSG_AMP_A, Psg3910::ampUseEnvelope);
        write(psg, PSG_ENV_FINE, 1); // a step every 16 clocks
        write(psg, PSG_ENV_SHAPE, static_cast<uint8_t>(shape));
        // The envelope's first step comes with the generator's second.
        averageOver(psg, 8);
        std::string levels;
        for (size_t i = 0; i < shapes[shape].size(); ++i)
            levels += "0123456789ABCDEF"[levelOf(averageOver(psg, 16))];
        EXPECT_EQ(levels, shapes[shape]) << "shape " << shape;
    }
}

TEST_F(Psg3910Fixture, AShapeWriteKeepsTheLevelUntilTheEnvelopesNextStep)
{
    Psg3910 psg;
    write(psg, PSG_MIXER, 0x3F);
    write(psg, PSG_AMP_A, Psg3910::ampUseEnvelope);
    write(psg, PSG_ENV_FINE, 1);
    write(psg, PSG_ENV_SHAPE, 11); // falls, then holds at 15
    averageOver(psg, 8 + 20 * 16);
    EXPECT_EQ(averageOver(psg, 8), 4096) << "holding at 15";
    write(psg, PSG_ENV_SHAPE, 13); // rises from 0, but only at the next step
    EXPECT_EQ(averageOver(psg, 8), 4096);
    EXPECT_EQ(levelOf(averageOver(psg, 16)), 0);
    EXPECT_EQ(levelOf(averageOver(psg, 16)), 1);
}

TEST_F(Psg3910Fixture, NoiseShiftsEverySixteenTimesItsPeriod)
{
    for (int period : {0, 1, 3}) {
        at(static_cast<uint64_t>(period) * 100000);
        Psg3910 psg;
        write(psg, PSG_MIXER, 0x37); // noise on channel A only
        write(psg, PSG_AMP_A, 15);
        write(psg, PSG_NOISE_PERIOD, static_cast<uint8_t>(period));
        psg.takeAverage();
        // A shift every 2 × period steps of 8 clocks (every step for 0); the
        // channel passes while bit 1 of the 17-bit register, fed back from
        // bits 0 and 2, is set.
        const int stepsPerShift = period == 0 ? 1 : 2 * period;
        int shiftRegister = 1;
        bool noiseHigh = false;
        for (int step = 0; step < 400; ++step) {
            if ((step + 1) % stepsPerShift == 0) {
                shiftRegister = (shiftRegister >> 1) | (((shiftRegister >> 2) ^ shiftRegister) & 1) << 16;
                noiseHigh = (shiftRegister >> 1) & 1;
            }
            ASSERT_EQ(averageOver(psg, 8), noiseHigh ? 4096 : 0) << "period " << period << " step " << step;
        }
    }
}

TEST_F(Psg3910Fixture, HoursWithoutASampleAreSkippedToTheSameState)
{
    // Two generators playing tones, noise and envelope: one is touched every
    // thousand steps, the other not at all for three million. From the first
    // sample after, they sound the same.
    Psg3910 watched, forgotten;
    for (Psg3910* psg : {&watched, &forgotten}) {
        write(*psg, PSG_TONE_A_FINE, 5);
        write(*psg, PSG_TONE_B_FINE, 77);
        write(*psg, PSG_TONE_B_COARSE, 1);
        write(*psg, PSG_NOISE_PERIOD, 1);
        write(*psg, PSG_MIXER, 0x1C); // tones A and B, noise on C
        write(*psg, PSG_AMP_A, 12);
        write(*psg, PSG_AMP_B, Psg3910::ampUseEnvelope);
        write(*psg, PSG_AMP_C, 15);
        write(*psg, PSG_ENV_FINE, 3);
        write(*psg, PSG_ENV_SHAPE, 14);
        psg->takeAverage();
    }
    const uint64_t start = emulation->getCurClock();
    for (uint64_t t = start; t < start + 3000000 * 8; t += 8000) {
        at(t + 5);
        write(watched, PSG_PORT_A, 0);
    }
    at(start + 3000000 * 8 + 3);
    watched.takeAverage();
    forgotten.takeAverage();
    for (int sample = 0; sample < 200; ++sample) {
        at(emulation->getCurClock() + 40);
        ASSERT_EQ(forgotten.takeAverage(), watched.takeAverage()) << "sample " << sample;
    }
}

TEST_F(Psg3910Fixture, AResetMidStepLeavesNoClick)
{
    Psg3910 psg;
    psg.setName("psg");
    Psg3910SoundSource source;
    ASSERT_TRUE(source.setProperty("psg", PropertyValueList("psg")));
    write(psg, PSG_MIXER, 0x3F);
    write(psg, PSG_AMP_A, 15);
    at(96);
    source.sampleValue();
    at(100); // half way through a step
    psg.reset();
    at(102);
    const int level = source.sampleValue();
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 4096) << "the average is never negative";
}

TEST_F(Psg3910Fixture, SourceTakesAGeneratorAndEmptyIntervalsAreSilent)
{
    Psg3910 psg;
    psg.setName("psg");
    Psg3910SoundSource source;
    source.setName("source");
    EXPECT_EQ(source.sampleValue(), 0) << "no generator";
    EXPECT_FALSE(source.setProperty("psg", PropertyValueList("none")));
    EXPECT_FALSE(source.setProperty("psg", PropertyValueList("source")));
    EXPECT_FALSE(source.setProperty("muted", PropertyValueList("yes")));
    ASSERT_TRUE(source.setProperty("psg", PropertyValueList("psg")));
    write(psg, PSG_MIXER, 0x3F);
    write(psg, PSG_AMP_A, 15);
    at(800);
    EXPECT_EQ(source.sampleValue(), 4096);
    EXPECT_EQ(source.sampleValue(), 0) << "a second sample at the same time";
    EXPECT_EQ(psg.takeAverage(), Psg3910::noAverage);
}

TEST(Psg3910InTheMixer, AToneIsASquareWave)
{
    // 8 ticks a sample, one generator step each: a tone period of 5 toggles
    // every 5 samples.
    TestEmulation emulation(8 * 48000);
    palSoundRing().start();
    Psg3910 psg;
    psg.setName("psg");
    Psg3910SoundSource source;
    ASSERT_TRUE(source.setProperty("psg", PropertyValueList("psg")));
    write(psg, PSG_MIXER, 0x3E);
    write(psg, PSG_AMP_A, 15);
    write(psg, PSG_TONE_A_FINE, 5);
    emulation->runTicks(8 * 60);
    const std::vector<int16_t> samples = queuedSamples();
    ASSERT_GE(samples.size(), 60u);
    EXPECT_EQ(samples[0], 0) << "an empty interval";
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_EQ(samples[i], i / 5 % 2 ? 4096 : 0) << "sample " << i;
}

} // namespace
