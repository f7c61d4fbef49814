/*
 * Makes the keyboard and port circuit shared by the family's machines creatable by class name,
 * without constructor arguments.
 */
#include "machines/rkfamily/RkFamilyClasses.h"

#include "core/ObjectFactory.h"
#include "machines/rkfamily/RkKeyboard.h"
#include "machines/rkfamily/RkPpi8255Circuit.h"

void registerRkFamilyClasses(ObjectFactory& factory)
{
    factory.registerClass("RkKeyboard", createWithoutParams<RkKeyboard>);
    factory.registerClass("RkPpi8255Circuit", createWithoutParams<RkPpi8255Circuit>);
}
