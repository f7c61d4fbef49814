#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/QueuedSamples.h"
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

// A one-bit source that may be kept from telling the mixer it is steady, so
// that it is asked at every sample as the plain algorithm asks it.
class OneBitSource : public GeneralSoundSource {
public:
    explicit OneBitSource(bool claimsSteady = true) : claimsSteady(claimsSteady) {}
    bool isSteady(int& level) const override { return claimsSteady && GeneralSoundSource::isSteady(level); }
    int sampleValue() override
    {
        ++asked;
        return GeneralSoundSource::sampleValue();
    }
    bool claimsSteady;
    int asked = 0;
};

// Steps every period ticks and does nothing else.
class Ticker : public ActiveDevice {
public:
    explicit Ticker(uint64_t period) : period(period) {}
    void runStep() override { clock += period; }
    uint64_t period;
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

// What a change does, inside a run (from a device's step) or between runs. A
// nested run is what a loader does from inside a step.
enum class Change { None, Level, ToggleMute, Volume, Speed, SampleRate, SourceMuted, DropSource, NestedRun };

struct TimedChange {
    uint64_t at;
    Change change;
    int arg;
};

// At 2 MHz the samples fall at 0, 41, 83, 125, 166, 208, 250, ... 1000, ...
// 20000 until the speed first changes.
const TimedChange changesInRuns[] = {
    {0, Change::Level, 1},         {41, Change::Level, 0},         {60, Change::Level, 1},
    {125, Change::Level, 0},       {126, Change::Level, 1},        {300, Change::ToggleMute, 0},
    {301, Change::Level, 0},       {410, Change::ToggleMute, 0},   {500, Change::Volume, 2},
    {707, Change::Level, 1},       {1000, Change::SourceMuted, 1}, {1100, Change::SourceMuted, 0},
    {1250, Change::Level, 0},      {12345, Change::Level, 1},      {20000, Change::Level, 0},
    {20001, Change::Volume, 3},    {25000, Change::Speed, 4},      {25003, Change::Level, 1},
    {31111, Change::Level, 0},     {40000, Change::Speed, 1},      {44000, Change::SampleRate, 25000},
    {44444, Change::Level, 1},     {50000, Change::DropSource, 0}, {50500, Change::Level, 0},
    {60000, Change::SampleRate, 48000}, {60013, Change::Level, 1}, {61000, Change::NestedRun, 777},
    {61900, Change::Level, 0},
};

struct RunThenChange {
    uint64_t ticks;
    Change change;
    int arg;
};

// Runs ending on samples, between them and less than one sample long.
const RunThenChange runs[] = {
    {1, Change::None, 0},     {40, Change::None, 0},       {1, Change::None, 0},
    {42, Change::Level, 0},   {41, Change::None, 0},       {500, Change::Volume, 5},
    {999, Change::Level, 1},  {1, Change::ToggleMute, 0},  {2000, Change::ToggleMute, 0},
    {3, Change::None, 0},     {1234, Change::Speed, 2},    {10, Change::None, 0},
    {20, Change::None, 0},    {30, Change::None, 0},       {40, Change::None, 0},
    {50, Change::None, 0},    {15000, Change::Speed, 1},   {17, Change::None, 0},
    {33, Change::None, 0},    {57, Change::None, 0},       {71, Change::None, 0},
    {7000, Change::None, 0},  {30000, Change::Level, 0},   {41, Change::None, 0},
    {10000, Change::Level, 1}, {10, Change::None, 0},      {20000, Change::None, 0},
};

// A machine of three one-bit sources: one switched by a script, one by a
// device every 1009 ticks, one held high until the script drops it; and a
// device every 29 ticks that makes no sound, so that runs end on it too. With a
// source present that does not bring the mixer up to date, it takes one
// sample per step, as it always did.
class SoundRig {
public:
    SoundRig(bool oneSampleSteps, bool steadySources) : beeper(steadySources), buzzer(steadySources)
    {
        held = std::make_unique<OneBitSource>(steadySources);
        palSoundRing().start();
        if (oneSampleSteps)
            slow = std::make_unique<FixedSource>(0);
        held->setValue(1);
    }
    ~SoundRig() { emulation->setSampleRate(48000); }

