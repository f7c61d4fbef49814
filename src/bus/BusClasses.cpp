#include "bus/BusClasses.h"

#include "bus/AddrSpace.h"
#include "bus/AddrSpaceInverter.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/AddrSpaceShifter.h"
#include "bus/NullSpace.h"
#include "bus/PageSelector.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "bus/Splitter.h"
#include "bus/Translator.h"
#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"

namespace {

// A required integer that is missing or not an integer makes no object, and
// neither does a target that names no bus device: nothing may be forwarded to
// a missing object.

EmuObject* createAddrSpaceMapper(const PropertyValueList& params)
{
    return params[0].isInt() ? new AddrSpaceMapper(static_cast<int>(params[0].asInt())) : nullptr;
}

EmuObject* createAddrSpaceShifter(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    if (!target || !params[1].isInt())
        return nullptr;
    return new AddrSpaceShifter(target, static_cast<int>(params[1].asInt()));
}

EmuObject* createAddrSpaceInverter(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    return target ? new AddrSpaceInverter(target) : nullptr;
}

EmuObject* createNullSpace(const PropertyValueList& params)
{
    return params[0].isInt() ? new NullSpace(static_cast<uint8_t>(params[0].asInt())) : nullptr;
}

EmuObject* createRam(const PropertyValueList& params)
{
    return params[0].isInt() ? new Ram(static_cast<int>(params[0].asInt())) : nullptr;
}

EmuObject* createRom(const PropertyValueList& params)
{
    return params[1].isInt() ? new Rom(params[0].asString(), static_cast<int>(params[1].asInt())) : nullptr;
}

EmuObject* createTranslator(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    return target ? new Translator(target) : nullptr;
}

} // namespace

void registerBusClasses(ObjectFactory& factory)
{
    factory.registerClass("AddrSpace", createWithoutParams<AddrSpace>);
    factory.registerClass("AddrSpaceMapper", createAddrSpaceMapper);
    factory.registerClass("AddrSpaceShifter", createAddrSpaceShifter);
    factory.registerClass("AddrSpaceInverter", createAddrSpaceInverter);
    factory.registerClass("NullSpace", createNullSpace);
    factory.registerClass("Ram", createRam);
    factory.registerClass("Rom", createRom);
    factory.registerClass("PageSelector", createWithoutParams<PageSelector>);
    factory.registerClass("Splitter", createWithoutParams<Splitter>);
    factory.registerClass("Translator", createTranslator);
}
