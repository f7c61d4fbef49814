/*
 * Passes each change of the processor's INTE output on to a sound source as its value; property
 * names are offered to SpecCore first.
 */
#include "machines/spec/EurekaCore.h"

#include "core/PropertyParsers.h"
#include "host/GeneralSoundSource.h"

bool EurekaCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (SpecCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "beepSoundSource") {
        return borrowObject(values[0], beepSoundSource);
    }
    return false;
}

void EurekaCore::inte(bool on)
{
    if (beepSoundSource)
        beepSoundSource->setValue(on);
}
