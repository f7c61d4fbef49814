/*
 * Ties each Lvov class name to a creator that takes no parameters, so the objects start
 * unconnected and receive links such as the core's renderer through setProperty afterwards. A
 * class whose constructor needs arguments would need a creator function of its own here. The two
 * wait classes are separate entries because one charges per instruction and the other per memory
 * access.
 */
#include "machines/lvov/LvovClasses.h"

#include "core/ObjectFactory.h"
#include "machines/lvov/LvovCore.h"
#include "machines/lvov/LvovCpuCycleWaits.h"
#include "machines/lvov/LvovCpuWaits.h"
#include "machines/lvov/LvovFileLoader.h"
#include "machines/lvov/LvovKbdLayout.h"
#include "machines/lvov/LvovKeyboard.h"
#include "machines/lvov/LvovPpi8255Circuit1.h"
#include "machines/lvov/LvovPpi8255Circuit2.h"
#include "machines/lvov/LvovRenderer.h"

void registerLvovClasses(ObjectFactory& factory)
{
    factory.registerClass("LvovCore", createWithoutParams<LvovCore>);
    factory.registerClass("LvovRenderer", createWithoutParams<LvovRenderer>);
    factory.registerClass("LvovPpi8255Circuit1", createWithoutParams<LvovPpi8255Circuit1>);
    factory.registerClass("LvovPpi8255Circuit2", createWithoutParams<LvovPpi8255Circuit2>);
    factory.registerClass("LvovKeyboard", createWithoutParams<LvovKeyboard>);
    factory.registerClass("LvovKbdLayout", createWithoutParams<LvovKbdLayout>);
    factory.registerClass("LvovCpuWaits", createWithoutParams<LvovCpuWaits>);
    factory.registerClass("LvovCpuCycleWaits", createWithoutParams<LvovCpuCycleWaits>);
    factory.registerClass("LvovFileLoader", createWithoutParams<LvovFileLoader>);
}
