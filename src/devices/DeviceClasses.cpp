/*
 * Tells the object factory how to make each device class by name. registerDeviceClasses pairs
 * every class name with a creator function that turns a list of parameters into a new object. The
 * creators written out here pass their parameters to the constructor; those that check them do so
 * first, and on a bad value log the reason and return null, so no half-valid device comes into
 * being. The remaining classes use the shared templates createWithoutParams and createHookAt.
 */
#include "devices/DeviceClasses.h"

#include <string>

#include "core/LogStream.h"
#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"
#include "devices/AtaDrive.h"
#include "devices/CloseFileHook.h"
#include "devices/Covox.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/FdImage.h"
#include "devices/Fdc1793.h"
#include "devices/MsxTapeInHeaderHook.h"
#include "devices/MsxTapeInHook.h"
#include "devices/MsxTapeOutHeaderHook.h"
#include "devices/MsxTapeOutHook.h"
#include "devices/Pit8253.h"
#include "devices/Pit8253SoundSource.h"
#include "devices/Ppi8255.h"
#include "devices/PpiAtaAdapter.h"
#include "devices/PpiSdAdapter.h"
#include "devices/Psg3910.h"
#include "devices/Psg3910SoundSource.h"
#include "devices/RamDisk.h"
#include "devices/RfsTapeInHeaderHook.h"
#include "devices/RfsTapeInHook.h"
#include "devices/RfsTapeOutHeaderHook.h"
#include "devices/RfsTapeOutHook.h"
#include "devices/RkFddController.h"
#include "devices/RkFddRegister.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"
#include "devices/RkPit8253SoundSource.h"
#include "devices/RkRomDisk.h"
#include "devices/RkSdController.h"
#include "devices/RkTapeInHook.h"
#include "devices/RkTapeOutHook.h"
#include "devices/SdAdapter.h"
#include "devices/SdCard.h"
#include "devices/TapeRedirector.h"

namespace {

// A geometry that cannot describe a disk (a zero or negative number, a size
// past 2 GiB) makes no object: no offset may divide by zero or go negative.
EmuObject* createFdImage(const PropertyValueList& params)
{
    int geometry[4] = {};
    bool valid = true;
    // Once one value fails, && keeps the rest from being parsed; geometry is then incomplete,
    // which is why valid is tested first below.
    for (int i = 0; i < 4; ++i)
        valid = valid && parseIntInRange(params[i], 1, FdImage::maxImageSize, geometry[i]);
    // Four values that each pass alone can still make too large a disk: 65536 tracks, 2 heads, 32
    // sectors and 1024 bytes multiply to 4 GiB and are refused, while 80, 2, 5 and 1024 give
    // 819,200 bytes and pass.
    if (!valid || !FdImage::isValidGeometry(geometry[0], geometry[1], geometry[2], geometry[3])) {
        logStream << "FdImage: tracks, heads, sectors per track and sector size must each be at least 1, the "
                     "whole disk at most 2 GiB\n";
        return nullptr;
    }
    return new FdImage(geometry[0], geometry[1], geometry[2], geometry[3]);
}

EmuObject* createRamDisk(const PropertyValueList& params)
{
    int pageCount = 0, pageSize = 0;
    // The order matters: || stops at the first failure, so isValidGeometry sees only numbers that
    // were parsed, and it judges the product that the two single ranges cannot.
    if (!parseIntInRange(params[0], 1, RamDisk::maxPages, pageCount) ||
        !parseIntInRange(params[1], 1, RamDisk::maxImageSize, pageSize) ||
        !RamDisk::isValidGeometry(pageCount, pageSize)) {
        logStream << "RamDisk: the page count must be 1 to " + std::to_string(RamDisk::maxPages) +
                         " and the page size at least 1, the whole disk at most 2 GiB\n";
        return nullptr;
    }
    return new RamDisk(pageCount, pageSize);
}

// Hands the text over as it stands, even empty, so unlike the other creators here it never answers
// null or logs a refusal.
EmuObject* createRkRomDisk(const PropertyValueList& params)
{
    return new RkRomDisk(params[0].asString());
}

// Without a directory the controller would serve the root of the host.
EmuObject* createRkSdController(const PropertyValueList& params)
{
    // Only an empty name is caught here; a name whose directory does not exist goes on to the
    // constructor.
    if (params[0].asString().empty()) {
        logStream << "RkSdController: the directory to serve must be named\n";
        return nullptr;
    }
    return new RkSdController(params[0].asString());
}

EmuObject* createCovox(const PropertyValueList& params)
{
    // A converter of no bits, or more than the sum can scale, has no level.
    int bits = 0;
    // The limits come from Covox itself, and the message below is built from the same constants,
    // so a change there keeps check and text in step.
    if (!parseIntInRange(params[0], Covox::minBits, Covox::maxBits, bits)) {
        logStream << "Covox: the bit count must be " + std::to_string(Covox::minBits) + " to " +
                         std::to_string(Covox::maxBits) + ", not \"" + params[0].asString() + "\"\n";
        return nullptr;
    }
    return new Covox(bits);
}

} // namespace

