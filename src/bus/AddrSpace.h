#pragma once
// An address decoder: two tables of address ranges, one for reads and one for
// writes, each range forwarding to a device at an offset. The candidate for an
// address is the last range (in table order) whose first address is at or
// below it, and only the candidate is tried: ranges do not nest, and of two
// ranges starting at one address the one added last serves. A read that no
// range serves answers defaultValue (0xFF), a write is dropped.
//
// Properties: "range", "readRange", "writeRange" (device, first, last
// [, offset]), "poke" (address, value), and addrMask/tag of the base.
// Addresses are 0..0xFFFF, last no lower than first; a device that leads
// back to this address space is refused (and ignored by addReadRange and
// addWriteRange), so no access can go round for ever.
//
// Processors reach plain memory without a call per byte: directReadPages and
// directWritePages give, per 256-byte page of the 16-bit space, a pointer into
// the buffer of the Ram or Rom that serves the whole page contiguously (writes
// to a Rom page land in a discard page), or null where the page needs the
// ordinary path; directReadTags the access tag a read of each direct page
// reports. The way to the memory may lead through nested address spaces and
// through mappers, by their current page. The tables are rebuilt lazily
// whenever any bus layout in the emulation has changed (layoutGeneration),
// and a mapper that switches its page changes the layout.
#include <cstdint>
#include <vector>

#include "core/AddressableDevice.h"

class AddrSpace : public AddressableDevice {
public:
    static constexpr int directPageBits = 8;
    static constexpr int directPageSize = 1 << directPageBits;
    static constexpr int directPageMask = directPageSize - 1;
    static constexpr int directPageCount = 0x10000 >> directPageBits;

    AddrSpace() = default;
    ~AddrSpace() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    virtual void addReadRange(int first, int last, AddressableDevice* device, int offset);
    virtual void addWriteRange(int first, int last, AddressableDevice* device, int offset);
    void addRange(int first, int last, AddressableDevice* device, int offset);
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;

    uint8_t* const* directReadPages()
    {
        if (builtGeneration != layoutGeneration) [[unlikely]]
            rebuildDirectPages();
        return readPages;
    }
    uint8_t* const* directWritePages()
    {
        if (builtGeneration != layoutGeneration) [[unlikely]]
            rebuildDirectPages();
        return writePages;
    }
    const int* directReadTags()
    {
        if (builtGeneration != layoutGeneration) [[unlikely]]
            rebuildDirectPages();
        return readTags;
    }

    // Any change that can move a byte of any bus calls this; holders of
    // direct pages compare generations before using them.
    static void layoutChanged() { ++layoutGeneration; }
    static uint64_t getLayoutGeneration() { return layoutGeneration; }

    // How an access to addr of device reaches plain memory, and how many
    // addresses from addr on reach it the same way (consecutive bytes, or all
    // discarded).
    struct DirectRun {
        uint8_t* byte = nullptr; // the host byte behind addr
        bool discard = false;    // a Rom's: writes are ignored
        int length = 0;          // 0: not plain memory
        int tag = 0;             // the access tag a read reports
    };
    static DirectRun resolveDirect(AddressableDevice* device, int addr, bool forWrite);

private:
    // Parallel arrays in one order, by first address ascending.
    struct RangeTable {
        std::vector<AddressableDevice*> devices;
        std::vector<int> firsts;
        std::vector<int> sizes;
        std::vector<int> offsets;
    };

    static void insertRange(RangeTable& table, int first, int last, AddressableDevice* device, int offset);
    // The index of the range serving addr, -1 when none does; *deviceAddr gets
    // the address the device sees.
    static int findRange(const RangeTable& table, int addr, int* deviceAddr);
    bool addRangeProperty(const PropertyValueList& values, int which);
    void rebuildDirectPages();
    void buildPages(bool forWrite, uint8_t** pages, int* tags);

    static inline uint64_t layoutGeneration = 1;

    uint8_t defaultValue = 0xFF;
    RangeTable readRanges;
    RangeTable writeRanges;

    uint64_t builtGeneration = 0;
    uint8_t* readPages[directPageCount] = {};
    uint8_t* writePages[directPageCount] = {};
    int readTags[directPageCount] = {};
    uint8_t discardPage[directPageSize] = {};
};
