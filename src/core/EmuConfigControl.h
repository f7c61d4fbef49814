#pragma once
// The base of everything a settings page can hold; a page accepts only these.
#include "core/EmuObject.h"

class EmuConfigControl : public EmuObject {
public:
    ~EmuConfigControl() override = default;
};
