/*
 * Maps class names to creator functions. The map is filled when instance() is first called, and
 * create then looks names up in it.
 */
#include "core/ObjectFactory.h"

#include "bus/BusClasses.h"
#include "core/CoreClasses.h"
#include "cpu/CpuClasses.h"
#include "devices/DeviceClasses.h"
#include "host/HostClasses.h"
#include "machines/MachineClasses.h"

ObjectFactory& ObjectFactory::instance()
{
    static ObjectFactory factory;
    return factory;
}

ObjectFactory::ObjectFactory()
{
    // The factory passes itself, because calling instance() here would re-enter the initialisation
    // of its own static.
    registerCoreClasses(*this);
    registerBusClasses(*this);
    registerHostClasses(*this);
    registerCpuClasses(*this);
    registerDeviceClasses(*this);
    registerMachineClasses(*this);
}

void ObjectFactory::registerClass(const std::string& className, EmuObjectCreator creator)
{
    // Registering a name again replaces its creator.
    creators[className] = creator;
}

EmuObject* ObjectFactory::create(const std::string& className, const PropertyValueList& params) const
{
    auto it = creators.find(className);
    // Null means an unknown class or a creator that refused its parameters; isRegistered tells the
    // two apart.
    return it == creators.end() ? nullptr : it->second(params);
}

std::vector<std::string> ObjectFactory::classNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : creators)
        names.push_back(entry.first);
    return names;
}
