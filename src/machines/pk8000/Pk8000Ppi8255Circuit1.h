#pragma once
// The wiring of the PK8000's first 8255 (ports 80-83):
//
//   port A  out  the page of each 16 KiB memory window, two bits a window:
//                bits 1-0 window 0 (0000-3FFF) ... bits 7-6 window 3
//   port B  in   the selected keyboard row, 0 for each held key
//   port C  out  bits 3-0 the keyboard row (above 9: row 0), bit 4 the tape
//                motor, bit 6 the tape output, bit 7 the beeper
//
// Each wiring does nothing while its object is missing: a window without a
// mapper keeps its page, a missing keyboard reads as no key held.
//
// Properties: "bank" (window 0-3, AddrSpaceMapper; other windows are
// ignored), "keyboard" (Pk8000Keyboard), "tapeSoundSource" and
// "beepSoundSource" (GeneralSoundSource).
#include "devices/Ppi8255Circuit.h"

class AddrSpaceMapper;
class GeneralSoundSource;
class Pk8000Keyboard;

class Pk8000Ppi8255Circuit1 : public Ppi8255Circuit {
public:
    static constexpr int windowCount = 4;
    static constexpr uint8_t rowBits = 0x0F;
    static constexpr uint8_t tapeOutBit = 0x40;
    static constexpr uint8_t beeperBit = 0x80;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortB() override;
    void setPortA(uint8_t value) override;
    void setPortC(uint8_t value) override;

    void setBank(int index, AddrSpaceMapper* mapper);

private:
    GeneralSoundSource* tapeSoundSource = nullptr; // not owned
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
    Pk8000Keyboard* keyboard = nullptr;            // not owned
    AddrSpaceMapper* bankMappers[windowCount] = {}; // not owned
};
