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
// Processors reach plain memory through its direct pages (DirectPageBus),
// on a way that may lead through nested address spaces and through mappers,
// by their current page; directReadTags gives the access tag a read of each
// direct page reports.
#include <cstdint>
#include <vector>

#include "bus/DirectPageBus.h"

class AddrSpace : public DirectPageBus {
public:
    AddrSpace() = default;
    ~AddrSpace() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    virtual void addReadRange(int first, int last, AddressableDevice* device, int offset);
    virtual void addWriteRange(int first, int last, AddressableDevice* device, int offset);
    void addRange(int first, int last, AddressableDevice* device, int offset);
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;

    // Exact AddrSpaces only: a derived one may serve accesses its own way.
    bool hasDirectPages() const override;
    const int* directReadTags()
    {
        directReadPages(); // brings the tags up to date with the pages
        return readTags;
    }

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
    void buildDirectPages() override;

    uint8_t defaultValue = 0xFF;
    RangeTable readRanges;
    RangeTable writeRanges;
    int readTags[directPageCount] = {};
};
