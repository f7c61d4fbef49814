/*
 * Gives the factory one creator per class name. Two classes are built without parameters; the ROM
 * disk goes through its own creator, because its constructor needs the image's file name.
 */
#include "machines/apogey/ApogeyClasses.h"

#include "core/ObjectFactory.h"
#include "machines/apogey/ApogeyCore.h"
#include "machines/apogey/ApogeyRenderer.h"
#include "machines/apogey/ApogeyRomDisk.h"

namespace {
EmuObject* createApogeyRomDisk(const PropertyValueList& params)
{
    return new ApogeyRomDisk(params[0].asString());
}
} // namespace

void registerApogeyClasses(ObjectFactory& factory)
{
    factory.registerClass("ApogeyCore", createWithoutParams<ApogeyCore>);
    factory.registerClass("ApogeyRenderer", createWithoutParams<ApogeyRenderer>);
    factory.registerClass("ApogeyRomDisk", createApogeyRomDisk);
}
