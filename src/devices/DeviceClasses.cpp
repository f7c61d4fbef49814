#include "devices/DeviceClasses.h"

#include "core/ObjectFactory.h"
#include "devices/Ppi8255.h"

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
}
