/*
 * Registers two host classes with the factory under their names, each with a parameterless creator
 * function.
 */
#include "host/HostClasses.h"

#include "core/ObjectFactory.h"
#include "host/EmuWindow.h"
#include "host/GeneralSoundSource.h"

void registerHostClasses(ObjectFactory& factory)
{
    factory.registerClass("EmuWindow", createWithoutParams<EmuWindow>);
    factory.registerClass("GeneralSoundSource", createWithoutParams<GeneralSoundSource>);
}
