#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestEmulation.h"
#include "core/ActiveDevice.h"
#include "core/ObjectFactory.h"
#include "host/GeneralSoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"

namespace {

// A source with a fixed level that counts how often it is asked.
class FixedSource : public SoundSource {
public:
    explicit FixedSource(int level) : level(level) {}
    int sampleValue() override
    {
        ++asked;
        return level;
    }
    int level;
    int asked = 0;
};

// Flips a source between high and low every period ticks.
class Toggler : public ActiveDevice {
public:
    Toggler(GeneralSoundSource& source, uint64_t period) : source(source), period(period) {}
    void runStep() override
    {
        high = !high;
        source.setValue(high ? 1 : 0);
        clock += period;
    }
    GeneralSoundSource& source;
    uint64_t period;
    bool high = false;
};

// The mixer of a fresh emulation, writing into a freshly started ring whose
// samples the test reads back in order.
class Mixer : public testing::Test {
protected:
    explicit Mixer(int64_t frequency = 2000000) : emulation(frequency), mixer(*emulation->getSoundMixer())
    {
        palSoundRing().start();
    }
    // The next count samples, one at a time.
    std::vector<int> samples(int count)
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            mixer.takeSample();
            const SoundRing& ring = palSoundRing();
            out.push_back(ring.lastSample());
        }
        return out;
    }

    TestEmulation emulation;
    SoundMixer& mixer;
};

TEST_F(Mixer, StepLengthCarriesTheRemainder)
{
    // 2 MHz over 48000: 41 ticks and 32000/48000 left, so two in three steps take 42.
    EXPECT_EQ(mixer.getTicksPerSample(), 41);
    std::vector<uint64_t> lengths;
    for (int i = 0; i < 6; ++i) {
        uint64_t before = mixer.getNextSampleTime();
        mixer.takeSample();
        lengths.push_back(mixer.getNextSampleTime() - before);
    }
    EXPECT_EQ(lengths, (std::vector<uint64_t>{41, 42, 42, 41, 42, 42}));

    // A second of samples is exactly a second of master ticks.
    uint64_t start = mixer.getNextSampleTime();
    for (int i = 0; i < 48000; ++i)
        mixer.takeSample();
    EXPECT_EQ(mixer.getNextSampleTime() - start, 2000000u);
}

TEST_F(Mixer, SpeedAndSampleRateReachTheStepLength)
{
    emulation->setSpeedFactor(4);
    EXPECT_EQ(mixer.getTicksPerSample(), 166) << "8 MHz of master time per second of sound";
    emulation->setSpeedFactor(1);
    EXPECT_EQ(mixer.getTicksPerSample(), 41);
    emulation->setSampleRate(25000); // the device is not open in this program
    EXPECT_EQ(emulation->getSampleRate(), 25000);
    EXPECT_EQ(mixer.getTicksPerSample(), 80);
    emulation->setSampleRate(-1);
    EXPECT_EQ(emulation->getSampleRate(), 25000);
    emulation->setSampleRate(48000);
}

TEST_F(Mixer, SumsWrapsAndScales)
{
    EXPECT_EQ(samples(2), (std::vector<int>{0, 0})) << "no sources: zeros";

    FixedSource a(40000);
    EXPECT_EQ(samples(1), (std::vector<int>{-25536})) << "wrapped to 16 bits at full scale";

    a.level = 1000;
    FixedSource b(-200);
    EXPECT_EQ(mixer.getVolume(), 4);
    EXPECT_EQ(samples(1), (std::vector<int>{800})) << "volume 4 starts at full scale";
    struct Case {
        int volume;
        int reported;
        int sample;
    };
    const Case cases[] = {{3, 3, 200}, {0, 3, 200}, {6, 3, 200}, {5, 5, 800}, {1, 1, 50}, {4, 4, 400}};
    for (const Case& c : cases) {
        mixer.setVolume(c.volume);
        EXPECT_EQ(mixer.getVolume(), c.reported) << c.volume;
        EXPECT_EQ(samples(1), (std::vector<int>{c.sample})) << c.volume;
    }
    b.level = -1000;
    mixer.setVolume(5);
    EXPECT_EQ(samples(1), (std::vector<int>{0}));
    b.level = -1001;
    mixer.setVolume(4);
    EXPECT_EQ(samples(1), (std::vector<int>{-1})) << "the shift is arithmetic";
}

