#include "bus/AddrSpaceMapper.h"

#include "core/PropertyParsers.h"

AddrSpaceMapper::AddrSpaceMapper(int pageCount) : pages(pageCount > 0 ? pageCount : 0, nullptr)
{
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
    if (page >= 0 && page < getPageCount())
        curPage = page;
}

void AddrSpaceMapper::setPage(int index, AddressableDevice* device)
{
    if (index >= 0 && index < getPageCount())
        pages[index] = device;
}

bool AddrSpaceMapper::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "page") {
        if (!values[0].isInt())
            return false;
        // A name that finds no bus device is refused, so no page ever leads to
        // a missing object.
        AddressableDevice* device = nullptr;
        if (!borrowObject(values[1], device))
            return false;
        setPage(static_cast<int>(values[0].asInt()), device);
        return true;
    }
    return false;
}
