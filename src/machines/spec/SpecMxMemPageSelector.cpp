/*
 * Turns a processor write into a page change of the borrowed mapper: the address picks the kind of
 * page, and the value counts only for a RAM-disk page in "8banks" mode.
 */
#include "machines/spec/SpecMxMemPageSelector.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"

namespace {
// The position is the mode number setProperty tests, so "1bank" has to stay at index 1.
const char* const modeWords[] = {"8banks", "1bank"};
constexpr uint8_t ramDiskPageBits = 0x07;
} // namespace

bool SpecMxMemPageSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "mapper") {
        return borrowObject(values[0], mapper);
    }
    if (propertyName == "mode") {
        int mode = parseEnum(values[0], modeWords);
        if (mode < 0)
            return false;
        oneBank = mode == 1;
        return true;
    }
    return false;
}

void SpecMxMemPageSelector::select(int page)
{
    if (mapper)
        mapper->setCurPage(page);
}

void SpecMxMemPageSelector::writeByte(int addr, uint8_t value)
{
    switch (addr) {
    case 0:
        select(ramPage);
        break;
    case 1:
        // With eight banks the value 0x0D keeps 5 and selects page 7; the mask holds the result
        // within pages 2-9.
        select(firstRamDiskPage + (oneBank ? 0 : value & ramDiskPageBits));
        break;
    default:
        select(romPage);
        break;
    }
}

void SpecMxMemPageSelector::reset()
{
    select(romPage);
}
