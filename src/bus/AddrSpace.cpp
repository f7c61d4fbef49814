#include "bus/AddrSpace.h"

#include <algorithm>
#include <typeinfo>

#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "core/PropertyParsers.h"

namespace {

enum RangeKind { bothTables, readTable, writeTable };

} // namespace

AddrSpace::~AddrSpace()
{
    layoutChanged();
}

void AddrSpace::insertRange(RangeTable& table, int first, int last, AddressableDevice* device, int offset)
{
    // Before the first range that starts higher: equal starts keep their order
    // of addition, so the one added last is the candidate.
    auto at = std::upper_bound(table.firsts.begin(), table.firsts.end(), first);
    size_t index = static_cast<size_t>(at - table.firsts.begin());
    table.firsts.insert(table.firsts.begin() + index, first);
    table.sizes.insert(table.sizes.begin() + index, last - first + 1);
    table.devices.insert(table.devices.begin() + index, device);
    table.offsets.insert(table.offsets.begin() + index, offset);
    layoutChanged();
}

int AddrSpace::findRange(const RangeTable& table, int addr, int* deviceAddr)
{
    // A device is mostly asked again and again (a keyboard polled, a port
    // written in a loop): the range found last serves when it holds addr and
    // no later range starts at or below it, as the search would find.
    const int last = table.lastFound;
    const int count = static_cast<int>(table.firsts.size());
    if (last < count) {
        const int distance = addr - table.firsts[last];
        if (distance >= 0 && distance < table.sizes[last] && (last + 1 == count || table.firsts[last + 1] > addr)) {
            *deviceAddr = distance + table.offsets[last];
            return last;
        }
    }
    // The candidate is the last range starting at or below addr.
    auto above = std::upper_bound(table.firsts.begin(), table.firsts.end(), addr);
    if (above == table.firsts.begin())
        return -1;
    int index = static_cast<int>(above - table.firsts.begin()) - 1;
    int distance = addr - table.firsts[index];
    if (distance >= table.sizes[index])
        return -1;
    *deviceAddr = distance + table.offsets[index];
    table.lastFound = index;
    return index;
}

inline AddressableDevice* AddrSpace::servingDevice(int addr, bool forWrite, int* deviceAddr) const
{
    if (addrMask)
        addr &= addrMask;
    const RangeTable& table = forWrite ? writeRanges : readRanges;
    int index = findRange(table, addr, deviceAddr);
    return index < 0 ? nullptr : table.devices[index];
}

uint8_t AddrSpace::readByte(int addr)
{
    int deviceAddr;
    AddressableDevice* device = servingDevice(addr, false, &deviceAddr);
    return device ? device->readByte(deviceAddr) : defaultValue;
}

void AddrSpace::writeByte(int addr, uint8_t value)
{
    int deviceAddr;
    if (AddressableDevice* device = servingDevice(addr, true, &deviceAddr))
        device->writeByte(deviceAddr, value);
}

void AddrSpace::addReadRange(int first, int last, AddressableDevice* device, int offset)
{
    if (device && !leadsTo(device, this))
        insertRange(readRanges, first, last, device, offset);
}

void AddrSpace::addWriteRange(int first, int last, AddressableDevice* device, int offset)
{
    if (device && !leadsTo(device, this))
        insertRange(writeRanges, first, last, device, offset);
}

void AddrSpace::appendTargets(std::vector<const AddressableDevice*>& targets) const
{
    targets.insert(targets.end(), readRanges.devices.begin(), readRanges.devices.end());
    targets.insert(targets.end(), writeRanges.devices.begin(), writeRanges.devices.end());
}

void AddrSpace::addRange(int first, int last, AddressableDevice* device, int offset)
{
    addReadRange(first, last, device, offset);
    addWriteRange(first, last, device, offset);
}

bool AddrSpace::addRangeProperty(const PropertyValueList& values, int which)
{
    // A range naming no device is refused: nothing may ever be forwarded to
    // a missing object. Neither may a device that leads back here, directly
    // or through other decoders, since every access would go round for ever.
    AddressableDevice* device = nullptr;
    if (!borrowObject(values[0], device) || leadsTo(device, this))
        return false;
    // Bus addresses, first to last; the offset is an address of the device,
    // which may be larger than the bus. An absent offset is 0.
    int first = 0;
    int last = 0;
    int offset = 0;
    if (!parseAddress(values[1], first) || !parseIntInRange(values[2], first, maxAddress, last))
        return false;
    if (values.size() > 3 && !parseIntInRange(values[3], 0, Ram::maxSize - 1, offset))
        return false;
    if (which == bothTables)
        addRange(first, last, device, offset);
    else if (which == readTable)
        addReadRange(first, last, device, offset);
    else
        addWriteRange(first, last, device, offset);
    return true;
}

