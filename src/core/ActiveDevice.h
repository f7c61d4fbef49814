#pragma once
// An object with a clock of its own that the scheduler steps.
#include "core/EmuObject.h"
#include "core/IActive.h"

class ActiveDevice : public EmuObject, public IActive {
};