    void apply(Change change, int arg)
    {
        switch (change) {
        case Change::None: break;
        case Change::Level: beeper.setValue(arg); break;
        case Change::ToggleMute: mixer.toggleMute(); break;
        case Change::Volume: mixer.setVolume(arg); break;
        case Change::Speed: emulation->setSpeedFactor(arg); break;
        case Change::SampleRate: emulation->setSampleRate(arg); break;
        case Change::SourceMuted: beeper.setProperty("muted", PropertyValueList(arg ? "yes" : "no")); break;
        case Change::DropSource: held.reset(); break;
        case Change::NestedRun: emulation->runTicks(static_cast<uint64_t>(arg)); break;
        }
    }
    // The samples pending while the devices step, at most.
    uint64_t mostPendingTicks() const { return std::max(script.mostPendingTicks, toggler.mostPendingTicks); }

    // What a later run or the host can tell apart.
    struct State {
        std::vector<int16_t> samples;
        uint64_t nextSampleTime;
        uint64_t curClock;
        bool operator==(const State&) const = default;
    };
    State state() const { return {queuedSamples(), mixer.getNextSampleTime(), emulation->getCurClock()}; }

    TestEmulation emulation{2000000};
    SoundMixer& mixer = *emulation->getSoundMixer();

private:
    // How far behind the mixer's batch end its next sample is, seen from a step.
    struct PendingProbe {
        void look(const SoundMixer& m) { mostPendingTicks = std::max(mostPendingTicks, m.clock - m.getNextSampleTime()); }
        uint64_t mostPendingTicks = 0;
    };
    class Script : public ActiveDevice, public PendingProbe {
    public:
        explicit Script(SoundRig& rig) : rig(rig) {}
        void runStep() override
        {
            look(rig.mixer);
            // On first: a nested run steps this device again.
            const TimedChange& now = changesInRuns[next++];
            clock = next < std::size(changesInRuns) ? changesInRuns[next].at : parkedClock;
            rig.apply(now.change, now.arg);
        }
        SoundRig& rig;
        size_t next = 0;
    };
    class ProbedToggler : public Toggler, public PendingProbe {
    public:
        ProbedToggler(GeneralSoundSource& source, SoundMixer& mixer) : Toggler(source, 1009), mixer(mixer) {}
        void runStep() override
        {
            look(mixer);
            Toggler::runStep();
        }
        SoundMixer& mixer;
    };

    OneBitSource beeper;
    OneBitSource buzzer;
    std::unique_ptr<OneBitSource> held;
    std::unique_ptr<FixedSource> slow;
    ProbedToggler toggler{buzzer, mixer};
    Script script{*this};
    Ticker ticker{29};
};

std::vector<SoundRig::State> runAll(SoundRig& rig)
{
    std::vector<SoundRig::State> states;
    for (const RunThenChange& run : runs) {
        rig.emulation->runTicks(run.ticks);
        states.push_back(rig.state());
        rig.apply(run.change, run.arg);
        states.push_back(rig.state());
    }
    return states;
}

TEST(SoundMixerBatches, QueueTheSameSamplesAsOneSampleSteps)
{
    // The reference asks every source at every sample, one sample a step.
    std::vector<SoundRig::State> expected;
    {
        SoundRig reference(true, false);
        expected = runAll(reference);
        EXPECT_EQ(reference.mostPendingTicks(), 0u) << "one sample per step: none pending";
    }
    // Batched, and with sources that stand still passed by (as steady ones
    // are), in one-sample steps too.
    const struct {
        bool oneSampleSteps;
        bool steadySources;
    } variants[] = {{false, false}, {false, true}, {true, true}};
    for (const auto& v : variants) {
        SCOPED_TRACE(std::string(v.oneSampleSteps ? "one sample a step" : "in batches") +
                     (v.steadySources ? ", steady sources passed by" : ""));
        SoundRig rig(v.oneSampleSteps, v.steadySources);
        std::vector<SoundRig::State> got = runAll(rig);
        if (!v.oneSampleSteps) {
            EXPECT_GT(rig.mostPendingTicks(), 100u * 41) << "the batches are long";
        }
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_GT(expected.back().samples.size(), 1000u);
        ASSERT_LT(expected.back().samples.size(), 5000u) << "within the ring";
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].samples.size(), expected[i].samples.size()) << "after step " << i << " of the runs";
            EXPECT_EQ(got[i], expected[i]) << "after step " << i << " of the runs";
        }
    }
}

