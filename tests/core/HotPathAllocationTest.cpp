// The scheduler's pick loop and the sound mixer's step run millions of times a
// second: they must neither allocate nor log. Every allocation of this test
// program goes through the counting operator new below.
#include <gtest/gtest.h>

// The replacement pairs new with malloc and delete with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "support/TestEmulation.h"
#include "core/ActiveDevice.h"
#include "host/GeneralSoundSource.h"

namespace {
bool counting = false;
long allocations = 0;
} // namespace

void* operator new(size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

class Beeper : public ActiveDevice {
public:
    explicit Beeper(GeneralSoundSource& source) : source(source) {}
    void runStep() override
    {
        level ^= 1;
        source.setValue(level);
        clock += 7;
    }
    GeneralSoundSource& source;
    int level = 0;
};

TEST(HotPaths, SchedulerAndMixerNeitherAllocateNorLog)
{
    TestEmulation emulation(2000000);
    std::vector<std::unique_ptr<GeneralSoundSource>> sources;
    std::vector<std::unique_ptr<Beeper>> beepers;
    for (int i = 0; i < 8; ++i) {
        sources.push_back(std::make_unique<GeneralSoundSource>());
        beepers.push_back(std::make_unique<Beeper>(*sources.back()));
    }
    emulation->runTicks(1000); // settle first-use effects outside the count

    allocations = 0;
    counting = true;
    emulation->runTicks(2000000); // a second: 48000 mixer steps, ~2.3 million beeper steps
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(recordingHost().logPieces.empty());
    EXPECT_GE(emulation->getCurClock(), 2001000u);
}

} // namespace
