#pragma once
// The Specialist's screen memory: a Ram that keeps a colour byte beside every
// video byte. The board latches the colour lines with every write of the
// processor, so a colour change recolours only what is drawn afterwards. The
// colour comes from the main 8255's port C (SpecPpi8255Circuit) or, on the
// Specialist-MX, from its colour register (SpecMxColorRegister).
//
// A reset paints every byte's colour 0x70 and makes it the current one.
#include <cstdint>
#include <memory>

#include "bus/Ram.h"

class SpecVideoRam : public Ram {
public:
    static constexpr uint8_t resetColor = 0x70;

    explicit SpecVideoRam(int size);

    void writeByte(int addr, uint8_t value) override;
    void reset() override;

    void setColor(uint8_t value) { color = value; }
    uint8_t getColor() const { return color; }
    uint8_t* getColorBuffer() const { return colorBuffer.get(); }

private:
    std::unique_ptr<uint8_t[]> colorBuffer; // one colour byte a video byte
    uint8_t color = 0;                      // latched with every write
};
