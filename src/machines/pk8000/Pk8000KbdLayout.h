#pragma once
// The PK8000's keyboard layout. Page Up is the language key, Insert and
// Delete the machine's own, the keypad's / * - and odd digits its extra keys
// (or, with "numpadJoystick", the keypad arrows and 5/0 the joystick), F6 to
// F12 and Menu its remaining keys; both Ctrl keys are Ctrl.
//
// Typed by character, the digits need the opposite Shift of the shared table:
// the PK8000's digit keys type their symbols unshifted and the digits with
// Shift. "_" is a key of its own, with Shift.
//
// Property: "numpadJoystick" (yes/no), read back.
#include "devices/KbdLayout.h"

class Pk8000KbdLayout : public KbdLayout {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    MachineKey translateKey(HostKey key) override;
    MachineKey translateChar(unsigned ch, HostKey key, bool& shift, bool& lang) override;
};
