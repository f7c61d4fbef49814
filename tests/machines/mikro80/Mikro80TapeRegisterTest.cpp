// The Mikro-80's one-bit tape port and its core, which renders a frame at
// every draw since nothing else tells it that a frame is due.
#include <gtest/gtest.h>

#include <vector>

#include "core/PlatformCore.h"
#include "core/ScratchDir.h"
#include "devices/CrtRenderer.h"
#include "devices/TapeFiles.h"
#include "devices/WavReader.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/RendererDoubles.h"
#include "machines/mikro80/Mikro80Core.h"
#include "machines/mikro80/Mikro80TapeRegister.h"

using namespace machinetest;

// Checks that one bit passes through the tape register in both directions, and that the core turns
// draws into frames. A write carries bit 0 to the core's tape output and to a sound source if one
// is connected; a read returns the level of the emulation's WAV reader at the current clock. The
// tests therefore move the clock themselves between accesses. The core is then driven alone with a
// renderer that counts its frames.
TEST(Mikro80TapeRegister, BitZeroOfAWriteAtAnyAddressIsTheTapeOutput)
{
    MiniMachine m("Mikro80Core core\n"
                  "Cpu8080 cpu\n"
                  "GeneralSoundSource tape\n"
                  "Mikro80TapeRegister tapeReg\n"
                  "tapeReg.tapeSoundSource = &tape\n");
    auto* reg = m.find<Mikro80TapeRegister>("tapeReg");
    auto* tape = m.find<GeneralSoundSource>("tape");
    PlatformCore* core = m.platform->getCore();
    ASSERT_TRUE(reg && tape && core);
    // The levels alternate, so a write that was ignored would show. 0xFE has every bit but bit 0
    // set and must still give a low output.
    const struct {
        int addr;
        uint8_t value;
        bool level;
    } writes[] = {{0x01, 0x01, true}, {0x01, 0xFE, false}, {0xA1, 0xFF, true}, {0, 0x00, false}};
    for (const auto& w : writes) {
        tape->sampleValue();
        reg->writeByte(w.addr, w.value);
        m.emulation->runTicks(100); // less than one sound-mixer period
        EXPECT_EQ(core->getTapeOut(), w.level) << std::hex << w.value;
        EXPECT_EQ(tape->sampleValue(), w.level ? GeneralSoundSource::fullLevel : 0) << std::hex << w.value;
    }
}

TEST(Mikro80TapeRegister, ReadsOneOnlyWhileThePlayersLevelIsHigh)
{
    MiniMachine m("Mikro80TapeRegister tapeReg\n");
    auto* reg = m.find<Mikro80TapeRegister>("tapeReg");
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->readByte(0x01), 0) << "nothing plays";

    // Four samples high, four low at 44100 a second.
    ScratchDir tapes;
    // Unsigned 8-bit samples have their middle at 0x80, so 0xF0 is high and 0x10 low.
    std::vector<uint8_t> samples = {0xF0, 0xF0, 0xF0, 0xF0, 0x10, 0x10, 0x10, 0x10};
    std::string file = tapes.writeBytes("tape.wav", tapefiles::wav({}, samples));
    WavReader* reader = m.emulation->getWavReader();
    ASSERT_TRUE(reader->openFile(file, nullptr));
    const uint64_t opened = m.emulation->getCurClock();
    // The cast rounds down, losing less than a tick a sample. One sample in falls among the high
    // samples 0 to 3 and five in among the low samples 4 to 7, both well away from the edge at
    // sample 4.
    const uint64_t sampleTicks = static_cast<uint64_t>(m.emulation->getFrequency() / 44100);
    m.emulation->advanceCurClock(opened + sampleTicks);
    EXPECT_EQ(reg->readByte(0x01), 1);
    EXPECT_EQ(reg->readByte(0x55), 1) << "any address";
    m.emulation->advanceCurClock(opened + 5 * sampleTicks + 1);
    EXPECT_EQ(reg->readByte(0x01), 0);
}

TEST(Mikro80TapeRegister, WithoutASoundSourceTheOutputStillReachesTheCore)
{
    // No tapeSoundSource is set here, so the write has to skip the sound and still reach the core.
    MiniMachine m("Mikro80Core core\n"
                  "Mikro80TapeRegister tapeReg\n");
    auto* reg = m.find<Mikro80TapeRegister>("tapeReg");
    ASSERT_NE(reg, nullptr);
    reg->writeByte(1, 1);
    EXPECT_TRUE(m.platform->getCore()->getTapeOut());
}

TEST(Mikro80Core, EachDrawRendersOneFrameAndRetraceRendersNone)
{
    TestEmulation emulation;
    CountingRenderer<> renderer;
    renderer.setName("renderer");
    Mikro80Core core;
    core.draw(); // no renderer: nothing to do
    ASSERT_TRUE(core.setProperty("crtRenderer", PropertyValueList{"renderer"}));
    // Both edges of the retrace are sent, and neither may render; otherwise a retrace and a draw
    // would make two frames.
    core.vrtc(true);
    core.vrtc(false);
    EXPECT_EQ(renderer.frames, 0);
    core.draw(); // without a window the frame is still made
    core.draw();
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"core"}));
}
