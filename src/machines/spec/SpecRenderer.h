#pragma once
// The Specialist's screen: 384 x 256 pixels from a SpecVideoRam, each video
// byte coloured by the colour byte latched beside it. Colour modes
// ("colorMode"):
//
//   "mono"    lit pixels grey, the colour byte unused
//   "4color"  lit pixels coloured by colour bits 7-6 (white, red, green, blue)
//   "8color"  by colour bits 7, 6 and 4, each taking away red, green, blue
//   "mx"      the Specialist-MX: the colour byte's high nibble colours the
//             lit pixels, its low nibble the others, from a 16-colour palette
//
// Unlit pixels are black except in "mx". Without a video RAM ("screenMemory",
// which must be a SpecVideoRam) the picture is black. The colour toggle goes
// mono, 4color, 8color and round; "mx" stays.
#include <cstdint>

#include "machines/spec/SpecBitmapRenderer.h"

class SpecVideoRam;

class SpecRenderer : public SpecBitmapRenderer {
public:
    enum ColorMode { COLOR_MONO = 0, COLOR_4 = 1, COLOR_8 = 2, COLOR_MX = 3 };

    SpecRenderer();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    void toggleColorMode() override;

    int getColorMode() const { return colorMode; }

protected:
    int colorModeNumber() const override { return colorMode; }
    void chooseColorMode(int number) override { colorMode = number; }
    Inputs currentInputs() const override;
    void drawColumn(const Inputs& in, uint32_t* top, int stride, int c) override;

private:
    // The colours of the lit and unlit pixels of a video byte, by its colour
    // byte, in the current mode.
    void fillColorTables();

    SpecVideoRam* videoRam = nullptr; // not owned
    int colorMode = COLOR_8;
    int tablesMode = -1; // the mode the tables below are for
    uint32_t litColors[256] = {};
    uint32_t unlitColors[256] = {};
};
