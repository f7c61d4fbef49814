/*
 * Feeds the mixer with the averaged output of a borrowed generator.
 */
#include "devices/Psg3910SoundSource.h"

#include "core/PropertyParsers.h"
#include "devices/Psg3910.h"

Psg3910SoundSource::~Psg3910SoundSource()
{
    bringMixerUpToDate();
}

bool Psg3910SoundSource::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Straight to EmuObject: no "muted" here.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "psg") {
        // The samples due so far are taken from the old generator before the pointer changes.
        bringMixerUpToDate();
        return borrowObject(values[0], psg);
    }
    return false;
}

std::string Psg3910SoundSource::getPropertyValue(const std::string& propertyName)
{
    return EmuObject::getPropertyValue(propertyName);
}

int Psg3910SoundSource::sampleValue()
{
    if (!psg)
        return 0;
    // No average (an empty interval) cuts to silence.
    const int level = static_cast<uint16_t>(psg->takeAverage());
    // noAverage is 0x80000000, whose low 16 bits are 0. The average is taken even when muted, so
    // the next one covers only its own interval.
    return muted ? 0 : level;
}
