#include "host/SoundSource.h"

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "host/SoundMixer.h"

SoundSource::SoundSource()
{
    if (theEmulation && theEmulation->getSoundMixer())
        theEmulation->getSoundMixer()->addSource(this);
}

SoundSource::~SoundSource()
{
    // The mixer goes before the main file's own objects at shut-down. A
    // source that lets it batch brought it up to date in its own destructor,
    // so its catch-up here asks nothing of this half-destroyed one.
    if (theEmulation && theEmulation->getSoundMixer())
        theEmulation->getSoundMixer()->removeSource(this);
}

void SoundSource::bringMixerUpToDate()
{
    if (theEmulation && theEmulation->getSoundMixer())
        theEmulation->getSoundMixer()->catchUp();
}

uint64_t SoundSource::lastMixerSampleTime()
{
    if (theEmulation && theEmulation->getSoundMixer())
        return theEmulation->getSoundMixer()->getLastSampleTime();
    return 0;
}

uint64_t SoundSource::nextMixerSampleTime()
{
    if (theEmulation && theEmulation->getSoundMixer())
        return theEmulation->getSoundMixer()->getNextSampleTime();
    return 0;
}

bool SoundSource::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "muted") {
        bringMixerUpToDate();
        return parseYesNo(values[0], muted);
    }
    return false;
}

std::string SoundSource::getPropertyValue(const std::string& propertyName)
{
    std::string value = EmuObject::getPropertyValue(propertyName);
    if (!value.empty())
        return value;
    if (propertyName == "muted")
        return yesNo(muted);
    return std::string();
}
