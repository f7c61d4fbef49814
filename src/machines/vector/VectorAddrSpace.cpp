/*
 * Routes each access to the ROM, the RAM or the RAM disk by the current mapping, and keeps tables
 * of pointers to the memory itself for pages that need no decision. A stack access in stack mode
 * goes to the RAM disk's stack page; any other tries the windows first, then the ROM for reads,
 * then the RAM. A null table entry sends the access through readByte or writeByte. Changes of the
 * mapping must rebuild the tables and refresh the non-stack view, or accesses would still reach
 * the old memory.
 */
#include "machines/vector/VectorAddrSpace.h"

#include <typeinfo>

#include "bus/AddrSpace.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/vector/VectorRenderer.h"

VectorAddrSpace::VectorAddrSpace() : nonStackView(new NonStackView(*this))
{
}

VectorAddrSpace::~VectorAddrSpace()
{
    layoutChanged();
}

bool VectorAddrSpace::hasDirectPages() const
{
    // A derived bus that watches its accesses keeps its own readByte and writeByte.
    return typeid(*this) == typeid(VectorAddrSpace);
}

AddressableDevice* VectorAddrSpace::nonStackTarget(const int** stackSelection) const
{
    *stackSelection = &stackModeSelected;
    return nonStackView.get();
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
        // The pointer is stored only after both tests, so a refused value leaves the earlier
        // device in place.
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
        // Whether a renderer is set decides if fillPages lets writes to the upper RAM go direct,
        // so this too changes the layout.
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
    // ROM over the lower half, no windows and no stack mode; each setter rebuilds the pages only
    // if its state really changes.
    setRomEnabled(true);
    setRamDiskMode(0, false, 0, 0);
}

void VectorAddrSpace::setRomEnabled(bool on)
{
    if (romEnabled == on)
        return;
    romEnabled = on;
    buildDirectPages();
    nonStackView->refresh();
}

void VectorAddrSpace::setRamDiskMode(int windows, bool stack, int windowPage, int stackPageNumber)
{
    // Masked before the comparison, so that a value differing only in surplus bits counts as
    // unchanged: window page 5 is page 1.
    windows &= 0xF;
    windowPage &= 3;
    stackPageNumber &= 3;
    if (windows == windowMask && stack == stackMode && windowPage == ramDiskPage && stackPageNumber == stackPage)
        return;
    windowMask = windows;
    stackMode = stack;
    ramDiskPage = windowPage;
    stackPage = stackPageNumber;
    // nonStackTarget hands out the address of this int, so its holder sees a switch of the mode
    // without asking again.
    stackModeSelected = stack ? 1 : 0;
    buildDirectPages();
    nonStackView->refresh();
}

bool VectorAddrSpace::stackAccess() const
{
    // The mode is tested first, so the processor is asked only while stack mode is on; without one
    // no access is a stack access.
    return stackMode && cpu && cpu->isStackAccess();
}

uint8_t VectorAddrSpace::readByte(int addr)
{
    addr &= 0xFFFF;
    // Comes before every other test: neither the windows nor the ROM matter to a stack access, at
    // whatever address the stack lies.
    if (stackAccess())
        return ramDisk ? ramDisk->readByte(addr + stackPage * ramDiskPageSize) : 0xFF;
    return readOutsideStack(addr);
}

uint8_t VectorAddrSpace::readOutsideStack(int addr)
{
    addr &= 0xFFFF;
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
    writeOutsideStack(addr, value);
}

// Has no test for the ROM: outside the windows, a write to the lower half lands in the RAM even
// while reads there give the ROM.
void VectorAddrSpace::writeOutsideStack(int addr, uint8_t value)
{
    addr &= 0xFFFF;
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

// Points count entries at the device's own bytes, or sets them all to null when there is no device
// or the range does not resolve as one run.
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
    // A pointer cannot tell a stack access from another, so in stack mode these tables hold no
    // direct page at all.
    fillPages(readPages, writePages, stackMode);
}

void VectorAddrSpace::fillPages(uint8_t** read, uint8_t** write, bool stackApart) const
{
    // The map's own changes rewrite the pages in place: a program switching
    // the RAM disk often costs a few region look-ups each time.
    constexpr int lowPages = upperHalf >> directPageBits;
    constexpr int windowPages = (1 << windowBits) >> directPageBits;
    if (stackApart) {
        // Any access may be a stack access: all of them come through here.
        for (int page = 0; page < directPageCount; ++page)
            read[page] = write[page] = nullptr;
        return;
    }
    // Reads and writes part here as in readOutsideStack and writeOutsideStack: only the reads
    // depend on the ROM being on.
    mapPages(read, 0, lowPages, romEnabled ? rom : ram, 0, false);
    mapPages(write, 0, lowPages, ram, 0, true);
    for (int window = 0; window < windowCount; ++window) {
        const int first = lowPages + window * windowPages;
        const int addr = upperHalf + (window << windowBits);
        // One mask bit a window, from upperHalf upwards: mask 0x5 gives the first and the third to
        // the RAM disk.
        if ((windowMask >> window) & 1) {
            // The same sum as in readOutsideStack and writeOutsideStack; they must agree, or
            // direct and ordinary accesses would reach different bytes.
            const int diskAddr = addr + ramDiskPage * ramDiskPageSize;
            mapPages(read, first, windowPages, ramDisk, diskAddr, false);
            mapPages(write, first, windowPages, ramDisk, diskAddr, true);
            continue;
        }
        // Reading leaves the picture alone, so it stays direct even with a renderer.
        mapPages(read, first, windowPages, ram, addr, false);
        // Video writes must reach the raster first.
        if (crtRenderer)
            for (int i = 0; i < windowPages; ++i)
                write[first + i] = nullptr;
        else
            mapPages(write, first, windowPages, ram, addr, true);
    }
}
