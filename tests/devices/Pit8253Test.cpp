#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "devices/Pit8253.h"
#include "devices/Pit8253SoundSource.h"
#include "devices/RkPit8253SoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"
#include "support/QueuedSamples.h"
#include "support/TestEmulation.h"

namespace {

constexpr int counter0 = 0, counter1 = 1, counter2 = 2, control = 3;

// Control words: counter in bits 7-6, access in bits 5-4, mode in bits 3-1.
constexpr uint8_t controlWord(int counter, int access, int mode)
{
    return static_cast<uint8_t>(counter << 6 | access << 4 | mode << 1);
}

// A timer at a third of the master clock, so that master times fall between
// its clock edges. The sound mixer is held: these tests sample by hand.
class Pit8253Fixture : public testing::Test {
protected:
    static constexpr uint64_t divider = 3;

    Pit8253Fixture()
    {
        emulation->getSoundMixer()->paused = true;
        pit.setFrequency(3000000 / divider);
    }
    void at(uint64_t time) { emulation->advanceCurClock(time); }
    void load(int counter, int mode, int count)
    {
        pit.writeByte(control, controlWord(counter, PIT_LOW_HIGH, mode));
        pit.writeByte(counter, static_cast<uint8_t>(count & 0xFF));
        pit.writeByte(counter, static_cast<uint8_t>(count >> 8));
    }
    int readTwoBytes(int counter)
    {
        int low = pit.readByte(counter);
        return low | pit.readByte(counter) << 8;
    }

    TestEmulation emulation{3000000};
    Pit8253 pit;
};

// A counter as the data sheet tells it, one master tick at a time: in mode 3
// the output is high for (N + 1) / 2 clocks and low for N / 2; in mode 0 it
// rises when the count reaches 0. The statistics count a counter that is not
// counting as high while its gate is open.
class ModelCounter {
public:
    explicit ModelCounter(uint64_t divider) : divider(divider) {}

    void runTo(uint64_t time)
    {
        while (now < time) {
            ++now;
            if (gate ? !counting || out : out)
                ++highTicks;
            if (now % divider == 0)
                clock();
        }
    }
    void setMode(int m)
    {
        mode = m;
        out = m != 0;
        counting = false;
    }
    void load(int count)
    {
        reload = count == 0 ? 65536 : count;
        if (mode == 0) {
            left = reload;
            out = false;
        } else if (!counting) {
            left = (reload + 1) / 2;
        }
        counting = true;
    }
    void setGate(bool g)
    {
        if (g == gate)
            return;
        gate = g;
        counting = g;
        if (mode == 3) {
            out = !g;
            if (g) {
                left = reload / 2;
                settle();
            }
        }
    }
    bool getOut() const { return mode == 0 ? out : (counting && out) || !gate; }
    // The count as read: in mode 3, the clocks left in the half twice, less 1
    // above the reload.
    int count() const
    {
        if (mode == 0)
            return static_cast<int>(left & 0xFFFF);
        int64_t twice = 2 * left;
        return static_cast<int>((twice > reload ? twice - 1 : twice) & 0xFFFF);
    }
    int average() const
    {
        return now == avgStart ? 0 : static_cast<int>(highTicks * 4096 / static_cast<int64_t>(now - avgStart));
    }
    void resetAverage()
    {
        highTicks = pulses = 0;
        avgStart = now;
    }

    int64_t pulses = 0;

private:
    void clock()
    {
        if (!gate)
            return;
        if (mode == 0) {
            if (counting && !out && left == 1) {
                out = true;
                counting = false;
                ++pulses;
            }
            left = (left + 65535) % 65536;
        } else if (counting) {
            --left;
            settle();
        }
    }
    void settle()
    {
        while (left == 0) {
            out = !out;
            if (out)
                ++pulses;
            left = out ? (reload + 1) / 2 : reload / 2;
        }
    }

    uint64_t divider;
    uint64_t now = 0;
    uint64_t avgStart = 0;
    int64_t highTicks = 0;
    int mode = 0;
    bool gate = true;
    bool out = false;
    bool counting = false;
    int64_t left = 65535;
    int64_t reload = 65535;
};

enum class Op { Check, Latch, Sample, Gate, Reload, Idle };

struct Scenario {
    int mode;
    int count;
};

void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << "mode " << s.mode << " count " << s.count;
}

class Pit8253AgainstModel : public Pit8253Fixture, public testing::WithParamInterface<Scenario> {};

