#pragma once
// A machine's keyboard matrix as the keyboard layout sees it: keys are set and
// cleared by MachineKey, and the machine's port circuit scans the matrix in its
// own way. Every derived keyboard ignores MK_NONE and the keys it lacks.
#include "core/EmuObject.h"
#include "devices/MachineKey.h"

class Keyboard : public EmuObject {
public:
    void reset() override;

    virtual void clearKeys() = 0;
    virtual void setKeyState(MachineKey key, bool pressed) = 0;

    // A restart key keeps the keys held across the reset it makes.
    void setReleaseKeysOnReset(bool on) { releaseKeysOnReset = on; }
    bool getReleaseKeysOnReset() const { return releaseKeysOnReset; }

protected:
    bool releaseKeysOnReset = false; // each derived keyboard's constructor decides
};
