/*
 * Turns configuration parameters into bus devices. registerBusClasses ties each class name to a
 * create function, and the functions defined here check sizes and targets before they allocate,
 * answering null when a check fails. The shifter, inverter and translator look up their target at
 * creation, so the target has to exist by then.
 */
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

// A required integer that is missing, not an integer or outside what the
// device can use makes no object, and neither does a target that names no
// bus device: nothing may be forwarded to a missing object.

EmuObject* createAddrSpaceMapper(const PropertyValueList& params)
{
    int pageCount = 0;
    // At least one page keeps page 0, the initial selection, a real one. The upper limit of 256
    // matches the selector's byte: no value from 0 to 255 could reach a page beyond it.
    if (!parseIntInRange(params[0], 1, AddrSpaceMapper::maxPageCount, pageCount))
        return nullptr;
    return new AddrSpaceMapper(pageCount);
}

EmuObject* createAddrSpaceShifter(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    int shift = 0;
    // A shift of 32 is refused here, although the constructor would clamp it to 31.
    if (!target || !parseIntInRange(params[1], 0, AddrSpaceShifter::maxShift, shift))
        return nullptr;
    return new AddrSpaceShifter(target, shift);
}

EmuObject* createAddrSpaceInverter(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    // The inverter forwards without a null test, so a missing target has to be stopped here.
    return target ? new AddrSpaceInverter(target) : nullptr;
}

// The cast keeps the low eight bits: 0x1FF answers 0xFF, and so does -1.
EmuObject* createNullSpace(const PropertyValueList& params)
{
    // Stored as a byte, as the data lines take it.
    return params[0].isInt() ? new NullSpace(static_cast<uint8_t>(params[0].asInt())) : nullptr;
}

EmuObject* createRam(const PropertyValueList& params)
{
    int size = 0;
    return parseIntInRange(params[0], 1, Ram::maxSize, size) ? new Ram(size) : nullptr;
}

EmuObject* createRom(const PropertyValueList& params)
{
    int size = 0;
    // The file name comes first and the size second. Only a bad size gives null: a file that
    // cannot be read still makes a Rom, one that reads 0xFF.
    return parseIntInRange(params[1], 1, Rom::maxSize, size) ? new Rom(params[0].asString(), size) : nullptr;
}

EmuObject* createTranslator(const PropertyValueList& params)
{
    AddressableDevice* target = findObjectAs<AddressableDevice>(params[0]);
    return target ? new Translator(target) : nullptr;
}

} // namespace

void registerBusClasses(ObjectFactory& factory)
{
    // AddrSpace, PageSelector and Splitter start unconnected and get their devices through
    // properties afterwards, so they need no parameters here.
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