TEST(SoundMixerBatches, SteadySourcesAreNotAskedAndStillSoundTheirLevels)
{
    TestEmulation emulation(2000000);
    palSoundRing().start();
    OneBitSource beeper;
    OneBitSource tape;
    emulation->runTicks(100000); // both low
    EXPECT_LE(beeper.asked + tape.asked, 0);
    beeper.setValue(1);
    emulation->runTicks(100000); // the beeper high all along after its first sample
    EXPECT_EQ(beeper.asked, 0) << "risen at a sample's time, it is high for all the next ones";
    EXPECT_EQ(tape.asked, 0);
    const std::vector<int16_t> samples = queuedSamples();
    ASSERT_GT(samples.size(), 4000u);
    // Sample 2400 falls at 100000, just before the rise; the next is high
    // for the whole of its interval, and so is every one after it.
    EXPECT_EQ(samples.size(), 4801u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 2401, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::all_of(samples.begin() + 2401, samples.end(),
                            [](int16_t s) { return s == GeneralSoundSource::fullLevel; }));
    // Falling in the middle of an interval: that sample is partly high.
    emulation->advanceCurClock(emulation->getCurClock() + 20);
    beeper.setValue(0);
    emulation->runTicks(100);
    const std::vector<int16_t> after = queuedSamples();
    ASSERT_GT(after.size(), samples.size());
    EXPECT_GT(after[samples.size()], 0);
    EXPECT_LT(after[samples.size()], GeneralSoundSource::fullLevel);
    EXPECT_EQ(after.back(), 0);
}

TEST(SoundMixerBatches, EveryRunLeavesTheSamplesOfOneSampleSteps)
{
    // Run lengths 1 to 130 ticks from each start: a run ends on a sample or
    // on a silent device's step just past its target, as it did.
    for (bool oneSampleSteps : {true, false}) {
        TestEmulation emulation(2000000);
        palSoundRing().start();
        GeneralSoundSource beeper;
        Ticker ticker(29);
        std::unique_ptr<FixedSource> slow;
        if (oneSampleSteps)
            slow = std::make_unique<FixedSource>(0);
        for (uint64_t ticks = 1; ticks <= 130; ++ticks) {
            emulation->runTicks(ticks);
            // Sample k falls at floor(k * 125 / 3), at or before the run's end
            // when 125 k < 3 (end + 1); each of those is queued.
            uint64_t end = emulation->getCurClock();
            size_t due = static_cast<size_t>((3 * (end + 1) + 124) / 125);
            ASSERT_EQ(queuedSamples().size(), due) << ticks << (oneSampleSteps ? " one sample a step" : " in batches");
            ASSERT_GT(emulation->getSoundMixer()->getNextSampleTime(), end);
        }
    }
}

// Joins a source that tells the mixer nothing at its first step, then raises
// its level by one every 100 ticks and drops it at the given time; it counts
// the steps at which the mixer holds samples pending, with the source and without.
class SilentLevelChanger : public ActiveDevice {
public:
    SilentLevelChanger(SoundMixer& mixer, uint64_t start, uint64_t drop) : mixer(mixer), drop(drop) { clock = start; }
    void runStep() override
    {
        if (mixer.clock != mixer.getNextSampleTime())
            ++(source ? pendingWithSource : pendingWithout);
        if (clock >= drop)
            source.reset();
        else if (!source)
            source = std::make_unique<FixedSource>(100);
        else
            ++source->level;
        clock += 100;
    }
    SoundMixer& mixer;
    uint64_t drop;
    std::unique_ptr<FixedSource> source;
    int pendingWithSource = 0;
    int pendingWithout = 0;
};

TEST(SoundMixerBatches, ASourceThatDoesNotKeepTheMixerUpToDateGetsOneSampleSteps)
{
    TestEmulation emulation(2000000);
    palSoundRing().start();
    SoundMixer& mixer = *emulation->getSoundMixer();
    GeneralSoundSource beeper; // low all along
    SilentLevelChanger changer(mixer, 1000, 4000);
    emulation->runTicks(5000);
    EXPECT_EQ(changer.pendingWithSource, 0);

    // Sample k at t = floor(k * 125 / 3) shows the level set by the steps
    // before t (at a tie the mixer goes first): 100 + floor((t - 1001) / 100),
    // or nothing outside the source's life from 1000 to 4000.
    std::vector<int16_t> expected;
    for (int k = 0; k * 125 / 3 <= 5000; ++k) {
        int t = k * 125 / 3;
        expected.push_back(static_cast<int16_t>(t > 1000 && t <= 4000 ? 100 + (t - 1001) / 100 : 0));
    }
    EXPECT_EQ(queuedSamples(), expected);

    // Without it the batches start again.
    emulation->runTicks(20000);
    EXPECT_GT(changer.pendingWithout, 100);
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
