#include "machines/pk8000/Pk8000VideoRegister.h"

#include "core/PropertyParsers.h"
#include "machines/pk8000/Pk8000Renderer.h"

bool Pk8000VideoRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Offered to EmuObject, not AddressableDevice: a register has no mask or tag.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void Pk8000VideoRegister::writeByte(int addr, uint8_t v)
{
    value = v;
    if (crtRenderer)
        apply(*crtRenderer, addr, v);
}
