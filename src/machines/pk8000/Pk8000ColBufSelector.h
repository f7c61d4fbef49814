#pragma once
// Port 93: the graphics colour table's base, 0x2000 when bit 3 is 0, else 0,
// as for the pattern table.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000ColBufSelector : public Pk8000VideoRegister {
protected:
    void apply(Pk8000Renderer& renderer, int, uint8_t v) override
    {
        renderer.setColBufBase(static_cast<uint16_t>((~v & 0x08) << 10));
    }
};
