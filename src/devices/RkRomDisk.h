#pragma once
// The ROM disk of the RK-86 family on an 8255: the program puts a 16-bit
// address on ports B (low byte) and C (high byte) and reads the byte there on
// port A. The image is read from its file once, when the disk is created; a
// missing file or the part past a short file's end reads 0xFF, as unprogrammed
// ROM does.
//
//   port A  read: the byte at the address
//   port B  write: address bits 7-0
//   port C  write: address bits 15-8
#include <cstdint>
#include <string>
#include <vector>

#include "devices/Ppi8255Circuit.h"

class RkRomDisk : public Ppi8255Circuit {
public:
    static constexpr int imageSize = 0x10000;
    static constexpr uint8_t erasedValue = 0xFF;

    explicit RkRomDisk(const std::string& fileName);

    uint8_t getPortA() override { return data[address]; }
    uint8_t getPortB() override { return 0xFF; }
    uint8_t getPortC() override { return 0xFF; }
    void setPortA(uint8_t value) override { (void)value; }
    void setPortB(uint8_t value) override { address = static_cast<uint16_t>((address & 0xFF00) | value); }
    void setPortC(uint8_t value) override { address = static_cast<uint16_t>((address & 0x00FF) | (value << 8)); }

protected:
    // For larger disks of the family, addressed their own way.
    RkRomDisk(const std::string& fileName, int size);

    std::vector<uint8_t> data;
    uint16_t address = 0;
};
