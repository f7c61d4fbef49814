#include "bus/BusClasses.h"

#include "core/ObjectFactory.h"

void registerBusClasses(ObjectFactory& factory)
{
}
