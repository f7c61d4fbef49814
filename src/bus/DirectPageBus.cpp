#include "bus/DirectPageBus.h"

#include "bus/AddrSpace.h"

uint8_t* DirectPageBus::directPageOf(AddressableDevice* device, int start, bool forWrite, int* tag)
{
    // The whole page must land contiguously in one buffer (or all of it be
    // discarded), or it takes the ordinary path: one run must serve it.
    AddrSpace::DirectRun run = AddrSpace::resolveDirect(device, start, forWrite);
    bool usable = run.length >= directPageSize && (run.byte || run.discard);
    if (tag)
        *tag = usable ? run.tag : 0;
    return !usable ? nullptr : run.discard ? discardPage : run.byte;
}

void DirectPageBus::rebuildDirectPages()
{
    buildDirectPages();
    builtGeneration = layoutGeneration;
}
