// The Partner from the shipped configuration on the test firmware: it boots
// from the system ROM in map 0, greets on the rendered picture, takes a
// command through the keyboard layout and answers it, is interrupted at every
// retrace, and says which of its files are missing.
#include "PartnerMachine.h"

#include <filesystem>

#include "core/EmuConfig.h"
#include "machines/partner/PartnerAddrSpace.h"

using namespace partnertest;

using machinetest::contains;

TEST_F(PartnerMachine, BootsFromMapZeroGreetsAndPrompts)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    const PlatformEntry* entry = emulation->getConfig()->findPlatform(machine->getName());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->configFile, "partner/partner.conf");
    EXPECT_TRUE(pictureShows(greeting)) << pictureText();
    EXPECT_TRUE(pictureShows("=>")) << pictureText();
    EXPECT_EQ(find<PartnerAddrSpace>("addrSpace")->getMap(), 2) << "the monitor's own map";
    CrtFrame frame = machine->getRenderer()->getFrame();
    EXPECT_EQ(frame.width, 420);
    EXPECT_EQ(frame.height, 288);
}

TEST_F(PartnerMachine, ClocksAreTheBoardsCrystalDividedExactly)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    expectCrystalDividers(16000000, {{"cpu", 9}, {"dma", 9}, {"ramUpdater", 9}, {"crt", 12}});
}

TEST_F(PartnerMachine, ACommandTypedThroughTheLayoutIsAnsweredOnTheNextLine)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    type("Z\r");
    runSeconds(0.1);
    const std::vector<std::string> lines = pictureLines();
    bool answered = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        answered = answered || (contains(lines[i], "=>Z") && contains(lines[i + 1], "?") &&
                                i + 2 < lines.size() && contains(lines[i + 2], "=>"));
    EXPECT_TRUE(answered) << pictureText();
}

TEST_F(PartnerMachine, EveryRetraceInterruptsTheProgramFiftyTimesASecond)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    auto frameCount = [this] { return ramByte(frames) | ramByte(frames + 1) << 8; };
    const int before = frameCount();
    runSeconds(1);
    // 1333333 Hz / (86 characters x 310 lines) = 50.01 frames a second.
    EXPECT_NEAR(frameCount() - before, 50, 1);
}

TEST_F(PartnerMachine, MissingFilesAreReportedWithWhereTheyWereLookedFor)
{
    for (const char* file : {"partner.rom", "decoder.bin", "partner.d25", "basic.rom", "fdd.rom", "mcpg.rom", "font.rom"})
        std::filesystem::remove(dir / "partner" / file);
    ASSERT_NO_FATAL_FAILURE(start({"-partner"}));
    runSeconds(0.5);
    const std::string log = recordingHost().log();
    for (const char* file : {"partner.rom", "decoder.bin", "partner.d25", "basic.rom", "fdd.rom", "mcpg.rom", "font.rom"})
        EXPECT_TRUE(contains(log, (dir / "partner" / file).string())) << file << "\n" << log;
    EXPECT_TRUE(contains(log, "no memory map")) << log;
    // No memory map: the processor reads 0xFF (RST 7) everywhere and the
    // screen is never programmed.
    EXPECT_EQ(machine->getRenderer()->getFrame().pixels, nullptr);
    machine->draw();
}

TEST_F(PartnerMachine, AShortDecoderPromIsReportedWithItsSize)
{
    machinetest::writeBytes(dir / "partner" / "decoder.bin", std::vector<uint8_t>(256, 0xFE));
    ASSERT_NO_FATAL_FAILURE(start({"-partner"}));
    const std::string log = recordingHost().log();
    EXPECT_EQ(log, "Decoder PROM file \"partner/decoder.bin\" holds 256 bytes, not 512 (looked for at " +
                       (dir / "partner" / "decoder.bin").string() + "): no memory map, the memory reads 0xFF\n");
    runSeconds(0.2);
    EXPECT_EQ(machine->getRenderer()->getFrame().pixels, nullptr);
}
