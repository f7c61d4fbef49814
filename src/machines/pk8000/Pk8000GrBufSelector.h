#pragma once
// Port 92: the graphics pattern table's base, 0x2000 when bit 3 is 0 (the ROM
// writes the complement of the base it means), else 0.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000GrBufSelector : public Pk8000VideoRegister {
protected:
    void apply(Pk8000Renderer& renderer, int, uint8_t v) override
    {
        renderer.setGrBufBase(static_cast<uint16_t>((~v & 0x08) << 10));
    }
};
