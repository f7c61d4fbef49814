/*
 * Ties class names to the functions that create the Partner's devices, so that the object factory
 * can build them by name. The decoder has a creator of its own because its constructor takes the
 * PROM file name; the others are made without parameters and get their connections later through
 * setProperty.
 */
#include "machines/partner/PartnerClasses.h"

#include "core/ObjectFactory.h"
#include "machines/partner/PartnerAddrSpace.h"
#include "machines/partner/PartnerAddrSpaceSelector.h"
#include "machines/partner/PartnerCore.h"
#include "machines/partner/PartnerFddControlRegister.h"
#include "machines/partner/PartnerMcpgRenderer.h"
#include "machines/partner/PartnerMcpgSelector.h"
#include "machines/partner/PartnerModuleSelector.h"
#include "machines/partner/PartnerPpi8255Circuit.h"
#include "machines/partner/PartnerRamUpdater.h"
#include "machines/partner/PartnerRenderer.h"

namespace {

// Needs p0, the PROM file name. The constructor reads that file at once, so a bad file still
// yields an object, but one without a memory map.
EmuObject* createPartnerAddrSpace(const PropertyValueList& params)
{
    return new PartnerAddrSpace(params[0].asString());
}

} // namespace

void registerPartnerClasses(ObjectFactory& factory)
{
    factory.registerClass("PartnerAddrSpace", createPartnerAddrSpace);
    factory.registerClass("PartnerAddrSpaceSelector", createWithoutParams<PartnerAddrSpaceSelector>);
    factory.registerClass("PartnerCore", createWithoutParams<PartnerCore>);
    factory.registerClass("PartnerFddControlRegister", createWithoutParams<PartnerFddControlRegister>);
    factory.registerClass("PartnerMcpgRenderer", createWithoutParams<PartnerMcpgRenderer>);
    factory.registerClass("PartnerMcpgSelector", createWithoutParams<PartnerMcpgSelector>);
    factory.registerClass("PartnerModuleSelector", createWithoutParams<PartnerModuleSelector>);
    factory.registerClass("PartnerPpi8255Circuit", createWithoutParams<PartnerPpi8255Circuit>);
    factory.registerClass("PartnerRamUpdater", createWithoutParams<PartnerRamUpdater>);
    factory.registerClass("PartnerRenderer", createWithoutParams<PartnerRenderer>);
}
