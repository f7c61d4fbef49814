#pragma once
// The Vector's keyboard layout: the standard one, plus the two restart keys
// of the machine's front panel. F11 (ВВОД) restarts into the boot ROM; F12
// (БЛК+ВВОД) restarts with the ROM switched off, so the program in RAM runs
// from 0000. Keys held during either stay held, as the boot ROM reads them
// right after the restart to choose what to load.
#include "devices/RkKbdLayout.h"

class VectorKbdLayout : public RkKbdLayout {
public:
    bool handleSpecialKey(HostKey key) override;

private:
    void restart(bool fromRam);
};