bool AddrSpace::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values)) {
        layoutChanged();
        return true;
    }
    if (propertyName == "range")
        return addRangeProperty(values, bothTables);
    if (propertyName == "readRange")
        return addRangeProperty(values, readTable);
    if (propertyName == "writeRange")
        return addRangeProperty(values, writeTable);
    if (propertyName == "poke") {
        // The value's low byte is written, as a byte-wide bus takes it.
        int addr = 0;
        if (!parseAddress(values[0], addr) || !values[1].isInt())
            return false;
        writeByte(addr, static_cast<uint8_t>(values[1].asInt()));
        return true;
    }
    return false;
}

// --- Direct pages -------------------------------------------------------------

uint8_t* AddrSpace::resolveDirect(AddressableDevice* device, int addr, bool forWrite, bool* discard)
{
    // Exact classes only: a derived memory (a video RAM that watches its
    // writes) must keep its own readByte and writeByte.
    const std::type_info& type = typeid(*device);
    if (type == typeid(Ram))
        return static_cast<Ram*>(device)->directByte(addr);
    if (type == typeid(Rom)) {
        if (!forWrite)
            return static_cast<Rom*>(device)->directByte(addr);
        *discard = true;
        return nullptr;
    }
    if (type == typeid(AddrSpace)) {
        int deviceAddr;
        AddressableDevice* served = static_cast<AddrSpace*>(device)->servingDevice(addr, forWrite, &deviceAddr);
        return served ? resolveDirect(served, deviceAddr, forWrite, discard) : nullptr;
    }
    if (type == typeid(AddrSpaceMapper)) {
        // The mapper passes the address on unchanged; its page changes are
        // layout changes from now on.
        const AddrSpaceMapper* mapper = static_cast<AddrSpaceMapper*>(device);
        mapper->markHeldDirectly();
        AddressableDevice* page = mapper->currentPageDevice();
        return page ? resolveDirect(page, addr, forWrite, discard) : nullptr;
    }
    return nullptr;
}

bool AddrSpace::resolveRun(AddressableDevice* device, int addr, int count, bool forWrite, uint8_t** base, bool* discard)
{
    // A mask may fold the run onto itself: such runs go byte by byte.
    if (device->getAddrMask())
        return false;
    const std::type_info& type = typeid(*device);
    if (type == typeid(Ram)) {
        Ram* ram = static_cast<Ram*>(device);
        if (addr < 0 || addr + count > ram->getSize())
            return false;
        *base = ram->getBuffer() + addr;
        return true;
    }
    if (type == typeid(Rom)) {
        Rom* rom = static_cast<Rom*>(device);
        if (forWrite) {
            *discard = true;
            return true;
        }
        if (addr < 0 || addr + count > rom->getSize())
            return false;
        *base = rom->getBuffer() + addr;
        return true;
    }
    if (type == typeid(AddrSpace)) {
        AddrSpace* space = static_cast<AddrSpace*>(device);
        const RangeTable& table = forWrite ? space->writeRanges : space->readRanges;
        int deviceAddr;
        int index = findRange(table, addr, &deviceAddr);
        if (index < 0)
            return false;
        // One range must serve the whole run: it reaches to the run's end and
        // no later range starts inside the run.
        const int last = addr + count - 1;
        if (last - table.firsts[index] >= table.sizes[index])
            return false;
        if (index + 1 < static_cast<int>(table.firsts.size()) && table.firsts[index + 1] <= last)
            return false;
        return resolveRun(table.devices[index], deviceAddr, count, forWrite, base, discard);
    }
    if (type == typeid(AddrSpaceMapper)) {
        const AddrSpaceMapper* mapper = static_cast<AddrSpaceMapper*>(device);
        mapper->markHeldDirectly();
        AddressableDevice* page = mapper->currentPageDevice();
        return page && resolveRun(page, addr, count, forWrite, base, discard);
    }
    return false;
}

bool AddrSpace::hasDirectPages() const
{
    return typeid(*this) == typeid(AddrSpace);
}

int AddrSpace::directTag(AddressableDevice* device, int addr, bool forWrite)
{
    const std::type_info& type = typeid(*device);
    if (type == typeid(Ram))
        return device->getTag();
    if (type == typeid(AddrSpace)) {
        int deviceAddr;
        AddressableDevice* served = static_cast<AddrSpace*>(device)->servingDevice(addr, forWrite, &deviceAddr);
        return served ? directTag(served, deviceAddr, forWrite) : 0;
    }
    if (type == typeid(AddrSpaceMapper)) {
        AddressableDevice* page = static_cast<AddrSpaceMapper*>(device)->currentPageDevice();
        return page ? directTag(page, addr, forWrite) : 0;
    }
    return 0; // a Rom reports none, for its reads and its ignored writes
}

void AddrSpace::buildDirectPages()
{
    for (int page = 0; page < directPageCount; ++page) {
        readPages[page] = directPageOf(this, page << directPageBits, false);
        writePages[page] = directPageOf(this, page << directPageBits, true);
        readTags[page] = readPages[page] ? directTag(this, page << directPageBits, false) : 0;
        writeTags[page] = writePages[page] ? directTag(this, page << directPageBits, true) : 0;
    }
}
