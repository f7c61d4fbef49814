#include "devices/DeviceClasses.h"

#include "core/LogStream.h"
#include "core/ObjectFactory.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/Fdc1793.h"
#include "devices/FdImage.h"
#include "devices/Ppi8255.h"
#include "devices/RamDisk.h"
#include "devices/RkFddController.h"
#include "devices/RkFddRegister.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"
#include "devices/RkRomDisk.h"

namespace {

// A geometry that cannot describe a disk (a zero or negative number, a size
// past 2 GiB) makes no object: no offset may divide by zero or go negative.
EmuObject* createFdImage(const PropertyValueList& params)
{
    for (int i = 0; i < 4; ++i)
        if (!params[i].isInt())
            return nullptr;
    if (!FdImage::isValidGeometry(params[0].asInt(), params[1].asInt(), params[2].asInt(), params[3].asInt())) {
        logStream << "FdImage: tracks, heads, sectors per track and sector size must each be at least 1, the "
                     "whole disk at most 2 GiB\n";
        return nullptr;
    }
    return new FdImage(static_cast<int>(params[0].asInt()), static_cast<int>(params[1].asInt()),
                       static_cast<int>(params[2].asInt()), static_cast<int>(params[3].asInt()));
}

EmuObject* createRamDisk(const PropertyValueList& params)
{
    if (!params[0].isInt() || !params[1].isInt())
        return nullptr;
    if (!RamDisk::isValidGeometry(params[0].asInt(), params[1].asInt())) {
        logStream << "RamDisk: the page count must be 1 to " + std::to_string(RamDisk::maxPages) +
                         " and the page size at least 1, the whole disk at most 2 GiB\n";
        return nullptr;
    }
    return new RamDisk(static_cast<int>(params[0].asInt()), static_cast<int>(params[1].asInt()));
}

EmuObject* createRkRomDisk(const PropertyValueList& params)
{
    return new RkRomDisk(params[0].asString());
}

} // namespace

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Crt8275", createWithoutParams<Crt8275>);
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("Fdc1793", createWithoutParams<Fdc1793>);
    factory.registerClass("FdImage", createFdImage);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
    factory.registerClass("RamDisk", createRamDisk);
    factory.registerClass("RkFddController", createWithoutParams<RkFddController>);
    factory.registerClass("RkFddRegister", createWithoutParams<RkFddRegister>);
    factory.registerClass("RkRomDisk", createRkRomDisk);
    factory.registerClass("RkFileLoader", createWithoutParams<RkFileLoader>);
    factory.registerClass("RkKbdLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkKeybLayout", createWithoutParams<RkKbdLayout>);
}
