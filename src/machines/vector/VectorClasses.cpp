/*
 * Ties the name of each device class below, as a string, to a creation function, so that the
 * factory can make the object when asked for it by name. The full headers are needed here, since a
 * forward declaration would not let createWithoutParams construct the class it is given.
 */
#include "machines/vector/VectorClasses.h"

#include "core/ObjectFactory.h"
#include "machines/vector/VectorAddrSpace.h"
#include "machines/vector/VectorColorRegister.h"
#include "machines/vector/VectorCore.h"
#include "machines/vector/VectorCpuWaits.h"
#include "machines/vector/VectorFddControlRegister.h"
#include "machines/vector/VectorFileLoader.h"
#include "machines/vector/VectorKbdLayout.h"
#include "machines/vector/VectorKeyboard.h"
#include "machines/vector/VectorPpi8255Circuit.h"
#include "machines/vector/VectorPpi8255Circuit2.h"
#include "machines/vector/VectorRamDiskSelector.h"
#include "machines/vector/VectorRenderer.h"
#include "machines/vector/VectorZ80CpuWaits.h"

// No object is made here: each line hands over a function for later use. The call has to come
// before the first request for one of these names, which the factory can't resolve until then.
void registerVectorClasses(ObjectFactory& factory)
{
    // The string and the template argument are not checked against each other by the compiler, so
    // renaming a class leaves its registered name as it was until the string is changed too.
    factory.registerClass("VectorAddrSpace", createWithoutParams<VectorAddrSpace>);
    factory.registerClass("VectorColorRegister", createWithoutParams<VectorColorRegister>);
    factory.registerClass("VectorCore", createWithoutParams<VectorCore>);
    factory.registerClass("VectorCpuWaits", createWithoutParams<VectorCpuWaits>);
    factory.registerClass("VectorFddControlRegister", createWithoutParams<VectorFddControlRegister>);
    factory.registerClass("VectorFileLoader", createWithoutParams<VectorFileLoader>);
    factory.registerClass("VectorKbdLayout", createWithoutParams<VectorKbdLayout>);
    factory.registerClass("VectorKeyboard", createWithoutParams<VectorKeyboard>);
    factory.registerClass("VectorPpi8255Circuit", createWithoutParams<VectorPpi8255Circuit>);
    factory.registerClass("VectorPpi8255Circuit2", createWithoutParams<VectorPpi8255Circuit2>);
    factory.registerClass("VectorRamDiskSelector", createWithoutParams<VectorRamDiskSelector>);
    factory.registerClass("VectorRenderer", createWithoutParams<VectorRenderer>);
    factory.registerClass("VectorZ80CpuWaits", createWithoutParams<VectorZ80CpuWaits>);
}
