#pragma once
// The Partner's address decoder: a 512-byte PROM cuts the 64 KiB space into
// 32 windows of 2 KiB and, for each of 16 memory maps, picks which of nine
// blocks serves each window. The PROM is addressed by the map number (from
// the map register, see PartnerAddrSpaceSelector) and A15-A11:
//
//   PROM address = map * 32 + (A15-A11)
//
// Its outputs are active-low chip selects: the first low line among bits 0-4
// selects block 0-4; with those high, bit 5 low selects block 5 unless bit 6
// is low too; bit 6 low block 6; bit 7 alone block 7; no line low block 8.
// The bytes are decoded once, when the file is read. A block receives the
// address as the processor gives it. Every block starts out as a bus that
// reads 0xFF and drops writes, owned here.
//
// Processors and the DMA controller reach the plain memory of the selected
// map through its direct pages; a write to the map register puts the new
// map's pages in their place.
//
// A PROM file that is missing or not exactly 512 bytes leaves no memory map:
// every read answers 0xFF and writes go nowhere. It is reported with the
// file's full path.
//
// Creation: p0 the PROM file name. Properties: those of AddressableDevice,
// then "memBlock" (block 0 to 8, device name; another index stores nothing).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bus/DirectPageBus.h"

class NullSpace;

class PartnerAddrSpace : public DirectPageBus {
public:
    static constexpr int promSize = 512;
    static constexpr int blockCount = 9;
    static constexpr int mapCount = 16;
    static constexpr int windowBits = 11; // 2 KiB windows
    static constexpr int windowsPerMap = 32;

    explicit PartnerAddrSpace(const std::string& promFileName);
    ~PartnerAddrSpace() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override { setMap(0); }
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;
    bool hasDirectPages() const override;

    // The block a PROM output byte selects.
    static int decodePromByte(uint8_t b);

    void setMap(int newMap);
    int getMap() const { return map; }
    bool hasProm() const { return prom != nullptr; }
    // The block that serves addr in the current map; -1 without a PROM.
    int blockAt(int addr) const;

private:
    int promIndex(int addr) const { return map * windowsPerMap + ((addr >> windowBits) & (windowsPerMap - 1)); }
    void readProm(const std::string& promFileName);
    void buildDirectPages() override;
    // The direct pages of the selected map into readPages and writePages,
    // made first when the layout has changed since they were.
    void showMapPages();

    static constexpr int pagesPerWindow = (1 << windowBits) / directPageSize;

    std::unique_ptr<uint8_t[]> prom;      // decoded block numbers, null without a PROM
    std::unique_ptr<NullSpace> emptyBlock; // serves every block not configured
    AddressableDevice* memBlocks[blockCount] = {}; // not owned, except emptyBlock
    uint8_t map = 0;
    // Per map, the direct pages for reads and then for writes, and the layout
    // generation they were made at (0: not made).
    std::unique_ptr<uint8_t*[]> mapPages;
    uint64_t mapPagesGeneration[mapCount] = {};
};
