#pragma once
// Read-write memory: a zero-filled byte array of a given size that reports its
// access tag (property "tag") on every access, so that wait-state models can
// tell it from other memories. Addresses are ANDed with addrMask when it is set
// (so a small memory mirrors itself); an address outside the array after that,
// a negative one included, reads 0xFF and drops writes. Renderers and loaders
// use the buffer directly (getBuffer, getSize).
#include <cstdint>
#include <memory>

#include "core/AddressableDevice.h"

class Ram : public AddressableDevice {
public:
    // The largest memory a configuration may create: four times the 256 KiB
    // of the largest machine, and an allocation any host can make.
    static constexpr int maxSize = 0x100000;

    explicit Ram(int size);
    ~Ram() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t* getBuffer() const { return data.get(); }
    int getSize() const { return size; }

    // The byte behind addr after masking, null outside the array.
    uint8_t* directByte(int addr) const
    {
        if (addrMask)
            addr &= addrMask;
        return addr >= 0 && addr < size ? data.get() + addr : nullptr;
    }

private:
    int size;
    std::unique_ptr<uint8_t[]> data;
};
