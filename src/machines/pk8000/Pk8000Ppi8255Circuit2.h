#pragma once
// The wiring of the PK8000's second 8255 (ports 84-87), the video control:
//
//   port A  out  bits 5-4 the mode (00: 1, 01: 2, 10: 0, 11: 3),
//                bits 7-6 the memory bank the video reads
//   port C  out  bit 4: 1 shows the picture, 0 blanks it
//
// Everything else is the default circuit's. Without a renderer the writes are
// only remembered.
//
// Property: "crtRenderer" (a Pk8000Renderer).
#include "devices/Ppi8255Circuit.h"

class Pk8000Renderer;

class Pk8000Ppi8255Circuit2 : public Ppi8255Circuit {
public:
    static constexpr uint8_t modeBits = 0x30;
    static constexpr uint8_t graphicsBit = 0x10;
    static constexpr uint8_t wideTextBit = 0x20;
    static constexpr int bankShift = 6;
    static constexpr uint8_t pictureOnBit = 0x10;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void setPortA(uint8_t value) override;
    void setPortC(uint8_t value) override;

    // The mode that port A's bits 5-4 select.
    static int modeOf(uint8_t portA);

private:
    Pk8000Renderer* crtRenderer = nullptr; // not owned
};
