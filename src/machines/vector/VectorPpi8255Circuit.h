#pragma once
// The wiring of the Vector's first 8255 (ports 00-03, registers in reverse
// order):
//
//   port A  out  the scroll register, and the keyboard rows (a 0 bit drives)
//   port B  out  bits 3-0 border colour, bit 4 the 512-pixel mode
//           in   the keyboard's columns (0 = key down)
//   port C  out  bit 0 tape out and sound, bit 3 the Rus/Lat lamp
//           in   bit 4 tape in; bits 5-7 Shift, Ctrl, Rus/Lat (0 while held)
//
// Properties: "crtRenderer" (the VectorRenderer), "keyboard" (the
// VectorKeyboard), "tapeSoundSource" (a GeneralSoundSource).
#include "devices/Ppi8255Circuit.h"

class GeneralSoundSource;
class VectorKeyboard;
class VectorRenderer;

class VectorPpi8255Circuit : public Ppi8255Circuit {
public:
    static constexpr uint8_t borderColorBits = 0x0F;
    static constexpr uint8_t mode512Bit = 0x10;
    static constexpr uint8_t tapeOutBit = 0x01;
    static constexpr uint8_t tapeInBit = 0x10;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortB() override;
    uint8_t getPortC() override;
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

private:
    GeneralSoundSource* tapeSoundSource = nullptr; // not owned
    VectorKeyboard* keyboard = nullptr;            // not owned
    VectorRenderer* crtRenderer = nullptr;         // not owned
};
