/*
 * Turns the two properties into calls on the image, keeping name and flag so that either can
 * change alone and the reopened image gets both.
 */
#include "devices/ImageMedium.h"

#include "core/PropertyParsers.h"
#include "host/Pal.h"

bool ImageMedium::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "imageFile")
        return openImage(values[0].asString());
    if (propertyName == "readOnly") {
        bool value = false;
        if (!parseYesNo(values[0], value))
            return false;
        setReadOnly(value);
        return true;
    }
    return false;
}

std::string ImageMedium::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "imageFile")
        return fileName;
    if (propertyName == "readOnly")
        return yesNo(readOnly);
    return EmuObject::getPropertyValue(propertyName);
}

bool ImageMedium::openImage(const std::string& name)
{
    // The name is kept even when the open fails, so a later change of readOnly tries it again.
    fileName = name;
    return image.open(palMakeFullPath(name), readOnly, what);
}

void ImageMedium::setReadOnly(bool value)
{
    // Setting the same value again must not close and reopen the image.
    if (value == readOnly)
        return;
    readOnly = value;
    if (!fileName.empty())
        openImage(fileName);
}
