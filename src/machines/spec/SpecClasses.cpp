/*
 * Ties class names to the functions that build the objects. registerSpecClasses hands the factory
 * one creator for each name: classes without creation parameters use the createWithoutParams
 * template, and the three that take one have a creator of their own here. Such a creator receives
 * the parameter list and returns the new object as a plain EmuObject pointer.
 */
#include "machines/spec/SpecClasses.h"

#include "bus/Ram.h"
#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"
#include "machines/spec/EurekaCore.h"
#include "machines/spec/EurekaPpi8255Circuit.h"
#include "machines/spec/EurekaRenderer.h"
#include "machines/spec/SpecCore.h"
#include "machines/spec/SpecFileLoader.h"
#include "machines/spec/SpecKeyboard.h"
#include "machines/spec/SpecMxColorRegister.h"
#include "machines/spec/SpecMxFddControlRegisters.h"
#include "machines/spec/SpecMxFileLoader.h"
#include "machines/spec/SpecMxMemPageSelector.h"
#include "machines/spec/SpecPpi8255Circuit.h"
#include "machines/spec/SpecRenderer.h"
#include "machines/spec/SpecRomDisk.h"
#include "machines/spec/SpecVideoRam.h"

namespace {

EmuObject* createSpecVideoRam(const PropertyValueList& params)
{
    int size = 0;
    // A size that cannot be parsed or lies outside 1 to Ram::maxSize yields null instead of an
    // object.
    return parseIntInRange(params[0], 1, Ram::maxSize, size) ? new SpecVideoRam(size) : nullptr;
}

// The image file is optional, so that the factory can give the disk one.
EmuObject* createSpecRomDisk(const PropertyValueList& params)
{
    const std::string fileName = params[0].asString();
    // An empty name picks the constructor that takes no file.
    return fileName.empty() ? new SpecRomDisk : new SpecRomDisk(fileName);
}

EmuObject* createEurekaPpi8255Circuit(const PropertyValueList& params)
{
    // An empty name is passed on as it is: the circuit's constructor makes the same choice for the
    // ROM disk it owns.
    return new EurekaPpi8255Circuit(params[0].asString());
}

} // namespace

void registerSpecClasses(ObjectFactory& factory)
{
    // A new class needs its own line here before the factory can create it by name.
    factory.registerClass("SpecCore", createWithoutParams<SpecCore>);
    factory.registerClass("SpecRenderer", createWithoutParams<SpecRenderer>);
    factory.registerClass("SpecVideoRam", createSpecVideoRam);
    factory.registerClass("SpecPpi8255Circuit", createWithoutParams<SpecPpi8255Circuit>);
    factory.registerClass("SpecKeyboard", createWithoutParams<SpecKeyboard>);
    factory.registerClass("SpecRomDisk", createSpecRomDisk);
    factory.registerClass("SpecFileLoader", createWithoutParams<SpecFileLoader>);
    factory.registerClass("SpecMxColorRegister", createWithoutParams<SpecMxColorRegister>);
    factory.registerClass("SpecMxMemPageSelector", createWithoutParams<SpecMxMemPageSelector>);
    factory.registerClass("SpecMxFddControlRegisters", createWithoutParams<SpecMxFddControlRegisters>);
    factory.registerClass("SpecMxFileLoader", createWithoutParams<SpecMxFileLoader>);
    factory.registerClass("EurekaCore", createWithoutParams<EurekaCore>);
    factory.registerClass("EurekaRenderer", createWithoutParams<EurekaRenderer>);
    factory.registerClass("EurekaPpi8255Circuit", createEurekaPpi8255Circuit);
}
