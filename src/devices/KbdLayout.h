#pragma once
// A machine's keyboard layout: turns host keys, or the characters they type,
// into MachineKeys and sets them in the machine's Keyboard.
//
//   "qwerty"  by key position, Latin letters where the host key shows them
//   "jcuken"  by key position, letters where a Russian host keyboard shows the
//             Cyrillic letter that the machine key carries
//   "smart"   by the character typed: the key that types it is pressed with the
//             machine's Shift and language keys as the character needs; keys
//             that type nothing (arrows, function keys, Shift) go by position
//
// The tables here are the ones every machine shares; derived layouts consult
// them first and add their own keys.
#include <cstddef>

#include "core/EmuObject.h"
#include "devices/MachineKey.h"
#include "host/HostKey.h"

class Keyboard;

// A host key and the machine key it gives: a row of a layout's key tables.
struct HostKeyPair {
    HostKey host;
    MachineKey machine;
};

class KbdLayout : public EmuObject {
public:
    enum Layout { LAYOUT_QWERTY = 0, LAYOUT_JCUKEN = 1, LAYOUT_SMART = 2 };

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    virtual MachineKey translateKey(HostKey key);
    virtual MachineKey translateChar(unsigned ch, HostKey key, bool& shift, bool& lang);
    virtual bool handleSpecialKey(HostKey key);

    // Every key event of the machine's window: key-down and key-up come with ch
    // 0; a typed character follows its key-down as (HK_NONE, true, ch) and is
    // released as (HK_NONE, false, ch) just before the next key-up.
    void processKey(HostKey key, bool pressed, unsigned ch);
    void resetKeys();

    void setLayout(int mode) { layout = mode; }
    int getLayout() const { return layout; }
    // A keyboard that has a joystick reads it from the keypad only when this is set.
    bool isNumpadJoystick() const { return numpadJoystick; }

    MachineKey translateCommonKey(HostKey key) const;
    static MachineKey translateCommonChar(unsigned ch, bool& shift, bool& lang);

protected:
    // The machine key that pairs give host key, MK_NONE when they give none.
    template <size_t N>
    static MachineKey keyFrom(const HostKeyPair (&pairs)[N], HostKey key)
    {
        for (const HostKeyPair& pair : pairs)
            if (pair.host == key)
                return pair.machine;
        return MK_NONE;
    }
    // The positional translation of a layout with keys of its own around the
    // shared tables: a key of first wins over them, one of last only fills
    // their gaps.
    template <size_t F, size_t L>
    MachineKey translateAround(const HostKeyPair (&first)[F], HostKey key, const HostKeyPair (&last)[L]) const
    {
        if (MachineKey own = keyFrom(first, key); own != MK_NONE)
            return own;
        if (MachineKey common = translateCommonKey(key); common != MK_NONE)
            return common;
        return keyFrom(last, key);
    }

    bool numpadJoystick = false;  // the keypad gives joystick keys
    bool langKeyIsToggle = false; // two language keys (MK_K98 / MK_K99) instead of MK_RUSLAT

private:
    Keyboard* machineKeyboard() const;
    void typeCharacter(Keyboard& kb, MachineKey key, bool pressed, bool shiftNeeded, bool langNeeded);
    void pressByPosition(Keyboard& kb, HostKey key, bool pressed);

    int layout = LAYOUT_QWERTY;
    bool shiftPressed = false;      // a host Shift is held (smart)
    bool langPressed = false;       // the host key giving MK_RUSLAT is held (smart)
    bool langState = false;         // the language a toggling machine is in (smart)
    MachineKey lastMachineKey = MK_NONE; // what the last smart key-down pressed by position
    HostKey lastHostKey = HK_NONE;
};
