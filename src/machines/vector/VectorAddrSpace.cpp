#include "machines/vector/VectorAddrSpace.h"

#include <typeinfo>

#include "bus/AddrSpace.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/vector/VectorRenderer.h"

VectorAddrSpace::~VectorAddrSpace()
{
    layoutChanged();
}

bool VectorAddrSpace::hasDirectPages() const
{
    // A derived bus that watches its accesses keeps its own readByte and writeByte.
    return typeid(*this) == typeid(VectorAddrSpace);
}

bool VectorAddrSpace::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    AddressableDevice** target = propertyName == "ram"       ? &ram
                                 : propertyName == "rom"     ? &rom
                                 : propertyName == "ramDisk" ? &ramDisk
                                                             : nullptr;
    if (target) {
        AddressableDevice* device = findObjectAs<AddressableDevice>(values[0]);
        // An access must never come back here.
        if (!device || leadsTo(device, this))
            return false;
        *target = device;
        layoutChanged();
        return true;
    }
    if (propertyName == "cpu")
        return borrowObject(values[0], cpu);
    if (propertyName == "crtRenderer") {
        if (!borrowObject(values[0], crtRenderer))
            return false;
        layoutChanged();
        return true;
    }
    return false;
}

void VectorAddrSpace::appendTargets(std::vector<const AddressableDevice*>& targets) const
{
    for (const AddressableDevice* device : {ram, rom, ramDisk})
        if (device)
            targets.push_back(device);
}

void VectorAddrSpace::reset()
{
    setRomEnabled(true);
    setRamDiskMode(0, false, 0, 0);
}

void VectorAddrSpace::setRomEnabled(bool on)
{
    if (romEnabled == on)
        return;
    romEnabled = on;
    buildDirectPages();
}

void VectorAddrSpace::setRamDiskMode(int windows, bool stack, int windowPage, int stackPageNumber)
{
    windows &= 0xF;
    windowPage &= 3;
    stackPageNumber &= 3;
    if (windows == windowMask && stack == stackMode && windowPage == ramDiskPage && stackPageNumber == stackPage)
        return;
    windowMask = windows;
    stackMode = stack;
    ramDiskPage = windowPage;
    stackPage = stackPageNumber;
    buildDirectPages();
}

bool VectorAddrSpace::stackAccess() const
{
    return stackMode && cpu && cpu->isStackAccess();
}

uint8_t VectorAddrSpace::readByte(int addr)
{
    addr &= 0xFFFF;
    if (stackAccess())
        return ramDisk ? ramDisk->readByte(addr + stackPage * ramDiskPageSize) : 0xFF;
    if (inWindow(addr))
        return ramDisk ? ramDisk->readByte(addr + ramDiskPage * ramDiskPageSize) : 0xFF;
    if (addr < upperHalf && romEnabled)
        return rom ? rom->readByte(addr) : 0xFF;
    return ram ? ram->readByte(addr) : 0xFF;
}

void VectorAddrSpace::writeByte(int addr, uint8_t value)
{
    addr &= 0xFFFF;
    if (stackAccess()) {
        if (ramDisk)
            ramDisk->writeByte(addr + stackPage * ramDiskPageSize, value);
        return;
    }
    if (inWindow(addr)) {
        if (ramDisk)
            ramDisk->writeByte(addr + ramDiskPage * ramDiskPageSize, value);
        return;
    }
    if (addr >= upperHalf && crtRenderer)
        crtRenderer->syncBeforeRamWrite();
    if (ram)
        ram->writeByte(addr, value);
}

void VectorAddrSpace::mapPages(uint8_t** pages, int first, int count, AddressableDevice* device, int deviceAddr,
                               bool forWrite)
{
    const int bytes = count << directPageBits;
    // A write that a Rom would discard takes the ordinary path.
    bool discard = false;
    uint8_t* base = device ? AddrSpace::resolveDirect(device, deviceAddr, forWrite, &discard) : nullptr;
    uint8_t* last = device ? AddrSpace::resolveDirect(device, deviceAddr + bytes - 1, forWrite, &discard) : nullptr;
    // Plain memories are single arrays: both ends resolving in one line
    // means every byte between does.
    const bool contiguous = base && last == base + bytes - 1;
    for (int i = 0; i < count; ++i)
        pages[first + i] = contiguous ? base + (i << directPageBits) : nullptr;
}

void VectorAddrSpace::buildDirectPages()
{
    // The map's own changes rewrite the pages in place: a program switching
    // the RAM disk often costs a few region look-ups each time.
    constexpr int lowPages = upperHalf >> directPageBits;
    constexpr int windowPages = (1 << windowBits) >> directPageBits;
    if (stackMode) {
        // Any access may be a stack access: all of them come through here.
        for (int page = 0; page < directPageCount; ++page)
            readPages[page] = writePages[page] = nullptr;
        return;
    }
    mapPages(readPages, 0, lowPages, romEnabled ? rom : ram, 0, false);
    mapPages(writePages, 0, lowPages, ram, 0, true);
    for (int window = 0; window < windowCount; ++window) {
        const int first = lowPages + window * windowPages;
        const int addr = upperHalf + (window << windowBits);
        if ((windowMask >> window) & 1) {
            const int diskAddr = addr + ramDiskPage * ramDiskPageSize;
            mapPages(readPages, first, windowPages, ramDisk, diskAddr, false);
            mapPages(writePages, first, windowPages, ramDisk, diskAddr, true);
            continue;
        }
        mapPages(readPages, first, windowPages, ram, addr, false);
        // Video writes must reach the raster first.
        if (crtRenderer)
            for (int i = 0; i < windowPages; ++i)
                writePages[first + i] = nullptr;
        else
            mapPages(writePages, first, windowPages, ram, addr, true);
    }
}
