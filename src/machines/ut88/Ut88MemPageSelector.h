#pragma once
// The UT-88's RAM-disk page register (I/O port 40, written only): a 0 in the
// low four bits selects a bank, the lowest 0 winning; all four 1 switch the
// RAM disk off.
//
//   low nibble  xxx0   xx01   x011   0111   1111
//   page        1      2      4      8      0
//
// The mapper has five pages, so page 8 is refused and the selection stays:
// of the four banks the register names (FE, FD, FB, F7), the fourth cannot be
// reached. Reads answer 0xFF.
//
// Property: "mapper" (an AddrSpaceMapper), after those of EmuObject. Before it
// is set a write selects nothing.
#include "core/AddressableDevice.h"

class AddrSpaceMapper;

class Ut88MemPageSelector : public AddressableDevice {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

    // The page a written value selects.
    static int pageFor(uint8_t value);

private:
    AddrSpaceMapper* mapper = nullptr; // not owned
};
