/*
 * Pairs three class names with creator functions in the object factory, so that the machine's
 * core, renderer and tape register can be made by name.
 */
#include "machines/mikro80/Mikro80Classes.h"

#include "core/ObjectFactory.h"
#include "machines/mikro80/Mikro80Core.h"
#include "machines/mikro80/Mikro80Renderer.h"
#include "machines/mikro80/Mikro80TapeRegister.h"

void registerMikro80Classes(ObjectFactory& factory)
{
    factory.registerClass("Mikro80Core", createWithoutParams<Mikro80Core>);
    factory.registerClass("Mikro80Renderer", createWithoutParams<Mikro80Renderer>);
    factory.registerClass("Mikro80TapeRegister", createWithoutParams<Mikro80TapeRegister>);
}
