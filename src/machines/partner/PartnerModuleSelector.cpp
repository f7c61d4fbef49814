/*
 * Turns a byte written to the select register into a page number and puts that page on the three
 * mappers together, so the module windows move as one.
 */
#include "machines/partner/PartnerModuleSelector.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"

namespace {
constexpr int moduleLines = 4;
}

bool PartnerModuleSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "mappers") {
        // All three or none: a module window left unswitched would show
        // another module's page.
        if (values.size() != mapperCount)
            return false;
        AddrSpaceMapper* found[mapperCount] = {};
        // Names are resolved into a local array first, so a name that fails leaves the mappers set
        // earlier untouched.
        for (int i = 0; i < mapperCount; ++i)
            if (!borrowObject(values[i], found[i]))
                return false;
        for (int i = 0; i < mapperCount; ++i)
            mappers[i] = found[i];
        return true;
    }
    return false;
}

int PartnerModuleSelector::pageFor(uint8_t value)
{
    // The lowest clear bit wins: 0xF9 (bits 1 and 2 clear) gives page 1, 0xF7 gives 3.
    for (int line = 0; line < moduleLines - 1; ++line)
        if (!(value & (1 << line)))
            return line;
    return (value & (1 << (moduleLines - 1))) ? noModulePage : moduleLines - 1;
}

void PartnerModuleSelector::writeByte(int, uint8_t value)
{
    const int page = pageFor(value);
    for (AddrSpaceMapper* mapper : mappers)
        if (mapper)
            mapper->setCurPage(page);
}
