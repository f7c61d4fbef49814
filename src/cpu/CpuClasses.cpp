#include "cpu/CpuClasses.h"

#include "core/ObjectFactory.h"
#include "cpu/CpuZ80.h"

void registerCpuClasses(ObjectFactory& factory)
{
    factory.registerClass("CpuZ80", createWithoutParams<CpuZ80>);
}
