#include "bus/AddrSpace.h"

#include <algorithm>
#include <cstdint>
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
    // The candidate is the last range starting at or below addr.
    auto above = std::upper_bound(table.firsts.begin(), table.firsts.end(), addr);
    if (above == table.firsts.begin())
        return -1;
    int index = static_cast<int>(above - table.firsts.begin()) - 1;
    int distance = addr - table.firsts[index];
    if (distance >= table.sizes[index])
        return -1;
    *deviceAddr = distance + table.offsets[index];
    return index;
}

uint8_t AddrSpace::readByte(int addr)
{
    if (addrMask)
        addr &= addrMask;
    int deviceAddr;
    int index = findRange(readRanges, addr, &deviceAddr);
    return index < 0 ? defaultValue : readRanges.devices[index]->readByte(deviceAddr);
}

void AddrSpace::writeByte(int addr, uint8_t value)
{
    if (addrMask)
        addr &= addrMask;
    int deviceAddr;
    int index = findRange(writeRanges, addr, &deviceAddr);
    if (index >= 0)
        writeRanges.devices[index]->writeByte(deviceAddr, value);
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

namespace {

// How many addresses from addr on a mask keeps consecutive: those within the
// block of its low run of one bits (all of them without a mask).
int maskedRun(int addr, int mask)
{
    if (!mask)
        return INT32_MAX;
    const uint32_t bits = static_cast<uint32_t>(mask);
    const uint32_t lowBits = ((bits + 1) & ~bits) - 1;
    const int64_t run = static_cast<int64_t>(lowBits) - (static_cast<uint32_t>(addr) & lowBits) + 1;
    return static_cast<int>(std::min<int64_t>(run, INT32_MAX));
}

// A memory's bytes from its masked address on, as far as both the mask and
// the memory reach.
AddrSpace::DirectRun memoryRun(uint8_t* buffer, int size, int addrMask, int addr, int tag)
{
    AddrSpace::DirectRun run;
    const int at = addrMask ? addr & addrMask : addr;
    if (!buffer || at < 0 || at >= size)
        return run;
    run.byte = buffer + at;
    run.length = std::min(size - at, maskedRun(addr, addrMask));
    run.tag = tag;
    return run;
}

} // namespace

AddrSpace::DirectRun AddrSpace::resolveDirect(AddressableDevice* device, int addr, bool forWrite)
{
    // Exact classes only: a derived memory (a video RAM that watches its
    // writes) must keep its own readByte and writeByte.
    const std::type_info& type = typeid(*device);
    if (type == typeid(Ram)) {
        Ram* ram = static_cast<Ram*>(device);
        return memoryRun(ram->getBuffer(), ram->getSize(), ram->getAddrMask(), addr, ram->getTag());
    }
    if (type == typeid(Rom)) {
        Rom* rom = static_cast<Rom*>(device);
        if (!forWrite)
            return memoryRun(rom->getBuffer(), rom->getSize(), rom->getAddrMask(), addr, 0);
        DirectRun run; // every write to a Rom is lost, wherever it lands
        run.discard = true;
        run.length = INT32_MAX;
        return run;
    }
    if (type == typeid(AddrSpaceMapper)) {
        AddrSpaceMapper* mapper = static_cast<AddrSpaceMapper*>(device);
        AddressableDevice* page = mapper->getPage(mapper->getCurPage());
        return page ? resolveDirect(page, addr, forWrite) : DirectRun();
    }
    if (type != typeid(AddrSpace))
        return DirectRun();
    AddrSpace* space = static_cast<AddrSpace*>(device);
    const int limit = maskedRun(addr, space->addrMask);
    if (space->addrMask)
        addr &= space->addrMask;
    const RangeTable& table = forWrite ? space->writeRanges : space->readRanges;
    int deviceAddr;
    int index = findRange(table, addr, &deviceAddr);
    if (index < 0)
        return DirectRun();
    // The range serves up to its end, or to where a later range takes over.
    const size_t i = static_cast<size_t>(index);
    int inRange = table.firsts[i] + table.sizes[i] - addr;
    if (i + 1 < table.firsts.size())
        inRange = std::min(inRange, table.firsts[i + 1] - addr);
    DirectRun run = resolveDirect(table.devices[i], deviceAddr, forWrite);
    run.length = std::min({run.length, inRange, limit});
    return run;
}

bool AddrSpace::hasDirectPages() const
{
    return typeid(*this) == typeid(AddrSpace);
}

void AddrSpace::buildDirectPages()
{
    for (int page = 0; page < directPageCount; ++page) {
        readPages[page] = directPageOf(this, page << directPageBits, false, &readTags[page]);
        writePages[page] = directPageOf(this, page << directPageBits, true);
    }
}
