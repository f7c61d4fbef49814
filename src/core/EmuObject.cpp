#include "core/EmuObject.h"

#include <cstdint>

#include "core/Emulation.h"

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
        // No divider exists for a frequency of 0 or below: refused, divider kept.
        if (!values[0].isInt() || values[0].asInt() <= 0)
            return false;
        setFrequency(values[0].asInt());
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