TEST_P(Pit8253AgainstModel, CountsOutputsLatchesAndAverages)
{
    const Scenario s = GetParam();
    const int64_t period = s.count == 0 ? 65536 : s.count;
    ModelCounter model(divider);
    Pit8253Counter& counter = pit.counter(counter0);

    uint64_t time = 7;
    model.runTo(time);
    at(time);
    load(counter0, s.mode, s.count);
    model.setMode(s.mode);
    model.load(s.count);
    counter.resetAvg();
    model.resetAverage();

    // Events at pseudo-random master times, several in each period, over
    // about six periods; gaps without any access let the counter catch up
    // many clocks at once.
    uint32_t seed = static_cast<uint32_t>(s.mode * 1000 + s.count + 1);
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    bool latchPending = false;
    int latchedCount = 0;
    bool gate = true;
    const uint64_t end = time + 6 * static_cast<uint64_t>(period) * divider + 300;
    for (int event = 0; time < end; ++event) {
        time += 1 + next() % (static_cast<uint64_t>(period) * divider / 3 + 5);
        const Op op = static_cast<Op>(next() % 6);
        // Count 1 has no low half: the output a rising gate drops rises again
        // at once, which the timer places at the clock edge before the gate.
        // Its gate moves on clock edges.
        if (op == Op::Gate && s.count == 1)
            time += (divider - time % divider) % divider;
        model.runTo(time);
        at(time);
        const std::string where = "mode " + std::to_string(s.mode) + " count " + std::to_string(s.count) + " event " +
                                  std::to_string(event) + " at " + std::to_string(time);
        switch (op) {
        case Op::Check:
            if (latchPending) {
                ASSERT_EQ(readTwoBytes(counter0), latchedCount) << where << ": the latched count";
                latchPending = false;
            }
            ASSERT_EQ(readTwoBytes(counter0), model.count()) << where;
            ASSERT_EQ(counter.getOut(), model.getOut()) << where;
            ASSERT_EQ(counter.getPulses(), model.pulses) << where;
            break;
        case Op::Latch:
            if (!latchPending) {
                pit.writeByte(control, controlWord(counter0, PIT_LATCH, 0));
                latchPending = true;
                latchedCount = model.count();
            }
            break;
        case Op::Sample:
            counter.update();
            ASSERT_EQ(counter.getAvgOut(), model.average()) << where;
            ASSERT_EQ(counter.getPulses(), model.pulses) << where;
            counter.resetAvg();
            model.resetAverage();
            break;
        case Op::Gate:
            gate = !gate;
            counter.setGate(gate);
            model.setGate(gate);
            break;
        case Op::Reload:
            // A square wave takes a new count only at its next half; mode 0
            // starts again at once.
            if (s.mode == 0) {
                pit.writeByte(counter0, static_cast<uint8_t>(s.count & 0xFF));
                pit.writeByte(counter0, static_cast<uint8_t>(s.count >> 8));
                model.load(s.count);
            }
            break;
        case Op::Idle:
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndCounts, Pit8253AgainstModel,
                         testing::Values(Scenario{0, 1}, Scenario{0, 2}, Scenario{0, 5}, Scenario{0, 16}, Scenario{0, 0},
                                         Scenario{3, 1}, Scenario{3, 2}, Scenario{3, 5}, Scenario{3, 16}, Scenario{3, 0}),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return "mode" + std::to_string(info.param.mode) + "count" + std::to_string(info.param.count);
                         });

TEST_F(Pit8253Fixture, SquareWavesAndTerminalCounts)
{
    struct Case {
        uint8_t controlWord;
        uint8_t low, high;
        uint64_t clocks;  // after the load
        bool out;
        int average;      // high share of those clocks
        int pulses;
    };
    const Case cases[] = {
        {0x36, 0x10, 0x00, 16, true, 2048, 1},         // 8 high, 8 low, one period
        {0x36, 0x10, 0x00, 8, false, 4096, 0},         // the first half
        {0x36, 0x05, 0x00, 3, false, 4096, 0},         // odd counts: 3 high...
        {0x36, 0x05, 0x00, 5, true, 4096 * 3 / 5, 1},  // ...then 2 low
        {0x30, 0x0A, 0x00, 10, true, 0, 1},            // mode 0: low for the count
        {0x30, 0x0A, 0x00, 20, true, 2048, 1},         // then high
        {0x30, 0x00, 0x00, 65535, false, 0, 0},        // a count of 0 is 65536
        {0x30, 0x00, 0x00, 65536, true, 0, 1},
    };
    uint64_t time = 0;
    for (const Case& c : cases) {
        time += 1000 * divider;
        at(time);
        pit.writeByte(control, c.controlWord);
        pit.writeByte(counter0, c.low);
        pit.writeByte(counter0, c.high);
        pit.counter(counter0).resetAvg();
        time += c.clocks * divider;
        at(time);
        pit.updateAll();
        const std::string what = std::to_string(c.controlWord) + " " + std::to_string(c.low) + " after " + std::to_string(c.clocks);
        EXPECT_EQ(pit.counter(counter0).getOut(), c.out) << what;
        EXPECT_EQ(pit.counter(counter0).getAvgOut(), c.average) << what;
        EXPECT_EQ(pit.counter(counter0).getPulses(), c.pulses) << what;
    }
}

TEST_F(Pit8253Fixture, LatchesHoldUntilReadOut)
{
    load(counter1, 0, 1000);
    at(100 * divider + 1);
    pit.writeByte(control, controlWord(counter1, PIT_LATCH, 0));
    at(300 * divider);
    EXPECT_EQ(pit.readByte(counter1), 900 & 0xFF) << "the count at the latch, low byte first";
    EXPECT_EQ(pit.readByte(counter1), 900 >> 8);
    EXPECT_EQ(readTwoBytes(counter1), 700) << "then the live count";

    // With high-byte access one read gives the latched high byte.
    pit.writeByte(control, controlWord(counter2, PIT_HIGH_BYTE, 0));
    pit.writeByte(counter2, 0x12); // a count of 0x1200
    at(300 * divider + 0x100 * divider);
    pit.writeByte(control, controlWord(counter2, PIT_LATCH, 0));
    at(300 * divider + 0x300 * divider);
    EXPECT_EQ(pit.readByte(counter2), 0x11);
    EXPECT_EQ(pit.readByte(counter2), 0x0F) << "the live high byte";
}

TEST_F(Pit8253Fixture, ALowByteAloneStopsModeZeroUntilTheHighByte)
{
    load(counter0, 0, 100);
    at(10 * divider);
    pit.writeByte(counter0, 50);
    at(200 * divider);
    pit.updateAll();
    EXPECT_FALSE(pit.counter(counter0).getOut()) << "no terminal count while the high byte is missing";
    pit.writeByte(counter0, 0);
    at(249 * divider);
    pit.updateAll();
    EXPECT_FALSE(pit.counter(counter0).getOut());
    at(250 * divider);
    pit.updateAll();
    EXPECT_TRUE(pit.counter(counter0).getOut()) << "counted 50 from the high byte";
}

TEST_F(Pit8253Fixture, ControlWordsForCounterThreeAndModeAliases)
{
    load(counter0, 3, 16);
    for (int word = 0xC0; word <= 0xFF; ++word)
        pit.writeByte(control, static_cast<uint8_t>(word));
    EXPECT_EQ(pit.counter(counter0).getMode(), 3);
    EXPECT_EQ(pit.counter(counter1).getMode(), 0);
    EXPECT_EQ(pit.counter(counter2).getMode(), 0);
    EXPECT_EQ(pit.readByte(control), 0xFF);

    pit.writeByte(control, controlWord(counter1, PIT_LOW_BYTE, 6));
    EXPECT_EQ(pit.counter(counter1).getMode(), 2);
    pit.writeByte(control, controlWord(counter1, PIT_LOW_BYTE, 7));
    EXPECT_EQ(pit.counter(counter1).getMode(), 3);
    pit.writeByte(control, controlWord(counter1, PIT_LOW_BYTE, 1));
    EXPECT_TRUE(pit.counter(counter1).getOut()) << "modes that do not count hold their output high";
}

TEST_F(Pit8253Fixture, ResetForgetsAHalfWrittenCount)
{
    pit.writeByte(control, controlWord(counter0, PIT_LOW_HIGH, 0));
    pit.writeByte(counter0, 0x34);
    pit.reset();
    pit.writeByte(counter0, 0x12);
    EXPECT_EQ(readTwoBytes(counter0), 0x1200);
    EXPECT_EQ(pit.counter(counter0).getMode(), 0) << "the mode stays";
}

TEST_F(Pit8253Fixture, GateQuirksOfStoredSoftware)
{
    // A rising gate in mode 3 starts the square wave with its output low.
    load(counter0, 3, 10);
    Pit8253Counter& square = pit.counter(counter0);
    square.setGate(false);
    EXPECT_TRUE(square.getOut());
    at(3 * divider);
    square.setGate(true);
    EXPECT_FALSE(square.getOut());
    at(7 * divider);
    pit.updateAll();
    EXPECT_FALSE(square.getOut());
    at(8 * divider);
    pit.updateAll();
    EXPECT_TRUE(square.getOut()) << "up after the 5 low clocks";

    // A gate cycled in mode 0 before any count starts the stale one.
    pit.writeByte(control, controlWord(counter1, PIT_LOW_HIGH, 0));
    Pit8253Counter& oneShot = pit.counter(counter1);
    const int stale = readTwoBytes(counter1);
    oneShot.setGate(false);
    oneShot.setGate(true);
    at(8 * divider + 100 * divider);
    EXPECT_EQ(readTwoBytes(counter1), stale - 100);
    at(8 * divider + static_cast<uint64_t>(stale) * divider);
    pit.updateAll();
    EXPECT_TRUE(oneShot.getOut());
}

TEST_F(Pit8253Fixture, AYearWithoutAReaderIsCountedInOneGo)
{
    pit.setFrequency(3000000); // one clock a master tick
    load(counter0, 3, 2);
    pit.counter(counter0).resetAvg();
    const uint64_t year = 3000000ull * 3600 * 24 * 365;
    at(year);
    pit.updateAll();
    EXPECT_EQ(pit.counter(counter0).getPulses(), static_cast<int64_t>(year / 2));
    EXPECT_EQ(pit.counter(counter0).getAvgOut(), 2048);
}

class Pit8253Sound : public Pit8253Fixture {
protected:
    Pit8253Sound() { pit.setName("pit"); }
};

TEST_F(Pit8253Sound, IdleCountersAndEmptyIntervalsAreSilent)
{
    Pit8253SoundSource source;
    EXPECT_EQ(source.sampleValue(), 0) << "no timer";
    ASSERT_TRUE(source.setProperty("pit", PropertyValueList("pit")));
    EXPECT_EQ(source.sampleValue(), 0) << "an empty interval";
    at(1000);
    EXPECT_EQ(source.sampleValue(), 0) << "mode 0 before a count counts as high";
    for (int c = 0; c < 3; ++c)
        load(c, 0, 1000);
    at(2000);
    EXPECT_EQ(source.sampleValue(), 3 * 4096) << "three outputs low";
    EXPECT_EQ(source.sampleValue(), 0) << "a second sample at the same time";
}

TEST_F(Pit8253Sound, TakesOnlyATimer)
{
    Pit8253SoundSource source;
    RkPit8253SoundSource rkSource;
    source.setName("other");
    for (SoundSource* s : {static_cast<SoundSource*>(&source), static_cast<SoundSource*>(&rkSource)}) {
        EXPECT_FALSE(s->setProperty("pit", PropertyValueList("nothing")));
        EXPECT_FALSE(s->setProperty("pit", PropertyValueList("other"))) << "not a timer";
        EXPECT_FALSE(s->setProperty("muted", PropertyValueList("yes")));
        EXPECT_TRUE(s->setProperty("pit", PropertyValueList("pit")));
    }
    EXPECT_TRUE(pit.counter(counter2).isExternallyClocked());
    EXPECT_FALSE(pit.counter(counter0).isExternallyClocked());
}

TEST_F(Pit8253Sound, ExternallyClockedCounterTwoMovesOnlyWithItsSource)
{
    Pit8253SoundSource source;
    ASSERT_TRUE(source.setProperty("pit", PropertyValueList("pit")));
    load(counter2, 0, 1000);
    at(100 * divider);
    EXPECT_EQ(readTwoBytes(counter2), 1000) << "a read does not move it";
    source.sampleValue();
    EXPECT_EQ(readTwoBytes(counter2), 900) << "the count of the last sample";
}

TEST_F(Pit8253Sound, RkSourceIsCounterZeroGatedByCounterTwo)
{
    RkPit8253SoundSource source;
    ASSERT_TRUE(source.setProperty("pit", PropertyValueList("pit")));
    load(counter0, 0, 1000);  // low: loud while the gate lets it through
    load(counter1, 3, 2);     // a rising edge every 2 clocks
    load(counter2, 0, 5);     // closes the gate after 5 of them
    at(4 * divider);
    EXPECT_EQ(source.sampleValue(), 4096) << "counter 2 still counting, its output low";
    at(9 * divider);
    EXPECT_EQ(source.sampleValue(), 4096);
    at(12 * divider);
    EXPECT_EQ(source.sampleValue(), 0) << "five edges of counter 1: counter 2's output high";
    at(2000 * divider);
    EXPECT_EQ(source.sampleValue(), 0) << "whatever counter 0 does";
}

TEST_F(Pit8253Sound, SourceSamplesAsUpdatingEveryCounterAtEverySampleWould)
{
    // The source leaves counters that hold their level unadvanced between
    // samples. A twin timer programmed alike and sampled the plain way, every
    // counter updated, averaged and restarted at each sample, must give the
    // same samples, counts and outputs throughout.
    Pit8253 twin;
    twin.setFrequency(3000000 / divider);
    twin.counter(counter2).setExternallyClocked(true);
    Pit8253SoundSource source;
    ASSERT_TRUE(source.setProperty("pit", PropertyValueList("pit")));
    auto plainSample = [this, &twin] {
        twin.updateAll();
        int sum = 0;
        for (int c = 0; c < 3; ++c) {
            Pit8253Counter& counter = twin.counter(c);
            sum += emulation->getCurClock() > counter.getAvgStart() ? 4096 - counter.getAvgOut() : 0;
            counter.resetAvg();
        }
        return sum;
    };
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    uint64_t time = 0;
    for (int step = 0; step < 6000; ++step) {
        // Mostly samples a few hundred ticks apart, now and then a long silence.
        time += next() % 64 == 0 ? next() % 300000 : next() % 400 + 1;
        at(time);
        const uint32_t r = next();
        const int c = static_cast<int>(r % 3);
        for (Pit8253* timer : {&pit, &twin}) {
            switch (r / 3 % 8) {
            case 0:
                timer->writeByte(control, controlWord(c, PIT_LOW_HIGH, r & 64 ? 3 : 0));
                timer->writeByte(c, static_cast<uint8_t>(r >> 12));
                timer->writeByte(c, static_cast<uint8_t>(r >> 20) & 3);
                break;
            case 1: timer->writeByte(control, controlWord(c, PIT_LOW_HIGH, r & 64 ? 3 : r & 128 ? 1 : 0)); break;
            case 2: timer->counter(c).setGate((r & 128) != 0); break;
            default: break; // time passes
            }
        }
        if (r / 3 % 8 == 4 || r / 3 % 8 == 5) {
            const int sample = source.sampleValue();
            ASSERT_EQ(sample, plainSample()) << "step " << step;
        }
        // A read of a count latches it in both, so both are read alike.
        if (r & 0x100) {
            pit.writeByte(control, controlWord(c, PIT_LATCH, 0));
            twin.writeByte(control, controlWord(c, PIT_LATCH, 0));
            const int read = pit.readByte(c) | pit.readByte(c) << 8;
            ASSERT_EQ(read, twin.readByte(c) | twin.readByte(c) << 8) << "counter " << c << ", step " << step;
        }
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(pit.counter(k).getOut(), twin.counter(k).getOut()) << "counter " << k << ", step " << step;
    }
}

TEST(Pit8253SoundInTheMixer, ModeThreeIsASquareWave)
{
    // 48000 samples a second at 1.92 MHz: 40 ticks a sample. A count of 400
    // at one clock a tick is a period of 10 samples, 5 high and 5 low.
    TestEmulation fast(40 * 48000);
    palSoundRing().start();
    Pit8253 timer;
    timer.setName("timer");
    Pit8253SoundSource source;
    ASSERT_TRUE(source.setProperty("pit", PropertyValueList("timer")));
    timer.writeByte(control, 0x36);
    timer.writeByte(counter0, 400 & 0xFF);
    timer.writeByte(counter0, 400 >> 8);
    fast->runTicks(40 * 40);
    std::vector<int16_t> samples = queuedSamples();
    ASSERT_GE(samples.size(), 40u);
    const std::vector<int16_t> period = {0, 0, 0, 0, 0, 4096, 4096, 4096, 4096, 4096};
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        EXPECT_EQ(samples[i], period[(i - 1) % 10]) << "sample " << i;
    EXPECT_EQ(samples[0], 0) << "the first sample has an empty interval";
}

} // namespace
