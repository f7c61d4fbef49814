/*
 * Gives the object factory a creator for each of the UT-88's classes under its name; they take no
 * creation parameters, so any settings have to follow as properties.
 */
#include "machines/ut88/Ut88Classes.h"

#include "core/ObjectFactory.h"
#include "machines/ut88/Ut88AddrSpaceMapper.h"
#include "machines/ut88/Ut88Core.h"
#include "machines/ut88/Ut88MemPageSelector.h"
#include "machines/ut88/Ut88Renderer.h"

void registerUt88Classes(ObjectFactory& factory)
{
    factory.registerClass("Ut88Core", createWithoutParams<Ut88Core>);
    factory.registerClass("Ut88Renderer", createWithoutParams<Ut88Renderer>);
    factory.registerClass("Ut88AddrSpaceMapper", createWithoutParams<Ut88AddrSpaceMapper>);
    factory.registerClass("Ut88MemPageSelector", createWithoutParams<Ut88MemPageSelector>);
}
