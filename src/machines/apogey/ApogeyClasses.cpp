#include "machines/apogey/ApogeyClasses.h"

#include "core/ObjectFactory.h"
#include "machines/apogey/ApogeyCore.h"
#include "machines/apogey/ApogeyRenderer.h"

void registerApogeyClasses(ObjectFactory& factory)
{
    factory.registerClass("ApogeyCore", createWithoutParams<ApogeyCore>);
    factory.registerClass("ApogeyRenderer", createWithoutParams<ApogeyRenderer>);
}
