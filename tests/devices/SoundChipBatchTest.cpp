// The timers, the sound generator and the Covox bring the mixer up to date
// before every change, so that it may take its samples late in batches: the
// samples must be those of one sample per scheduler step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "core/ActiveDevice.h"
#include "devices/Covox.h"
#include "devices/Pit8253.h"
#include "devices/Pit8253SoundSource.h"
#include "devices/Psg3910.h"
#include "devices/Psg3910SoundSource.h"
#include "devices/RkPit8253SoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"
#include "support/QueuedSamples.h"
#include "support/TestEmulation.h"

namespace {

// A source that does not keep the mixer up to date: with it present the
// mixer takes one sample per step.
class UnbatchedSource : public SoundSource {
public:
    int sampleValue() override { return 0; }
};

// Every chip with its source, played by a device that does something to one
// of them at pseudo-random times, and between the scheduler's runs.
class ChipRig {
public:
    explicit ChipRig(bool oneSampleSteps)
    {
        palSoundRing().start();
        if (oneSampleSteps)
            unbatched = std::make_unique<UnbatchedSource>();
        for (EmuObject* chip : {static_cast<EmuObject*>(&pit), static_cast<EmuObject*>(&rkPit), static_cast<EmuObject*>(&psg)})
            chip->setFrequency(1000000);
        pit.setName("pit");
        rkPit.setName("rkPit");
        psg.setName("psg");
        pitSound.setProperty("pit", PropertyValueList("pit"));
        rkPitSound.setProperty("pit", PropertyValueList("rkPit"));
        psgSound.setProperty("psg", PropertyValueList("psg"));
        // A tone gated by counter 2, which counter 1 clocks.
        load(rkPit, 0, 3, 50);
        load(rkPit, 1, 3, 40);
        load(rkPit, 2, 3, 9);
        psg.writeByte(1, PSG_MIXER);
        psg.writeByte(0, 0x30); // three tones, noise on A, B and C off
    }

    void act()
    {
        const uint32_t r = next();
        const int c = static_cast<int>(r % 3);
        switch (r / 3 % 8) {
        case 0: load(pit, c, r & 64 ? 3 : 0, static_cast<int>(r >> 12) % 300 + 1); break;
        case 1: pit.counter(c).setGate((r & 128) != 0); break;
        case 2: pit.readByte(c); break;
        case 3: pit.writeByte(3, static_cast<uint8_t>(c << 6)); break; // latch
        case 4: load(rkPit, c, 3, static_cast<int>(r >> 12) % 60 + 2); break;
        case 5:
        case 6:
            psg.writeByte(1, static_cast<uint8_t>((r >> 8) % 14));
            psg.writeByte(0, static_cast<uint8_t>(r >> 16));
            break;
        default: covox.setValue(static_cast<int>(r >> 16) & 0xFF); break;
        }
    }
    uint32_t next()
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 4;
    }

    TestEmulation emulation{2000000};
    SoundMixer& mixer = *emulation->getSoundMixer();
    uint64_t mostPendingTicks = 0;

private:
    static void load(Pit8253& timer, int counter, int mode, int count)
    {
        timer.writeByte(3, static_cast<uint8_t>(counter << 6 | PIT_LOW_HIGH << 4 | mode << 1));
        timer.writeByte(counter, static_cast<uint8_t>(count));
        timer.writeByte(counter, static_cast<uint8_t>(count >> 8));
    }

    class Player : public ActiveDevice {
    public:
        explicit Player(ChipRig& rig) : rig(rig) {}
        void runStep() override
        {
            rig.mostPendingTicks = std::max(rig.mostPendingTicks, rig.mixer.clock - rig.mixer.getNextSampleTime());
            rig.act();
            clock += 1 + rig.next() % 900;
        }
        ChipRig& rig;
    };

    uint32_t seed = 2024;
    Pit8253 pit;
    Pit8253 rkPit;
    Psg3910 psg;
    Covox covox{8};
    Pit8253SoundSource pitSound;
    RkPit8253SoundSource rkPitSound;
    Psg3910SoundSource psgSound;
    std::unique_ptr<UnbatchedSource> unbatched;
    Player player{*this};
};

// The samples played, and the allocations made while playing them.
std::vector<int16_t> play(ChipRig& rig, long& allocations)
{
    const long before = allocationCount();
    for (int run = 0; run < 40; ++run) {
        rig.emulation->runTicks(1000 + rig.next() % 6000);
        rig.act();
    }
    allocations = allocationCount() - before;
    return queuedSamples();
}

TEST(SoundChipBatches, QueueTheSameSamplesAsOneSampleSteps)
{
    std::vector<int16_t> expected;
    {
        ChipRig reference(true);
        long allocations = 0;
        expected = play(reference, allocations);
        EXPECT_EQ(reference.mostPendingTicks, 0u);
    }
    ChipRig batched(false);
    long allocations = 0;
    const std::vector<int16_t> got = play(batched, allocations);
    EXPECT_EQ(allocations, 0) << "sampling and playing the chips allocate nothing";
    EXPECT_GT(batched.mostPendingTicks, 50u * 41) << "the samples were taken in batches";
    ASSERT_GT(expected.size(), 3000u);
    ASSERT_LT(expected.size(), 5000u) << "within the ring";
    const int16_t first = expected[0];
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [first](int16_t s) { return s != first; }), 1000)
        << "the chips made sound";
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "sample " << i;
}

} // namespace
