#include "devices/DeviceClasses.h"

#include "core/ObjectFactory.h"

void registerDeviceClasses(ObjectFactory& factory)
{
}
