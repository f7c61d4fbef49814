#include "cpu/CpuClasses.h"

#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080StatusWordSpace.h"
#include "cpu/CpuZ80.h"
#include "cpu/Ret8080Hook.h"

namespace {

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
}
