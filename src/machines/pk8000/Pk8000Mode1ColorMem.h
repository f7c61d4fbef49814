#pragma once
// Ports A0-BF: mode 1's colour table, one byte per group of 8 character codes
// (foreground in the low nibble). Writes reach it only in mode 1 and only
// while the picture is blanked; it reads back, 0 without a renderer.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000Mode1ColorMem : public Pk8000VideoRegister {
public:
    uint8_t readByte(int addr) override
    {
        return crtRenderer ? crtRenderer->readMode1Color(addr & (Pk8000Renderer::colorTableSize - 1)) : 0;
    }

protected:
    void apply(Pk8000Renderer& renderer, int addr, uint8_t v) override
    {
        if (renderer.getMode() == 1)
            renderer.writeMode1Color(addr & (Pk8000Renderer::colorTableSize - 1), v);
    }
};
