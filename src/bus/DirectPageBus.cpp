#include "bus/DirectPageBus.h"

#include "bus/AddrSpace.h"

uint8_t* DirectPageBus::directPageOf(AddressableDevice* device, int start, bool forWrite)
{
    // Most pages lie whole in one memory: one look decides them.
    uint8_t* runBase = nullptr;
    bool runDiscard = false;
    if (AddrSpace::resolveRun(device, start, directPageSize, forWrite, &runBase, &runDiscard))
        return runDiscard ? discardPage : runBase;
    bool firstDiscard = false;
    uint8_t* base = AddrSpace::resolveDirect(device, start, forWrite, &firstDiscard);
    bool usable = base || firstDiscard;
    // The whole page must land contiguously in one buffer (or all of it be
    // discarded), or it takes the ordinary path.
    for (int i = 1; usable && i < directPageSize; ++i) {
        bool discard = false;
        uint8_t* byte = AddrSpace::resolveDirect(device, start + i, forWrite, &discard);
        usable = firstDiscard ? discard : byte == base + i;
    }
    return !usable ? nullptr : firstDiscard ? discardPage : base;
}

void DirectPageBus::rebuildDirectPages()
{
    buildDirectPages();
    builtGeneration = layoutGeneration;
}
