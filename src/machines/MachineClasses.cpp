#include "machines/MachineClasses.h"

#include "core/ObjectFactory.h"

// Every machine folder's registration function, from the list of machine
// folders in src/machines/CMakeLists.txt.
#define MACHINE_FOLDER(registration) void registration(ObjectFactory& factory);
#include "machines/MachineFolders.inc"
#undef MACHINE_FOLDER

void registerMachineClasses(ObjectFactory& factory)
{
#define MACHINE_FOLDER(registration) registration(factory);
#include "machines/MachineFolders.inc"
#undef MACHINE_FOLDER
}
