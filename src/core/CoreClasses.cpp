#include "core/CoreClasses.h"

#include "core/EmuObjectGroup.h"
#include "core/ObjectFactory.h"

void registerCoreClasses(ObjectFactory& factory)
{
    factory.registerClass("EmuObjectGroup", createWithoutParams<EmuObjectGroup>);
}
