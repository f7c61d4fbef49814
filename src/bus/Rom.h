#pragma once
// Read-only memory filled from a file when it is created. Writes are ignored;
// the access tag is never touched. A file that cannot be read leaves no data
// (every read answers 0xFF); one shorter than the size leaves the bytes past
// its end 0xFF, as an unprogrammed EPROM reads. Both are reported in the log.
#include <cstdint>
#include <memory>
#include <string>

#include "core/AddressableDevice.h"

class Rom : public AddressableDevice {
public:
    static constexpr int maxSize = 0x100000; // as for Ram

    Rom(const std::string& fileName, int size);
    ~Rom() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override {}
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t* getBuffer() const { return data.get(); }
    int getSize() const { return data ? size : 0; }
    // The bytes the file supplied; those past them read erasedValue.
    int getFileSize() const { return fileSize; }

    uint8_t* directByte(int addr) const
    {
        if (addrMask)
            addr &= addrMask;
        return data && addr >= 0 && addr < size ? data.get() + addr : nullptr;
    }

    static constexpr uint8_t erasedValue = 0xFF;

private:
    int size;
    int fileSize = 0;
    std::unique_ptr<uint8_t[]> data;
};
