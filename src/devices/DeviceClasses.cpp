#include "devices/DeviceClasses.h"

#include "core/ObjectFactory.h"
#include "devices/CloseFileHook.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/MsxTapeInHeaderHook.h"
#include "devices/MsxTapeInHook.h"
#include "devices/MsxTapeOutHeaderHook.h"
#include "devices/MsxTapeOutHook.h"
#include "devices/Ppi8255.h"
#include "devices/RfsTapeInHeaderHook.h"
#include "devices/RfsTapeInHook.h"
#include "devices/RfsTapeOutHeaderHook.h"
#include "devices/RfsTapeOutHook.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"
#include "devices/RkTapeInHook.h"
#include "devices/RkTapeOutHook.h"
#include "devices/TapeRedirector.h"

void registerDeviceClasses(ObjectFactory& factory)
{
    factory.registerClass("Crt8275", createWithoutParams<Crt8275>);
    factory.registerClass("Dma8257", createWithoutParams<Dma8257>);
    factory.registerClass("Ppi8255", createWithoutParams<Ppi8255>);
    factory.registerClass("RkFileLoader", createWithoutParams<RkFileLoader>);
    factory.registerClass("RkKbdLayout", createWithoutParams<RkKbdLayout>);
    factory.registerClass("RkKeybLayout", createWithoutParams<RkKbdLayout>);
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
