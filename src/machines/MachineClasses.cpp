#include "machines/MachineClasses.h"

#include "core/ObjectFactory.h"

// Each machine family registers its classes from its own folder.
void registerMachineClasses(ObjectFactory& factory)
{
}