TEST_F(Mixer, MutedMixerStillAsksEverySource)
{
    FixedSource a(1000);
    {
        FixedSource gone(5);
        EXPECT_EQ(samples(1), (std::vector<int>{1005}));
    } // a destroyed source is no longer asked
    mixer.toggleMute();
    EXPECT_EQ(samples(3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(a.asked, 4);
    mixer.toggleMute();
    EXPECT_EQ(samples(1), (std::vector<int>{1000}));
}

TEST_F(Mixer, TwoGeneralSourcesHeldHigh)
{
    GeneralSoundSource one;
    GeneralSoundSource two;
    one.setValue(1);
    two.setValue(1);
    // The mixer's first step is at time 0, an empty interval.
    emulation->runTicks(41 + 42 + 42);
    const SoundRing& ring = palSoundRing();
    const int first = SoundRing::bufferSamples / 2;
    EXPECT_EQ(ring.sampleAt(1, first), 0);
    EXPECT_EQ(ring.sampleAt(1, first + 1), 8190);
    EXPECT_EQ(ring.sampleAt(1, first + 2), 8190);
    mixer.setVolume(3);
    emulation->runTicks(41);
    EXPECT_EQ(ring.sampleAt(1, first + 4), 2047);
}

class MixerAt40Ticks : public Mixer {
protected:
    MixerAt40Ticks() : Mixer(40 * 48000) {}
};

TEST_F(MixerAt40Ticks, GeneralSourceAveragesItsDutyCycle)
{
    GeneralSoundSource beeper;
    Toggler toggler(beeper, 10); // high 0-10, 20-30, ...: half of every 40-tick sample
    emulation->runTicks(40 * 4);
    const SoundRing& ring = palSoundRing();
    const int first = SoundRing::bufferSamples / 2;
    EXPECT_EQ(ring.sampleAt(1, first + 1), 2047);
    EXPECT_EQ(ring.sampleAt(1, first + 4), 2047);

    // Muted it answers 0, but its interval still restarts at every sample:
    // unmuted, the next sample shows only its own interval.
    ASSERT_TRUE(beeper.setProperty("muted", PropertyValueList("yes")));
    EXPECT_EQ(beeper.getPropertyValue("muted"), "yes");
    EXPECT_FALSE(beeper.setProperty("muted", PropertyValueList("on")));
    EXPECT_TRUE(beeper.isMuted());
    toggler.paused = true;
    beeper.setValue(1);
    emulation->runTicks(40);
    EXPECT_EQ(ring.sampleAt(1, first + 5), 0);
    ASSERT_TRUE(beeper.setProperty("muted", PropertyValueList("no")));
    beeper.setValue(0);
    emulation->runTicks(40);
    EXPECT_EQ(ring.sampleAt(1, first + 6), 0) << "low for the whole interval since the muted sample";

    // A second sample at the same master time has an empty interval.
    beeper.setValue(1);
    EXPECT_EQ(beeper.sampleValue(), 0);
    EXPECT_EQ(beeper.sampleValue(), 0);
}

TEST(SoundSourceLifetime, MainFileSourcesOutliveTheMixerAtShutDown)
{
    // The emulation deletes the mixer before the main file's own objects; a
    // source among them must then leave no mixer behind (the sanitizer build
    // catches a use after free here).
    auto emulation = std::make_unique<TestEmulation>();
    GeneralSoundSource* mainFileSource = new GeneralSoundSource;
    mainFileSource->setName("beeper");
    ASSERT_EQ(findEmuObject("beeper"), mainFileSource);
    emulation.reset();
    EXPECT_EQ(theEmulation, nullptr);
}

TEST(GeneralSoundSourceFactory, IsCreatedByName)
{
    TestEmulation emulation;
    std::unique_ptr<EmuObject> object(ObjectFactory::instance().create("GeneralSoundSource", PropertyValueList()));
    EXPECT_NE(dynamic_cast<GeneralSoundSource*>(object.get()), nullptr);
    EXPECT_TRUE(object->setProperty("muted", PropertyValueList("yes")));
    EXPECT_EQ(object->getPropertyValue("muted"), "yes");
    EXPECT_EQ(object->getPropertyValue("name"), "");
}

} // namespace
