#pragma once
// What the tape hooks share: a hook at the entry of a ROM tape routine that
// does the routine's work at the byte level through its tape redirector and
// returns from the routine at once, so that loading and saving through the
// machine's own commands take no emulated tape time and work on files.
//
// A hook stands aside (answers false, the ROM routine runs) when it is
// disabled, when its signature does not match (another ROM), without a
// redirector, while the redirector is cancelled (no file chosen, a sound file
// handed to the tape player) and, for most hooks, while the tape player plays:
// the ROM then works on the emulated tape signal.
//
// Registers: A is the high byte of AF, the carry flag bit 0 of F.
#include <cstdint>

#include "cpu/CpuHook.h"

class Cpu8080Compatible;
class TapeRedirector;

class TapeHook : public CpuHook {
public:
    using CpuHook::CpuHook;

    // "tapeRedirector" must name a tape redirector.
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    // The 8-byte marker that begins every block of an MSX-style CAS file, at
    // a file offset that is a multiple of 8.
    static constexpr int casMarkerSize = 8;
    static constexpr uint8_t casBlockMarker[casMarkerSize] = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74};
    // Every Lvov tape file begins with it.
    static constexpr int lvovSignatureSize = 9;
    static constexpr uint8_t lvovSignature[lvovSignatureSize] = {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/'};
    // The sync byte of the RK tape format.
    static constexpr uint8_t rkSyncByte = 0xE6;

protected:
    // "outReg": "A" or "C", any other word refused; flag = the register named
    // is the one given as other.
    static bool parseOutReg(const PropertyValue& value, bool& flag, const char* other);

    // The guard, a redirector and a processor to work on.
    bool ready();
    TapeRedirector* redirector() const;
    // Whether the emulation's tape player is playing a file.
    static bool wavPlaying();
    // Opens a file when none is open; false when the redirector is cancelled
    // afterwards (dialog cancelled, open failed, a sound file chosen).
    bool openOnDemand();

    Cpu8080Compatible* processor() const;
    uint8_t regA() const;
    uint8_t regC() const;
    void setA(uint8_t value);
    // A = value and the carry as given, the other flags kept.
    void setAWithCarry(uint8_t value, bool carry);
    void setCarry(bool carry);
    // Returns from the routine in its place: the hook took the step.
    bool returnFromRoutine();
};
