#pragma once
// Port 90: the text buffer's base in the video bank, in 1 KiB steps.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000TxtBufSelector : public Pk8000VideoRegister {
protected:
    void apply(Pk8000Renderer& renderer, int, uint8_t v) override
    {
        renderer.setTxtBufBase(static_cast<uint16_t>((v & 0x0F) << 10));
    }
};
