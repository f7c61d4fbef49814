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
// also through the selected page of an AddrSpaceMapper, whose page changes
// then count as layout changes; directReadTags and directWriteTags give the
// access tag of the memory behind each page.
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
    // The access tag a read of each direct read page reports (0 where there
    // is no page), so that a wait model's opcode fetch need not take the
    // ordinary path to learn it.
    const int* directReadTags()
    {
        directReadPages(); // brings the tags up to date with the pages
        return readTags;
    }
    // The same for the write pages, so that a processor with a per-access
    // wait model can write in place too.
    const int* directWriteTags()
    {
        directWritePages();
        return writeTags;
    }

    // The host byte behind addr of device, when device is plain memory (or an
    // AddrSpace leading to it); null otherwise. For writes, *discard tells
    // that the byte is a Rom's, whose writes are ignored.
    static uint8_t* resolveDirect(AddressableDevice* device, int addr, bool forWrite, bool* discard);
    // The same for count bytes from addr at once, where one memory serves
    // them all: true with *base the host bytes of the run, or with *discard
    // for a run of a Rom's writes; false when the run must be looked at byte
    // by byte (it may still be plain memory).
    static bool resolveRun(AddressableDevice* device, int addr, int count, bool forWrite, uint8_t** base, bool* discard);

private:
    // Parallel arrays in one order, by first address ascending.
    struct RangeTable {
        std::vector<AddressableDevice*> devices;
        std::vector<int> firsts;
        std::vector<int> sizes;
        std::vector<int> offsets;
        mutable int lastFound = 0; // the index findRange answered last
    };

    static void insertRange(RangeTable& table, int first, int last, AddressableDevice* device, int offset);
    // The index of the range serving addr, -1 when none does; *deviceAddr gets
    // the address the device sees.
    static int findRange(const RangeTable& table, int addr, int* deviceAddr);
    // The device a read or a write of addr goes to, after the mask; null when
    // none serves it. *deviceAddr gets the address the device sees.
    AddressableDevice* servingDevice(int addr, bool forWrite, int* deviceAddr) const;
    bool addRangeProperty(const PropertyValueList& values, int which);
    void buildDirectPages() override;
    // The tag that a read or a write of addr of device reports, where plain
    // memory serves it.
    static int directTag(AddressableDevice* device, int addr, bool forWrite);

    uint8_t defaultValue = 0xFF;
    RangeTable readRanges;
    RangeTable writeRanges;
    int readTags[directPageCount] = {};
    int writeTags[directPageCount] = {};
};
