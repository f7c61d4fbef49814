#pragma once
// A bus whose plain memory processors and the DMA controller reach without a
// call per byte: directReadPages and directWritePages give, per 256-byte page
// of the 16-bit space, a pointer into the buffer of the Ram or Rom that
// serves the whole page contiguously (writes to a Rom page land in a discard
// page), or null where the page needs the ordinary path. The tables are
// rebuilt lazily whenever any bus layout in the emulation has changed
// (layoutGeneration); a bus whose layout changes by itself (a memory map
// register) rewrites them in place, so holders always see the present pages.
#include <cstdint>

#include "core/AddressableDevice.h"

class DirectPageBus : public AddressableDevice {
public:
    static constexpr int directPageBits = 8;
    static constexpr int directPageSize = 1 << directPageBits;
    static constexpr int directPageMask = directPageSize - 1;
    static constexpr int directPageCount = 0x10000 >> directPageBits;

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

    // Whether the pages stand for every access of this object: a class
    // derived from such a bus that handles accesses its own way has none.
    virtual bool hasDirectPages() const = 0;

    // Any change that can move a byte of any bus calls this; holders of
    // direct pages compare generations before using them.
    static void layoutChanged() { ++layoutGeneration; }
    static uint64_t getLayoutGeneration() { return layoutGeneration; }

protected:
    // Fills readPages and writePages for the present layout.
    virtual void buildDirectPages() = 0;
    // The page of host bytes behind the 256 addresses of device from start:
    // one plain memory's bytes in a row, the discard page when a Rom drops
    // every write there, or null.
    uint8_t* directPageOf(AddressableDevice* device, int start, bool forWrite);

    uint8_t* readPages[directPageCount] = {};
    uint8_t* writePages[directPageCount] = {};

private:
    void rebuildDirectPages();

    static inline uint64_t layoutGeneration = 1;

    uint64_t builtGeneration = 0;
    uint8_t discardPage[directPageSize] = {};
};
