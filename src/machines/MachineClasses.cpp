#include "machines/MachineClasses.h"

#include "core/ObjectFactory.h"
#include "machines/rk86/Rk86Classes.h"

// Each machine family registers its classes from its own folder.
void registerMachineClasses(ObjectFactory& factory)
{
    registerRk86Classes(factory);
}
