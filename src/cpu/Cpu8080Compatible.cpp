#include "cpu/Cpu8080Compatible.h"

#include <algorithm>

#include "cpu/CpuHook.h"

namespace {

// The pages of a processor whose bus has no direct pages: every access takes
// the ordinary path.
uint8_t* const noDirectPages[AddrSpace::directPageCount] = {};
// The stack selection of a bus that keeps the stack with everything else.
const int stackWithTheRest = 0;

} // namespace

Cpu8080Compatible::Cpu8080Compatible()
    : readPages(noDirectPages), writePages(noDirectPages), readTags(nullptr), writeTags(nullptr),
      stackSelection(&stackWithTheRest),
      hookLists(new std::vector<CpuHook*>*[addressCount]()), hookedAddrs(new uint8_t[addressCount]())
{
}

Cpu8080Compatible::~Cpu8080Compatible()
{
    for (int addr = 0; addr < addressCount; ++addr)
        delete hookLists[addr];
}

void Cpu8080Compatible::addClock(int ticks)
{
    clock += static_cast<uint64_t>(static_cast<int64_t>(ticks));
}

void Cpu8080Compatible::addClocks(int ticks, int count)
{
    if (count > 0)
        clock += static_cast<uint64_t>(static_cast<int64_t>(ticks)) * static_cast<uint64_t>(count);
}

void Cpu8080Compatible::addHook(CpuHook* hook)
{
    Cpu::addHook(hook);
    std::vector<CpuHook*>*& list = hookLists[hook->getAddr()];
    if (!list)
        list = new std::vector<CpuHook*>;
    list->push_back(hook);
    hookedAddrs[hook->getAddr()] = 1;
}

void Cpu8080Compatible::removeHook(CpuHook* hook)
{
    Cpu::removeHook(hook);
    std::vector<CpuHook*>*& list = hookLists[hook->getAddr()];
    if (!list)
        return;
    std::erase(*list, hook);
    if (list->empty()) {
        delete list;
        list = nullptr;
        hookedAddrs[hook->getAddr()] = 0;
    }
}

bool Cpu8080Compatible::runHookList(uint16_t pc)
{
    // By index and with the list fetched anew each time: a hook may remove
    // itself (or another) from inside trigger, which may release the list.
    for (size_t i = 0;; ++i) {
        const std::vector<CpuHook*>* list = hookLists[pc];
        if (!list || i >= list->size())
            return false;
        if ((*list)[i]->trigger())
            return true;
    }
}

void Cpu8080Compatible::rebuildBusPages()
{
    // Any bus without direct pages of its own goes the ordinary way; with
    // per-access waits so does one that does not know the tags behind its
    // pages, which the waits are charged by.
    readPages = noDirectPages;
    writePages = noDirectPages;
    readTags = nullptr;
    writeTags = nullptr;
    stackSelection = &stackWithTheRest;
    // A bus that maps the stack apart: the pages are its other target's, and
    // the stack goes to the bus while its selection says so. Without pages
    // every access takes the ordinary path, the stack's included.
    AddressableDevice* plain = addrSpace;
    const int* selection = &stackWithTheRest;
    if (addrSpace && routesStackAccesses())
        if (AddressableDevice* target = addrSpace->nonStackTarget(&selection))
            plain = target;
    // Otherwise every access takes the ordinary path, the stack's included.
    DirectPageBus* bus = dynamic_cast<DirectPageBus*>(plain);
    // Only an AddrSpace knows the tags behind its pages; an opcode fetch
    // from another bus's takes the ordinary tagged read.
    AddrSpace* space = dynamic_cast<AddrSpace*>(bus);
    if (bus && bus->hasDirectPages() && (!cpuCycleWaits || space)) {
        readPages = bus->directReadPages();
        writePages = bus->directWritePages();
        if (space) {
            readTags = space->directReadTags();
            writeTags = space->directWriteTags();
        }
        stackSelection = selection;
    }
    busGeneration = AddrSpace::getLayoutGeneration();
}
