#include "devices/WavSoundSource.h"

#include "devices/WavReader.h"

WavSoundSource::WavSoundSource(WavReader* reader) : reader(reader)
{
    // A name of its own, so that no lookup of another object finds it.
    setName("wavSoundSource");
}

WavSoundSource::~WavSoundSource()
{
    // The samples still due are asked of this source while it can answer.
    bringMixerUpToDate();
}

int WavSoundSource::sampleValue()
{
    if (muted)
        return 0;
    return reader->getCurrentLevel() ? highLevel : 0;
}

bool WavSoundSource::isSteady(int& level) const
{
    level = 0;
    return muted || !reader->isPlaying();
}
