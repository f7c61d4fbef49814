/*
 * Enters the eight Orion classes in the object factory, each name paired with a creator that takes
 * no parameters. Links between the objects therefore come later through setProperty: the page
 * selector's mapper and the floppy registers' fdc, for example, are null until then. A class added
 * to this machine needs a line here before the factory can create it by name.
 */
#include "machines/orion/OrionClasses.h"

#include "core/ObjectFactory.h"
#include "machines/orion/OrionColorModeSelector.h"
#include "machines/orion/OrionCore.h"
#include "machines/orion/OrionFddControlRegister.h"
#include "machines/orion/OrionFddQueryRegister.h"
#include "machines/orion/OrionFileLoader.h"
#include "machines/orion/OrionMemPageSelector.h"
#include "machines/orion/OrionRenderer.h"
#include "machines/orion/OrionScreenSelector.h"

void registerOrionClasses(ObjectFactory& factory)
{
    factory.registerClass("OrionCore", createWithoutParams<OrionCore>);
    factory.registerClass("OrionRenderer", createWithoutParams<OrionRenderer>);
    factory.registerClass("OrionScreenSelector", createWithoutParams<OrionScreenSelector>);
    factory.registerClass("OrionColorModeSelector", createWithoutParams<OrionColorModeSelector>);
    factory.registerClass("OrionMemPageSelector", createWithoutParams<OrionMemPageSelector>);
    factory.registerClass("OrionFddControlRegister", createWithoutParams<OrionFddControlRegister>);
    factory.registerClass("OrionFddQueryRegister", createWithoutParams<OrionFddQueryRegister>);
    factory.registerClass("OrionFileLoader", createWithoutParams<OrionFileLoader>);
}
