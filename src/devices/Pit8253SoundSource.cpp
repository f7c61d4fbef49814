/*
 * Turns the outputs of a timer's three counters into one speaker level per sample. Each sample
 * also begins the counters' next averaging interval, so sampling changes their state.
 */
#include "devices/Pit8253SoundSource.h"

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "devices/Pit8253.h"

Pit8253SoundSource::~Pit8253SoundSource()
{
    bringMixerUpToDate();
}

bool Pit8253SoundSource::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Straight to EmuObject: no "muted" here.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "pit") {
        Pit8253* timer = nullptr;
        if (!borrowObject(values[0], timer))
            return false;
        setPit(timer);
        return true;
    }
    return false;
}

std::string Pit8253SoundSource::getPropertyValue(const std::string& propertyName)
{
    return EmuObject::getPropertyValue(propertyName);
}

void Pit8253SoundSource::setPit(Pit8253* timer)
{
    // Samples already due are taken from the old timer before the pointer changes.
    bringMixerUpToDate();
    pit = timer;
    if (pit)
        pit->counter(2).setExternallyClocked(true);
}

int Pit8253SoundSource::lowShare(Pit8253Counter& counter)
{
    // Over an empty interval getAvgOut gives 0, which the subtraction below would turn into a full
    // 4096.
    if (theEmulation->getCurClock() <= counter.getAvgStart())
        return 0;
    return Pit8253Counter::fullLevel - counter.getAvgOut();
}

int Pit8253SoundSource::sampleValue()
{
    if (!pit)
        return 0;
    int sum = 0;
    // Runs even when muted: without it the first sample after unmuting would average over the
    // whole muted stretch.
    for (int i = 0; i < Pit8253::counterCount; ++i)
        sum += pit->counter(i).takeLowShare();
    return muted ? 0 : sum;
}
