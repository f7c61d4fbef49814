/*
 * Splits a write to the floppy drive register into a drive number and a side for the controller.
 * Which bit gives the side, and in which sense, depends on the board type, which is "standart"
 * until the property changes it.
 */
#include "machines/orion/OrionFddControlRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

namespace {
// The order counts: setProperty takes index 1 as spdos.
const char* const typeWords[] = {"standart", "spdos"};
}

void OrionFddControlRegister::control(Fdc1793& fdc, int, uint8_t value)
{
    fdc.setDrive(value & driveBit);
    if (spdos)
        fdc.setHead((value >> spdosSideShift) & 1);
    else
        fdc.setHead(1 - ((value >> standartSideShift) & 1));
}

bool OrionFddControlRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (FddControlRegister::setProperty(propertyName, values))
        return true;
    if (propertyName == "type") {
        // A misspelt board would silently keep the other wiring of the side.
        int word = parseEnum(values[0], typeWords);
        if (word < 0)
            return false;
        spdos = word == 1;
        return true;
    }
    return false;
}
