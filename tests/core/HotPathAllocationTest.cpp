// The scheduler's pick loop, the sound mixer's step, the processor's step, a
// raster-following renderer and the tape player's decoding run thousands to
// millions of times a second:
// they must neither allocate nor log. Every allocation of this test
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
#include "bus/AddrSpace.h"
#include "cpu/PeriodicInt8080.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080.h"
#include "cpu/Ret8080Hook.h"
#include "core/ScratchDir.h"
#include "devices/WavReader.h"
#include "host/GeneralSoundSource.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/PageSelector.h"
#include "machines/pk8000/Pk8000ColorSelector.h"
#include "machines/pk8000/Pk8000CpuWaits.h"
#include "machines/pk8000/Pk8000Renderer.h"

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

// The 8080's step: bus pages, a hook that stands aside, interrupts, I/O.
TEST(HotPaths, Cpu8080StepsNeitherAllocateNorLog)
{
    TestEmulation emulation(16000000);
    Ram ram(0x10000);
    AddrSpace space;
    space.addRange(0, 0xFFFF, &ram, 0);
    const uint8_t program[] = {
        0x31, 0x00, 0x80, // LXI SP,8000
        0xFB,             // loop: EI
        0x3C,             // INR A
        0xD3, 0x10,       // OUT 10
        0xCD, 0x00, 0x20, // CALL 2000
        0xC3, 0x03, 0x00, // JMP loop
    };
    for (size_t i = 0; i < sizeof program; ++i)
        ram.getBuffer()[i] = program[i];
    ram.getBuffer()[0x2000] = 0xC9; // RET
    ram.getBuffer()[0x0038] = 0xC9; // RET from the interrupt
    Cpu8080 cpu;
    cpu.setFrequency(2000000);
    cpu.setAddrSpace(&space);
    cpu.reset();
    Ret8080Hook hook(0x2000);
    hook.setName("hook");
    hook.setSignature("00"); // never matches: the routine runs
    cpu.addHook(&hook);
    PeriodicInt8080 interrupts(&cpu, 7, 50);
    interrupts.writeByte(0, 1);
    emulation->runTicks(1000);

    allocations = 0;
    counting = true;
    emulation->runTicks(16000000); // a second
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(recordingHost().logPieces.empty());
    EXPECT_GT(cpu.getInstructionCount(), 100000u);
}

// The PK8000's raster following the beam, with a processor changing the
// colours mid-line and switching a memory window's page all the while.
TEST(HotPaths, Pk8000RasterNeitherAllocatesNorLogs)
{
    TestEmulation emulation(240000000);
    Ram ram(0x10000);
    AddrSpace sameRam;
    sameRam.addRange(0, 0xFFFF, &ram, 0);
    AddrSpaceMapper window(2);
    window.setPage(0, &ram);
    window.setPage(1, &sameRam);
    AddrSpace space;
    space.addRange(0, 0xFFFF, &window, 0);
    Pk8000Renderer renderer;
    renderer.setName("pkRenderer");
    renderer.setScreenMemoryBank(0, &ram);
    renderer.toggleVisibleArea();
    Pk8000ColorSelector colors;
    ASSERT_TRUE(colors.setProperty("crtRenderer", PropertyValueList("pkRenderer")));
    PageSelector pages;
    pages.setName("pages");
    window.setName("window");
    ASSERT_TRUE(pages.setProperty("mapper", PropertyValueList("window")));
    AddrSpace io;
    io.addRange(0x80, 0x80, &pages, 0);
    io.addRange(0x88, 0x88, &colors, 0);
    const uint8_t program[] = {
        0x3C,             // loop: INR A
        0xD3, 0x88,       // OUT 88
        0xD3, 0x80,       // OUT 80: page 0 or 1, the same bytes
        0xC3, 0x00, 0x00, // JMP loop
    };
    for (size_t i = 0; i < sizeof program; ++i)
        ram.getBuffer()[i] = program[i];
    Pk8000CpuWaits waits;
    Cpu8080 cpu;
    cpu.setFrequency(2500000);
    cpu.setAddrSpace(&space);
    cpu.setIoAddrSpace(&io);
    cpu.setCpuWaits(&waits);
    cpu.reset();
    emulation->runTicks(240000000 / 40); // past the first frame, which makes the buffers

    allocations = 0;
    counting = true;
    emulation->runTicks(240000000 / 5); // ten frames, some 45000 instructions
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(recordingHost().logPieces.empty());
    EXPECT_GT(cpu.getInstructionCount(), 40000u);
}

// Reads the tape as a machine's port does, between the mixer's samples.
class TapePort : public ActiveDevice {
public:
    explicit TapePort(WavReader& reader) : reader(reader) {}
    void runStep() override
    {
        highReads += reader.getCurrentLevel();
        clock += 37;
    }
    WavReader& reader;
    long highReads = 0;
};

TEST(HotPaths, TapePlaybackNeitherAllocatesNorLogs)
{
    // 8-bit mono at 44100 Hz: a square wave of 2 seconds.
    ScratchDir scratch;
    const uint32_t samples = 88200;
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    auto put32 = [&](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            wav[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put32(4, 36 + samples);
    put32(40, samples);
    for (uint32_t i = 0; i < samples; ++i)
        wav.push_back((i / 20) % 2 ? 0xE0 : 0x20);
    scratch.write("tape.wav", std::string(wav.begin(), wav.end()));

    TestEmulation emulation(2000000);
    WavReader& reader = *emulation->getWavReader();
    TapePort port(reader);
    ASSERT_TRUE(reader.openFile(scratch.file("tape.wav"), nullptr));
    emulation->runTicks(1000); // settle first-use effects outside the count

    allocations = 0;
    counting = true;
    emulation->runTicks(2000000); // a second: 44100 samples decoded, 48000 heard
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(recordingHost().logPieces.empty());
    EXPECT_TRUE(reader.isPlaying());
    EXPECT_GT(port.highReads, 10000);
}

} // namespace
