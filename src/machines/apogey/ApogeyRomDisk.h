#pragma once
// The Apogey's 512 KiB ROM disk on its second 8255 (EE00-EEFF): 16 pages of
// 32 KiB. The program writes the page number to port B, then the high
// address byte to port C with bit 7 rising, which latches the page; then
// each low address byte to port B, reading the byte on port A.
//
//   port A  read: the byte at page x 32768 + (C AND 7F) x 256 + B
//   port B  write: address bits 7-0
//   port C  write: address bits 14-8 = bits 6-0; a rising bit 7 also takes
//           the low four bits of the byte last written to port B as the page
//
// The image is read from its file once, when the disk is created; a missing
// file or the part past a short file's end reads 0xFF.
#include "devices/RkRomDisk.h"

class ApogeyRomDisk : public RkRomDisk {
public:
    static constexpr int apogeyImageSize = 0x80000;

    explicit ApogeyRomDisk(const std::string& fileName);

    uint8_t getPortA() override { return data[static_cast<size_t>(diskAddress)]; }
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

    int getAddress() const { return diskAddress; }

private:
    static constexpr uint8_t pageStrobe = 0x80;
    static constexpr int pageShift = 15;
    static constexpr int pageMask = 0x0F;

    int diskAddress = 0;  // 19 bits: page, bits 14-8 from port C, bits 7-0 from port B
    bool prevBit7 = false; // port C bit 7 at the previous write
};
