/*
 * Each step moves the clock on by one fixed period and, while active, offers the processor its
 * RST; the property methods expose that same switch.
 */
#include "cpu/PeriodicInt8080.h"

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"

PeriodicInt8080::PeriodicInt8080(Cpu8080Compatible* cpu, int rst, int64_t hz) : cpu(cpu), rst(rst)
{
    // Integer division drops the remainder: 2000000 ticks per second at 60 Hz give 33333.
    int64_t ticks = hz > 0 ? theEmulation->getFrequency() / hz : 1;
    period = ticks < 1 ? 1 : ticks;
}

void PeriodicInt8080::runStep()
{
    // The clock advances even while inactive, so switching on keeps the existing phase.
    clock += static_cast<uint64_t>(period);
    if (active)
        cpu->interrupt(rst);
}

bool PeriodicInt8080::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "active")
        return parseYesNo(values[0], active);
    return false;
}

std::string PeriodicInt8080::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "active")
        return yesNo(active);
    return EmuObject::getPropertyValue(propertyName);
}
