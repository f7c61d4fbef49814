#include "core/EmuObject.h"

#include <cstdint>

#include "core/Emulation.h"
#include "core/PropertyParsers.h"

EmuObject::EmuObject()
{
    if (theEmulation)
        theEmulation->addObject(this);
}

EmuObject::~EmuObject()
{
    if (theEmulation && theEmulation != this)
        theEmulation->removeObject(this);
}

void EmuObject::setFrequency(int64_t hz)
{
    // A frequency of 0 or below has no divider; one above the master clock
    // still gives 1, so no device can step without advancing its clock.
    if (hz <= 0 || !theEmulation)
        return;
    int64_t divider = theEmulation->getFrequency() / hz;
    if (divider < 1)
        divider = 1;
    if (divider > INT32_MAX)
        divider = INT32_MAX;
    clockDivider = static_cast<int>(divider);
}

bool EmuObject::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (propertyName == "name") {
        name = values[0].asString();
        return true;
    }
    if (propertyName == "frequency") {
        // No divider exists for a frequency of 0 or below, and one above
        // maxFrequency would let dividers and their products overflow:
        // refused, divider kept.
        int64_t hz = 0;
        if (!parseFrequency(values[0], hz))
            return false;
        setFrequency(hz);
        return true;
    }
    return false;
}

std::string EmuObject::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "name")
        return name;
    return std::string();
}

EmuObject* findEmuObject(const std::string& name)
{
    return theEmulation ? theEmulation->findObject(name) : nullptr;
}
