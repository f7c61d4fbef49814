#include "devices/TextCrtRenderer.h"

#include "core/LogStream.h"
#include "core/PropertyParsers.h"
#include "host/Pal.h"

TextCrtRenderer::~TextCrtRenderer()
{
    delete[] font;
    delete[] altFont;
}

// A font set a second time replaces the first at once; an unreadable file
// leaves no font at all rather than the stale one, so what is drawn always
// matches the configuration that was read last. The user needs to know which
// file to put where; one piece, so that the lite program shows it on one line.
void TextCrtRenderer::loadFont(const PropertyValue& fileName, uint8_t*& buffer, int& size)
{
    delete[] buffer;
    buffer = nullptr;
    size = 0;
    int readSize = 0;
    uint8_t* data = palReadFile(fileName.asString(), readSize);
    if (!data) {
        logStream << "Font file \"" + fileName.asString() + "\" cannot be read (looked for at " +
                         palMakeFullPath(fileName.asString()) + ")\n";
        return;
    }
    buffer = data;
    size = readSize;
}

bool TextCrtRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (CrtRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "font") {
        loadFont(values[0], font, fontSize);
        ++fontLoads;
        return true;
    }
    if (propertyName == "altFont") {
        loadFont(values[0], altFont, altFontSize);
        ++fontLoads;
        return true;
    }
    if (propertyName == "altRenderer")
        return parseYesNo(values[0], altRenderer);
    return false;
}

std::string TextCrtRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "altRenderer")
        return yesNo(altRenderer);
    return CrtRenderer::getPropertyValue(propertyName);
}

void TextCrtRenderer::renderFrame()
{
    swapBuffers();
    if (altRenderer)
        renderAltFrame();
    else
        renderPrimaryFrame();
}

void TextCrtRenderer::toggleAltRenderer()
{
    altRenderer = !altRenderer;
}
