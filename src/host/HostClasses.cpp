#include "host/HostClasses.h"

#include "core/ObjectFactory.h"
#include "host/EmuWindow.h"

void registerHostClasses(ObjectFactory& factory)
{
    factory.registerClass("EmuWindow", createWithoutParams<EmuWindow>);
}
