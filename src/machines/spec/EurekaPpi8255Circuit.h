#pragma once
// The Eureka's one 8255 carries the Specialist's keyboard, tape and beeper
// wiring (SpecPpi8255Circuit) and also a 32 KiB ROM disk and the screen's
// mode, on the same lines:
//
//   port A     keyboard columns 0-7, and ROM-disk address bits 0-7
//   port C     bits 0-6: ROM-disk address bits 8-14 (bits 0-3 also the
//              keyboard's columns 8-11); bit 6: colour mode (1) or mono;
//              bit 7: the ROM disk on (1), besides the tape output
//   port B     the keyboard's rows, NR and tape in, ANDed with the ROM disk's
//              byte while the disk is on
//
// The image is the first creation parameter, read once from the program's
// directory; a missing file reads 0xFF. Address bit 15 is always 0, so only
// the first 32 KiB of a larger image are reached.
//
// Properties: those of SpecPpi8255Circuit, then "crtRenderer" (an
// EurekaRenderer, whose mode port C bit 6 sets).
#include <memory>
#include <string>

#include "machines/spec/SpecPpi8255Circuit.h"

class EurekaRenderer;
class SpecRomDisk;

class EurekaPpi8255Circuit : public SpecPpi8255Circuit {
public:
    static constexpr uint8_t colorModeBit = 0x40;
    static constexpr uint8_t romDiskOnBit = 0x80;

    explicit EurekaPpi8255Circuit(const std::string& romDiskFileName);
    ~EurekaPpi8255Circuit() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortB() override;
    void setPortA(uint8_t value) override;
    void setPortC(uint8_t value) override;

private:
    std::unique_ptr<SpecRomDisk> romDisk;
    bool romDiskEnabled = true;
    EurekaRenderer* crtRenderer = nullptr; // not owned
};
