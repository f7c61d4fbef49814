/*
 * Makes the RK-86's core and renderer creatable by class name, both built without constructor
 * arguments.
 */
#include "machines/rk86/Rk86Classes.h"

#include "core/ObjectFactory.h"
#include "machines/rk86/Rk86Core.h"
#include "machines/rk86/Rk86Renderer.h"

void registerRk86Classes(ObjectFactory& factory)
{
    factory.registerClass("Rk86Core", createWithoutParams<Rk86Core>);
    factory.registerClass("Rk86Renderer", createWithoutParams<Rk86Renderer>);
}
