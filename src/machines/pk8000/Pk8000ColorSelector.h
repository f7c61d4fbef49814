#pragma once
// Port 88: the foreground colour in the low nibble, the background in the
// high one, taken from the raster position where the beam is.
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000VideoRegister.h"

class Pk8000ColorSelector : public Pk8000VideoRegister {
protected:
    void apply(Pk8000Renderer& renderer, int, uint8_t v) override { renderer.setColors(v & 0x0F, v >> 4); }
};
