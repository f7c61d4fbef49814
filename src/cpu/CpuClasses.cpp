#include "cpu/CpuClasses.h"

#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080StatusWordSpace.h"
#include "cpu/CpuZ80.h"
#include "cpu/PeriodicInt8080.h"
#include "cpu/Ret8080Hook.h"

namespace {

EmuObject* createPeriodicInt8080(const PropertyValueList& params)
{
    // The RST number and the frequency count as 0 when they are no number; a
    // number must be an RST of the 8080 and a frequency a period exists for.
    Cpu8080Compatible* cpu = findObjectAs<Cpu8080Compatible>(params[0]);
    int rst = 0;
    int64_t hz = 0;
    if (!cpu || (params[1].isInt() && !parseIntInRange(params[1], 0, PeriodicInt8080::maxRst, rst)) ||
        !parseFrequency(params[2], hz))
        return nullptr;
    return new PeriodicInt8080(cpu, rst, hz);
}

EmuObject* createCpu8080StatusWordSpace(const PropertyValueList& params)
{
    Cpu8080* cpu = findObjectAs<Cpu8080>(params[0]);
    return cpu ? new Cpu8080StatusWordSpace(cpu) : nullptr;
}

} // namespace

void registerCpuClasses(ObjectFactory& factory)
{
    factory.registerClass("CpuZ80", createWithoutParams<CpuZ80>);
    factory.registerClass("Cpu8080", createWithoutParams<Cpu8080>);
    factory.registerClass("Ret8080Hook", createHookAt<Ret8080Hook>);
    factory.registerClass("Cpu8080StatusWordSpace", createCpu8080StatusWordSpace);
    factory.registerClass("PeriodicInt8080", createPeriodicInt8080);
}
