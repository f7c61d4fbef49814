#include "host/HostClasses.h"

#include "core/ObjectFactory.h"

void registerHostClasses(ObjectFactory& factory)
{
}
