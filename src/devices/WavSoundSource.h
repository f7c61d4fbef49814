#pragma once
// The tape being played, as the user hears it: half the scale of a one-bit
// source while the tape's level is high. It asks the reader for the level at
// each sample's own time; the reader brings the mixer up to date before it
// consumes any more of the tape, so the mixer may take its samples in batches.
#include "host/SoundSource.h"

class WavReader;

class WavSoundSource : public SoundSource {
public:
    static constexpr int highLevel = 2048;

    explicit WavSoundSource(WavReader* reader);
    ~WavSoundSource() override;

    int sampleValue() override;
    bool bringsMixerUpToDate() const override { return true; }
    // No tape playing (or muted): silent until the reader says otherwise.
    bool isSteady(int& level) const override;
    // The reader is about to move on: the mixer takes the samples due by now
    // while the level is still what they heard.
    void levelAboutToChange() { bringMixerUpToDate(); }

private:
    WavReader* reader; // not owned; owns this source
};
