#include "core/PropertyParsers.h"

bool parseYesNo(const PropertyValue& value, bool& out)
{
    if (value.asString() == "yes") {
        out = true;
        return true;
    }
    if (value.asString() == "no") {
        out = false;
        return true;
    }
    return false;
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}
