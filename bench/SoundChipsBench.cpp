// The sound chips as the mixer samples them at 48000 a second: a 16 MHz master
// clock run through the scheduler 10 ms at a time, with only the mixer, the
// chip and its source in it. Items are output samples; "corePercent" is the
// share of one core they take at real time (host time over emulated time).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/Emulation.h"
#include "devices/Pit8253.h"
#include "devices/Pit8253SoundSource.h"
#include "devices/Psg3910.h"
#include "devices/Psg3910SoundSource.h"
#include "host/PalAudio.h"
#include "support/TestEmulation.h"

namespace {

constexpr int64_t masterHz = 16000000;
constexpr int64_t runTicks = masterHz / 100;
constexpr double runSeconds = 0.01;
constexpr int samplesPerRun = 480;

void reportRuns(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * samplesPerRun);
    state.counters["corePercent"] = benchmark::Counter(
        runSeconds / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void writePsg(Psg3910& psg, int reg, uint8_t value)
{
    psg.writeByte(1, static_cast<uint8_t>(reg));
    psg.writeByte(0, value);
}

void BM_Psg3910ThreeTonesNoiseEnvelope(benchmark::State& state)
{
    TestEmulation emulation(masterHz);
    palSoundRing().start();
    Psg3910 psg;
    psg.setName("psg");
    psg.setFrequency(1773400);
    Psg3910SoundSource source;
    source.setProperty("psg", PropertyValueList("psg"));
    // Three tones near 440, 554 and 659 Hz, noise on C, A on the envelope.
    writePsg(psg, PSG_TONE_A_FINE, 252);
    writePsg(psg, PSG_TONE_B_FINE, 200);
    writePsg(psg, PSG_TONE_C_FINE, 168);
    writePsg(psg, PSG_NOISE_PERIOD, 7);
    writePsg(psg, PSG_MIXER, 0x18); // tones on A, B, C; noise on C
    writePsg(psg, PSG_AMP_A, Psg3910::ampUseEnvelope);
    writePsg(psg, PSG_AMP_B, 12);
    writePsg(psg, PSG_AMP_C, 10);
    writePsg(psg, PSG_ENV_FINE, 0x00);
    writePsg(psg, PSG_ENV_COARSE, 0x04); // a ramp every 0.15 s
    writePsg(psg, PSG_ENV_SHAPE, 14);
    for (auto _ : state)
        emulation->runTicks(runTicks);
    reportRuns(state);
}

void BM_Pit8253SquareWaveSound(benchmark::State& state)
{
    TestEmulation emulation(masterHz);
    palSoundRing().start();
    Pit8253 pit;
    pit.setName("pit");
    pit.setFrequency(masterHz / 9);
    Pit8253SoundSource source;
    source.setProperty("pit", PropertyValueList("pit"));
    // Counter 0 in mode 3 at about 865 Hz, as a bell; the others idle.
    pit.writeByte(3, 0x36);
    pit.writeByte(0, 0x08);
    pit.writeByte(0, 0x08);
    for (auto _ : state)
        emulation->runTicks(runTicks);
    reportRuns(state);
}

} // namespace

BENCHMARK(BM_Psg3910ThreeTonesNoiseEnvelope);
BENCHMARK(BM_Pit8253SquareWaveSound);
