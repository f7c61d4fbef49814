#pragma once
// The base of the character-screen renderers: a main font (the machine's
// character generator) and an alternate font read whole from files, and the
// choice between the faithful primary rendering and the cleaner alternate one.
// The layout of the font bytes is the business of the derived renderers. A
// font that cannot be read is reported with the path it was looked for at.
#include <cstdint>

#include "devices/CrtRenderer.h"

class TextCrtRenderer : public CrtRenderer {
public:
    ~TextCrtRenderer() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    void renderFrame() override;
    void toggleAltRenderer() override;

    virtual void renderPrimaryFrame() = 0;
    virtual void renderAltFrame() = 0;

protected:
    uint8_t* font = nullptr;    // whole main font file, owned; null until read
    uint8_t* altFont = nullptr; // whole alternate font file, owned
    bool altRenderer = false;   // renderFrame draws the alternate way
    int fontSize = 0;           // sizes in bytes of the two font buffers
    int altFontSize = 0;
    // Counts the fonts read: a buffer read anew may sit where the old one did.
    uint64_t fontLoads = 0;

private:
    static void loadFont(const PropertyValue& fileName, uint8_t*& buffer, int& size);
};
