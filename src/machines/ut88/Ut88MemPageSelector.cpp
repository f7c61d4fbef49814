/*
 * Decodes a written byte into a page number by its lowest clear bit and hands that to the mapper.
 */
#include "machines/ut88/Ut88MemPageSelector.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"

namespace {
constexpr int bankBits = 4;
}

bool Ut88MemPageSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Only EmuObject's properties: the register takes no addrMask or tag.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "mapper")
        return borrowObject(values[0], mapper);
    return false;
}

int Ut88MemPageSelector::pageFor(uint8_t value)
{
    // 0xFD has bit 0 set and bit 1 clear: page 2. In 0xFC both are clear and bit 0 wins: page 1.
    for (int bit = 0; bit < bankBits; ++bit)
        if (!(value & (1 << bit)))
            return 1 << bit;
    return 0;
}

void Ut88MemPageSelector::writeByte(int, uint8_t value)
{
    if (mapper)
        mapper->setCurPage(pageFor(value));
}
