#include "core/PlatformCore.h"

#include "core/PropertyParsers.h"
#include "host/EmuWindow.h"

bool PlatformCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "window") {
        // A name that finds nothing leaves the core without a window; one that
        // finds an object of another class is refused, so nothing but a real
        // window is ever drawn to.
        EmuObject* object = findEmuObject(values[0].asString());
        EmuWindow* newWindow = dynamic_cast<EmuWindow*>(object);
        if (object && !newWindow)
            return false;
        window = newWindow;
        return true;
    }
    return false;
}
