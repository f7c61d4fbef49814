#pragma once
// The base of the drives and cards whose medium is a raw image file: the
// file and the two properties that choose it.
//
// Properties (offered to EmuObject first):
//   "imageFile"  the image, relative names from the program's directory;
//                refused when it does not open
//   "readOnly"   "yes"/"no"; a change reopens the image
#include <string>

#include "core/EmuObject.h"
#include "devices/ImageFile.h"

class ImageMedium : public EmuObject {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool openImage(const std::string& name);
    void setReadOnly(bool value);

protected:
    // what: how messages name the medium ("ATA disk image").
    explicit ImageMedium(std::string what) : what(std::move(what)) {}

    ImageFile image;

private:
    std::string what;
    std::string fileName; // as configured
    bool readOnly = false;
};
