// Counts the program's allocations around the video chips' work: once the
// renderer's buffers exist, neither the controller's fetch and decode nor the
// renderer's frame allocates. The replacement operator new here is the one of
// the whole devices test program (see AllocationCounter.h).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "AttributeScreen.h"
#include "VideoMachine.h"

// The replacements pair malloc with free on purpose; GCC cannot see that the
// operator new they release came from the same file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
} // namespace

long allocationCount()
{
    return allocations;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace video;

struct RenderMode {
    bool alternate;
    bool visibleArea;
};

class Crt8275Allocation : public testing::TestWithParam<RenderMode> {};

TEST_P(Crt8275Allocation, FramesAllocateNothingOnceBuffersExist)
{
    TestEmulation emulation{masterHz};
    VideoMachine m;
    m.core->record = false;
    m.mem->record = false;
    m.cpu->record = false;
    if (GetParam().alternate)
        m.renderer->toggleAltRenderer();
    m.renderer->setVisibleArea(GetParam().visibleArea);
    int frames = 0;
    m.core->onFrame = [&] { ++frames; };
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    while (frames < 3)
        theEmulation->runTicks(masterHz / 100);
    long before = allocationCount();
    while (frames < 8)
        theEmulation->runTicks(masterHz / 100);
    EXPECT_EQ(allocationCount() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Crt8275Allocation,
    testing::Values(RenderMode{false, false}, RenderMode{true, false}, RenderMode{false, true},
                    RenderMode{true, true}));

} // namespace
