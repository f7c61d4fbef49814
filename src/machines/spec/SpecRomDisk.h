#pragma once
// The Specialist's 64 KiB ROM disk behind a second 8255: the program puts the
// address on ports A (low byte) and C (high byte) and reads the byte there on
// port B.
//
//   port A  write: address bits 7-0
//   port B  read: the byte at the address
//   port C  write: address bits 15-8
//
// The image is read once, when the disk is made (the first creation
// parameter, relative to the program's directory); a missing file or the
// part past a short file's end reads 0xFF, as unprogrammed ROM does. A disk
// made without a file name has no image and reads 0xFF.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/Ppi8255Circuit.h"

class SpecRomDisk : public Ppi8255Circuit {
public:
    static constexpr int imageSize = 0x10000;
    static constexpr uint8_t erasedValue = 0xFF;

    SpecRomDisk() = default;
    explicit SpecRomDisk(const std::string& fileName);

    uint8_t getPortA() override { return erasedValue; }
    uint8_t getPortB() override { return image.empty() ? erasedValue : image[address]; }
    uint8_t getPortC() override { return erasedValue; }
    void setPortA(uint8_t value) override { address = static_cast<uint16_t>((address & 0xFF00) | value); }
    void setPortB(uint8_t value) override { (void)value; }
    void setPortC(uint8_t value) override { address = static_cast<uint16_t>((address & 0x00FF) | value << 8); }

private:
    std::vector<uint8_t> image; // imageSize bytes, or none
    uint16_t address = 0;
};
