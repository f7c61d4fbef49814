/*
 * Adds a beeper to the memory-screen core: each INTE call becomes the sound source's level, so a
 * program makes a tone by alternating EI and DI.
 */
#include "machines/orion/OrionCore.h"

#include "core/PropertyParsers.h"
#include "host/GeneralSoundSource.h"

bool OrionCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (MemoryScreenCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "beepSoundSource")
        return borrowObject(values[0], beepSoundSource);
    return false;
}

void OrionCore::inte(bool on)
{
    if (beepSoundSource)
        beepSoundSource->setValue(on);
}
