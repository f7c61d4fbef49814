#pragma once
// The Lvov's keyboard layout. The machine has keys the shared tables lack
// (its language keys ЛАТ and РУС instead of one toggle, the keypad signs,
// F6 to F12 of its extra matrix), so this layout puts its own keys first and
// falls back on the shared tables. In the smart layout a character that
// needs the other language presses РУС for it and ЛАТ to come back.
#include "devices/KbdLayout.h"

class LvovKbdLayout : public KbdLayout {
public:
    LvovKbdLayout();

    MachineKey translateKey(HostKey key) override;
    MachineKey translateChar(unsigned ch, HostKey key, bool& shift, bool& lang) override;
};
