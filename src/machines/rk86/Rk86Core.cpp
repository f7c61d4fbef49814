/*
 * Adds the beeper to the family core: property names the base class does not take are tried here,
 * and each INTE level becomes the sound value.
 */
#include "machines/rk86/Rk86Core.h"

#include "core/PropertyParsers.h"
#include "host/GeneralSoundSource.h"

bool Rk86Core::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (RkFamilyCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "beepSoundSource") {
        return borrowObject(values[0], beepSoundSource);
    }
    return false;
}

void Rk86Core::inte(bool on)
{
    if (beepSoundSource)
        beepSoundSource->setValue(on);
}
