#include "bus/AddrSpaceMapper.h"

#include "bus/AddrSpace.h"
#include "core/PropertyParsers.h"

AddrSpaceMapper::AddrSpaceMapper(int pageCount) : pages(pageCount > 0 ? pageCount : 0, nullptr)
{
}

AddrSpaceMapper::~AddrSpaceMapper()
{
    AddrSpace::layoutChanged();
}

uint8_t AddrSpaceMapper::readByte(int addr)
{
    AddressableDevice* page = pages.empty() ? nullptr : pages[curPage];
    return page ? page->readByte(addr) : 0xFF;
}

void AddrSpaceMapper::writeByte(int addr, uint8_t value)
{
    if (AddressableDevice* page = pages.empty() ? nullptr : pages[curPage])
        page->writeByte(addr, value);
}

void AddrSpaceMapper::setCurPage(int page)
{
    if (page < 0 || page >= getPageCount())
        return;
    if (page != curPage && heldDirectly)
        AddrSpace::layoutChanged();
    curPage = page;
}

bool AddrSpaceMapper::setPage(int index, AddressableDevice* device)
{
    if (index < 0 || index >= getPageCount() || leadsTo(device, this))
        return false;
    pages[index] = device;
    // A processor may reach a page without a call per byte.
    AddrSpace::layoutChanged();
    return true;
}

void AddrSpaceMapper::appendTargets(std::vector<const AddressableDevice*>& targets) const
{
    for (const AddressableDevice* page : pages)
        if (page)
            targets.push_back(page);
}

bool AddrSpaceMapper::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "page") {
        // A name that finds no bus device is refused, so no page ever leads to
        // a missing object; so is one that leads back here. An index that
        // names no page is taken and changes nothing.
        AddressableDevice* device = nullptr;
        if (!values[0].isInt() || !borrowObject(values[1], device))
            return false;
        int index = -1;
        return !parseIntInRange(values[0], 0, getPageCount() - 1, index) || setPage(index, device);
    }
    return false;
}
