#include "devices/DeviceClasses.h"

#include "core/ObjectFactory.h"
#include "devices/Dma8257.h"
#include "devices/Ppi8255.h"

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
}
