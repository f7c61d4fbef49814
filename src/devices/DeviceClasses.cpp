#include "devices/DeviceClasses.h"

#include <string>

#include "core/LogStream.h"
#include "core/ObjectFactory.h"
#include "core/PropertyParsers.h"
#include "devices/CloseFileHook.h"
#include "devices/Covox.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/MsxTapeInHeaderHook.h"
#include "devices/MsxTapeInHook.h"
#include "devices/MsxTapeOutHeaderHook.h"
#include "devices/MsxTapeOutHook.h"
#include "devices/Pit8253.h"
#include "devices/Pit8253SoundSource.h"
#include "devices/Ppi8255.h"
#include "devices/Psg3910.h"
#include "devices/Psg3910SoundSource.h"
#include "devices/RfsTapeInHeaderHook.h"
#include "devices/RfsTapeInHook.h"
#include "devices/RfsTapeOutHeaderHook.h"
#include "devices/RfsTapeOutHook.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"
#include "devices/RkPit8253SoundSource.h"
#include "devices/RkTapeInHook.h"
#include "devices/RkTapeOutHook.h"
#include "devices/TapeRedirector.h"

namespace {

EmuObject* createCovox(const PropertyValueList& params)
{
    // A converter of no bits, or more than the sum can scale, has no level.
    int bits = 0;
    if (!parseIntInRange(params[0], Covox::minBits, Covox::maxBits, bits)) {
        logStream << "Covox: the bit count must be " + std::to_string(Covox::minBits) + " to " +
                         std::to_string(Covox::maxBits) + ", not \"" + params[0].asString() + "\"\n";
        return nullptr;
    }
    return new Covox(bits);
}

} // namespace

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Covox", createCovox);
    factory.registerClass("Crt8275", createWithoutParams<Crt8275>);
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("Pit8253", createWithoutParams<Pit8253>);
    factory.registerClass("Pit8253SoundSource", createWithoutParams<Pit8253SoundSource>);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
    factory.registerClass("Psg3910", createWithoutParams<Psg3910>);
    factory.registerClass("Psg3910SoundSource", createWithoutParams<Psg3910SoundSource>);
    factory.registerClass("RkFileLoader", createWithoutParams<RkFileLoader>);
    factory.registerClass("RkKbdLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkKeybLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkPit8253SoundSource", createWithoutParams<RkPit8253SoundSource>);
    factory.registerClass("TapeRedirector", createWithoutParams<TapeRedirector>);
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
