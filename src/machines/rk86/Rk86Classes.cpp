#include "machines/rk86/Rk86Classes.h"

#include "core/ObjectFactory.h"
#include "machines/rk86/Rk86Core.h"
#include "machines/rk86/Rk86Renderer.h"
#include "machines/rk86/RkKeyboard.h"
#include "machines/rk86/RkPpi8255Circuit.h"

void registerRk86Classes(ObjectFactory& factory)
{
    factory.registerClass("Rk86Core", createWithoutParams<Rk86Core>);
    factory.registerClass("Rk86Renderer", createWithoutParams<Rk86Renderer>);
    factory.registerClass("RkKeyboard", createWithoutParams<RkKeyboard>);
    factory.registerClass("RkPpi8255Circuit", createWithoutParams<RkPpi8255Circuit>);
}
