#include "devices/DeviceClasses.h"

#include "core/ObjectFactory.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/Ppi8255.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Crt8275", createWithoutParams<Crt8275>);
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
    factory.registerClass("RkFileLoader", createWithoutParams<RkFileLoader>);
    factory.registerClass("RkKbdLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkKeybLayout", createWithoutParams<RkKbdLayout>);
}