// A new device class needs its header above and a line here; if its constructor takes arguments
// that no shared template supplies, it also needs a creator like those above.
void registerDeviceClasses(ObjectFactory& factory)
{
    // The template is named without a call: the factory receives a function, and no device is
    // built while registering.
    factory.registerClass("AtaDrive", createWithoutParams<AtaDrive>);
    factory.registerClass("Covox", createCovox);
    factory.registerClass("Crt8275", createWithoutParams<Crt8275>);
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("FdImage", createFdImage);
    factory.registerClass("Fdc1793", createWithoutParams<Fdc1793>);
    factory.registerClass("Pit8253", createWithoutParams<Pit8253>);
    factory.registerClass("Pit8253SoundSource", createWithoutParams<Pit8253SoundSource>);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
    factory.registerClass("PpiAtaAdapter", createWithoutParams<PpiAtaAdapter>);
    factory.registerClass("PpiSdAdapter", createWithoutParams<PpiSdAdapter>);
    factory.registerClass("Psg3910", createWithoutParams<Psg3910>);
    factory.registerClass("Psg3910SoundSource", createWithoutParams<Psg3910SoundSource>);
    factory.registerClass("RamDisk", createRamDisk);
    factory.registerClass("RkFddController", createWithoutParams<RkFddController>);
    factory.registerClass("RkFddRegister", createWithoutParams<RkFddRegister>);
    factory.registerClass("RkRomDisk", createRkRomDisk);
    factory.registerClass("RkSdController", createRkSdController);
    factory.registerClass("RkFileLoader", createWithoutParams<RkFileLoader>);
    factory.registerClass("RkKbdLayout", createWithoutParams<RkKbdLayout>);
    // A second name for the same class: either spelling makes an RkKbdLayout.
    factory.registerClass("RkKeybLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkPit8253SoundSource", createWithoutParams<RkPit8253SoundSource>);
    factory.registerClass("SdAdapter", createWithoutParams<SdAdapter>);
    factory.registerClass("SdCard", createWithoutParams<SdCard>);
    factory.registerClass("TapeRedirector", createWithoutParams<TapeRedirector>);
    // The hooks share one creator template, instantiated for each class.
    factory.registerClass("RkTapeInHook", createHookAt<RkTapeInHook>);
    factory.registerClass("RkTapeOutHook", createHookAt<RkTapeOutHook>);
    factory.registerClass("MsxTapeInHeaderHook", createHookAt<MsxTapeInHeaderHook>);
    factory.registerClass("MsxTapeInHook", createHookAt<MsxTapeInHook>);
    factory.registerClass("MsxTapeOutHeaderHook", createHookAt<MsxTapeOutHeaderHook>);
    factory.registerClass("MsxTapeOutHook", createHookAt<MsxTapeOutHook>);
    factory.registerClass("RfsTapeInHeaderHook", createHookAt<RfsTapeInHeaderHook>);
    factory.registerClass("RfsTapeInHook", createHookAt<RfsTapeInHook>);
    factory.registerClass("RfsTapeOutHeaderHook", createHookAt<RfsTapeOutHeaderHook>);
    factory.registerClass("RfsTapeOutHook", createHookAt<RfsTapeOutHook>);
    factory.registerClass("CloseFileHook", createHookAt<CloseFileHook>);
}
