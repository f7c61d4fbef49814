#pragma once
// The Eureka's screen: 384 x 256 from a plain video memory kept column by
// column as on the Specialist, in one of two modes that the 8255 chooses
// (port C bit 6, through EurekaPpi8255Circuit):
//
//   mono    a bit a pixel, bit 7 leftmost: lit grey, unlit black
//   colour  two bits a pair of pixels, bits 7-6 leftmost: black, blue, red
//           or green, 192 x 256 in effect
//
// A new mode shows at the next frame. There is no colour toggle: the program
// alone chooses. Properties: "videoRam" (a Ram), "visibleArea"; "crtMode"
// reads "Mono 384×256@50.08Hz" or "Color 384×256@50.08Hz".
#include <cstdint>

#include "machines/spec/SpecBitmapRenderer.h"

class Ram;

class EurekaRenderer : public SpecBitmapRenderer {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void setColorMode(bool color) { colorMode = color; }
    bool getColorMode() const { return colorMode; }

protected:
    Inputs currentInputs() const override;
    void drawColumn(const Inputs& in, uint32_t* top, int stride, int c) override;

private:
    Ram* videoRam = nullptr; // not owned
    bool colorMode = false;
};
