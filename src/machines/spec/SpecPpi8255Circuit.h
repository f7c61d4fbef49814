#pragma once
// The wiring of the Specialist's main 8255 (F800-FFFF):
//
//   port A     keyboard columns 0-7 (0 = driven), or read: rows' keys of
//              columns 0-7 (0 = held) when the rows are driven on port B
//   port B     bits 7-2 rows 5-0 (0 = held key in a driven column; as
//              outputs, 0 drives the row), bit 1 NR (0 = held), bit 0 tape in
//              (the inverse of the tape level)
//   port C     bits 3-0 keyboard columns 8-11 (either way, as port A),
//              bit 5 beeper, bit 7 tape out; bits 7, 6 and 4 are also the
//              colour latched with every later video write
//
// The firmware scans either way round: mode 0x82 drives the columns and
// reads the rows, mode 0x91 drives the rows and reads the columns. Every mode
// word zeroes port C, and with it the beeper, the tape output and the colour.
//
// Properties: "specKeyboard", "videoRam" (a SpecVideoRam, for the colour),
// "tapeSoundSource", "beepSoundSource". Without a keyboard no key is held;
// a missing sound source or video RAM is simply not driven.
#include <cstdint>

#include "devices/Ppi8255Circuit.h"

class GeneralSoundSource;
class SpecKeyboard;
class SpecVideoRam;

class SpecPpi8255Circuit : public Ppi8255Circuit {
public:
    static constexpr uint8_t tapeInBit = 0x01;
    static constexpr uint8_t nrKeyUpBit = 0x02;
    static constexpr uint8_t beeperBit = 0x20;
    static constexpr uint8_t tapeOutBit = 0x80;
    static constexpr uint8_t colorBits = 0xD0;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortA() override;
    uint8_t getPortB() override;
    uint8_t getPortC() override;
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;
    void setPortAMode(bool isInput) override;
    void setPortBMode(bool isInput) override;
    void setPortCLoMode(bool isInput) override;

private:
    void driveColumns();
    uint16_t heldInDrivenRows() const;

    GeneralSoundSource* tapeSoundSource = nullptr; // not owned
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
    SpecKeyboard* keyboard = nullptr;              // not owned
    SpecVideoRam* videoRam = nullptr;              // not owned
    uint16_t columnLatch = 0;  // bits 0-7 port A, bits 8-11 port C bits 0-3
    bool portAInput = false;
    bool portBInput = false;
    bool portCLoInput = false;
};
