#pragma once
// Port 91: the symbol generator's base (in mode 2 the name table's), in 2 KiB
// steps. Written after a line's last character it applies from the next line.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000SymGenBufSelector : public Pk8000VideoRegister {
protected:
    void apply(Pk8000Renderer& renderer, int, uint8_t v) override
    {
        renderer.setSymGenBase(static_cast<uint16_t>((v & 0x0E) << 10));
    }
};
