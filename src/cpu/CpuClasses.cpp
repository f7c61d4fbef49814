#include "cpu/CpuClasses.h"

#include "core/ObjectFactory.h"

void registerCpuClasses(ObjectFactory& factory)
{
}
