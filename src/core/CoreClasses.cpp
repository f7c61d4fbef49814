/*
 * Gives the object factory a creator for each class named here, so that creation statements can
 * build them. Parameters pass by position: a ConfigRadioSelector takes object name, property name
 * and caption.
 */
#include "core/CoreClasses.h"

#include "core/EmuConfigRadioSelector.h"
#include "core/EmuConfigTab.h"
#include "core/EmuObjectGroup.h"
#include "core/ObjectFactory.h"

void registerCoreClasses(ObjectFactory& factory)
{
    factory.registerClass("EmuObjectGroup", createWithoutParams<EmuObjectGroup>);
    factory.registerClass("ConfigTab", [](const PropertyValueList& params) -> EmuObject* {
        return new EmuConfigTab(params[0].asString());
    });
    factory.registerClass("ConfigRadioSelector", [](const PropertyValueList& params) -> EmuObject* {
        return new EmuConfigRadioSelector(params[0].asString(), params[1].asString(), params[2].asString());
    });
}
