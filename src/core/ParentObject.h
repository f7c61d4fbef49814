#pragma once
// An object that adopts the objects a configuration file creates: the
// emulation (which keeps only machines) and each machine.
#include "core/EmuObject.h"

class ParentObject : public EmuObject {
public:
    virtual void addChild(EmuObject* child) = 0;
};
