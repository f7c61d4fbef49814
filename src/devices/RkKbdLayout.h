#pragma once
// The standard keyboard layout of most machines: the shared tables plus F6 to
// F11, Home, Page Up, Page Down and the left Ctrl, and the RK way of typing by
// character: Latin letters without Shift, Cyrillic letters with it, and never
// the language key (the program keeps its own language state).
#include "devices/KbdLayout.h"

class RkKbdLayout : public KbdLayout {
public:
    MachineKey translateKey(HostKey key) override;
    MachineKey translateChar(unsigned ch, HostKey key, bool& shift, bool& lang) override;
};
