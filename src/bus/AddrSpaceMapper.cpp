#include "bus/AddrSpaceMapper.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

#include "bus/AddrSpace.h"
#include "core/PropertyParsers.h"

AddrSpaceMapper::AddrSpaceMapper(int pageCount)
    : pages(pageCount > 0 ? pageCount : 0, nullptr), tables(pages.size())
{
}

AddrSpaceMapper::~AddrSpaceMapper()
{
    AddrSpace::layoutChanged();
}

uint8_t AddrSpaceMapper::readByte(int addr)
{
    AddressableDevice* page = currentPage();
    return page ? page->readByte(addr) : 0xFF;
}

void AddrSpaceMapper::writeByte(int addr, uint8_t value)
{
    if (AddressableDevice* page = currentPage())
        page->writeByte(addr, value);
}

void AddrSpaceMapper::setCurPage(int page)
{
    if (page < 0 || page >= getPageCount() || page == curPage)
        return;
    curPage = page;
    showPage();
}

bool AddrSpaceMapper::hasDirectPages() const
{
    return typeid(*this) == typeid(AddrSpaceMapper);
}

void AddrSpaceMapper::buildDirectPages()
{
    showPage();
}

void AddrSpaceMapper::showPage()
{
    // A derived mapper serves accesses its own way: nobody reads its pages.
    if (pages.empty() || !hasDirectPages())
        return;
    std::unique_ptr<PageTables>& made = tables[curPage];
    if (!made)
        made = std::make_unique<PageTables>();
    PageTables& t = *made;
    if (t.generation != getLayoutGeneration()) {
        AddressableDevice* device = pages[curPage];
        for (int page = 0; page < directPageCount; ++page) {
            const int start = page << directPageBits;
            t.read[page] = device ? directPageOf(device, start, false, &t.readTags[page]) : nullptr;
            t.write[page] = device ? directPageOf(device, start, true, &t.writeTags[page]) : nullptr;
        }
        t.generation = getLayoutGeneration();
    }
    std::copy(std::begin(t.read), std::end(t.read), readPages);
    std::copy(std::begin(t.write), std::end(t.write), writePages);
    std::copy(std::begin(t.readTags), std::end(t.readTags), readTags);
    std::copy(std::begin(t.writeTags), std::end(t.writeTags), writeTags);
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
