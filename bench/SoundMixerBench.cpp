// One sound mixer sample: every source asked for its level, the sum scaled and
// queued to the sample ring (no audio device open, so no lock is taken).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/TestEmulation.h"
#include "host/GeneralSoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"

namespace {

void soundMixerStep(benchmark::State& state)
{
    TestEmulation emulation(2000000);
    palSoundRing().start();
    std::vector<std::unique_ptr<GeneralSoundSource>> sources;
    for (int i = 0; i < state.range(0); ++i) {
        sources.push_back(std::make_unique<GeneralSoundSource>());
        sources.back()->setValue(i & 1);
    }
    SoundMixer& mixer = *emulation->getSoundMixer();
    for (auto _ : state)
        mixer.takeSample();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(soundMixerStep)->Arg(1)->Arg(4);
