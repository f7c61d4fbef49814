#pragma once
// Something that makes sound: asked once per output sample, it reports its
// level averaged since it was last asked. A one-bit source spans 0 to 4095;
// sources that can go negative or higher say so in their own class. Sources
// join the emulation's sound mixer when built and leave it when destroyed.
//
// The mixer may take its samples late, in batches, asking a source at each
// sample's own time (the emulation's current time is set to it). That is only
// right for a source that calls bringMixerUpToDate() before every change of
// what it would report and in its own destructor, and says so by answering
// true to bringsMixerUpToDate(). A source that does not (the default) keeps
// the mixer taking one sample per scheduler step, always correct but slower.
//
// Such a source may also answer true to isSteady(level) while every sample it
// would give is level, and stays so until it next brings the mixer up to date
// (a beeper held low or high): the mixer then does not ask it, and while every
// source is steady it takes the samples at once. A steady source that changes
// restarts its averaging at lastMixerSampleTime(), as if it had been asked at
// every sample.
#include <cstdint>

#include "core/EmuObject.h"

class SoundSource : public EmuObject {
public:
    SoundSource();
    ~SoundSource() override;

    virtual int sampleValue() = 0;
    virtual bool bringsMixerUpToDate() const { return false; }
    virtual bool isSteady(int& level) const { return false; }

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool isMuted() const { return muted; }

    // The mixer takes every sample due by now, while this source still
    // reports what it did. A chip whose state a source reads (a timer, a sound
    // generator) calls it too, before each change of that state.
    static void bringMixerUpToDate();
    // The master times of the last sample the mixer took and of its next.
    static uint64_t lastMixerSampleTime();
    static uint64_t nextMixerSampleTime();

protected:
    bool muted = false;
};
