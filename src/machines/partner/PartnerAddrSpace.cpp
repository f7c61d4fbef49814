#include "machines/partner/PartnerAddrSpace.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "bus/NullSpace.h"
#include "core/LogStream.h"
#include "core/PropertyParsers.h"
#include "host/Pal.h"

namespace {

constexpr uint8_t unmappedValue = 0xFF;
constexpr int firstChainBit = 1;    // the run of high select lines is counted from bit 1
constexpr int blockLineFive = 4;    // a run of four: bit 5 is the first low line
constexpr uint8_t lineSix = 0x40;

} // namespace

PartnerAddrSpace::PartnerAddrSpace(const std::string& promFileName) : emptyBlock(new NullSpace(unmappedValue))
{
    for (AddressableDevice*& block : memBlocks)
        block = emptyBlock.get();
    readProm(promFileName);
}

PartnerAddrSpace::~PartnerAddrSpace()
{
    layoutChanged();
}

bool PartnerAddrSpace::hasDirectPages() const
{
    return typeid(*this) == typeid(PartnerAddrSpace);
}

void PartnerAddrSpace::setMap(int newMap)
{
    map = static_cast<uint8_t>(newMap & (mapCount - 1));
    showMapPages();
}

void PartnerAddrSpace::buildDirectPages()
{
    // Every map's pages are stale now; the selected one's are made at once.
    for (uint64_t& generation : mapPagesGeneration)
        generation = 0;
    showMapPages();
}

void PartnerAddrSpace::showMapPages()
{
    if (!prom)
        return; // every page stays null: the ordinary path answers 0xFF
    uint8_t** pages = mapPages.get() + map * 2 * directPageCount;
    if (mapPagesGeneration[map] != getLayoutGeneration()) {
        for (int window = 0; window < windowsPerMap; ++window) {
            AddressableDevice* device = memBlocks[prom[map * windowsPerMap + window]];
            for (int i = 0; i < pagesPerWindow; ++i) {
                const int page = window * pagesPerWindow + i;
                pages[page] = directPageOf(device, page << directPageBits, false);
                pages[directPageCount + page] = directPageOf(device, page << directPageBits, true);
            }
        }
        mapPagesGeneration[map] = getLayoutGeneration();
    }
    std::copy(pages, pages + directPageCount, readPages);
    std::copy(pages + directPageCount, pages + 2 * directPageCount, writePages);
}

int PartnerAddrSpace::decodePromByte(uint8_t b)
{
    if (!(b & 1))
        return 0;
    int run = 0;
    while (run < 7 && (b >> (firstChainBit + run)) & 1)
        ++run;
    if (run == blockLineFive)
        return (b & lineSix) ? 5 : 6;
    return run + 1;
}

void PartnerAddrSpace::readProm(const std::string& promFileName)
{
    // One byte more than the PROM holds, so that a longer file shows.
    uint8_t bytes[promSize + 1];
    const int count = palReadFilePart(promFileName, 0, promSize + 1, bytes);
    if (count == promSize) {
        prom.reset(new uint8_t[promSize]);
        mapPages.reset(new uint8_t*[mapCount * 2 * directPageCount]);
        for (int i = 0; i < promSize; ++i)
            prom[i] = static_cast<uint8_t>(decodePromByte(bytes[i]));
        return;
    }
    // The user has to know which file to put where, and what is wrong with it.
    const std::string fullPath = palMakeFullPath(promFileName);
    std::error_code error;
    const auto size = std::filesystem::file_size(fullPath, error);
    const bool unreadable = count <= 0 && (error || size > 0);
    const std::string what = unreadable ? "cannot be read"
                                        : "holds " + std::to_string(error ? count : size) + " bytes, not " +
                                              std::to_string(promSize);
    logStream << "Decoder PROM file \"" + promFileName + "\" " + what + " (looked for at " + fullPath +
                     "): no memory map, the memory reads 0xFF\n";
}

int PartnerAddrSpace::blockAt(int addr) const
{
    return prom ? prom[promIndex(addr)] : -1;
}

uint8_t PartnerAddrSpace::readByte(int addr)
{
    return prom ? memBlocks[prom[promIndex(addr)]]->readByte(addr) : unmappedValue;
}

void PartnerAddrSpace::writeByte(int addr, uint8_t value)
{
    if (prom)
        memBlocks[prom[promIndex(addr)]]->writeByte(addr, value);
}

void PartnerAddrSpace::appendTargets(std::vector<const AddressableDevice*>& targets) const
{
    for (const AddressableDevice* block : memBlocks)
        targets.push_back(block);
}

bool PartnerAddrSpace::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values)) {
        layoutChanged();
        return true;
    }
    if (propertyName == "memBlock") {
        // A device that is missing, of another kind or leads back here is
        // refused, so no block ever forwards to nothing or round in a loop.
        // An index that names no block is taken and changes nothing.
        AddressableDevice* device = nullptr;
        if (!values[0].isInt() || !borrowObject(values[1], device) || leadsTo(device, this))
            return false;
        int index = -1;
        if (parseIntInRange(values[0], 0, blockCount - 1, index)) {
            memBlocks[index] = device;
            layoutChanged();
        }
        return true;
    }
    return false;
}
