/*
 * Builds small machines from configuration texts and checks how Platform ties the disks to its
 * commands. The start method writes the text into a scratch directory and gives it to a Platform
 * named "m", so the object second is found as m.second. The tests then send commands and look at
 * the disks themselves and at the recording host, which keeps the dialog calls and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "devices/FdImage.h"
#include "devices/RamDisk.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

// A machine of disks only, its image files beside the program.
class DiskMachine : public testing::Test {
protected:
    void SetUp() override
    {
        // The program directory outlives a test, so the old one is kept for TearDown. Image names
        // in the configuration are looked up there, which is why the images are written to the
        // same directory. Each holds 819200 bytes, the size of the 80, 2, 5, 1024 geometry used
        // below.
        previousProgramDir = palGetProgramDir();
        palSetProgramDir(scratch.path);
        for (const char* name : {"a1.img", "a2.img", "b.img"})
            writeFile(scratch.file(name), Bytes(80 * 2 * 5 * 1024));
    }
    void TearDown() override
    {
        // The platform goes first, while the emulation and the image files still exist: the
        // fixture's members are destroyed only after TearDown.
        platform.reset();
        palSetProgramDir(previousProgramDir);
    }
    void start(const std::string& config)
    {
        scratch.write("disks.conf", config);
        platform = std::make_unique<Platform>(scratch.file("disks.conf"), "m");
    }

    ScratchDir scratch;
    TestEmulation emulation;
    std::unique_ptr<Platform> platform;
    std::string previousProgramDir;
};

TEST_F(DiskMachine, LabelledImagesAreDisksAAndBAndTheCommandsReachThem)
{
    start("FdImage first = 80, 2, 5, 1024\n"
          "first.label = A\n"
          "first.fileName = a1.img\n"
          "FdImage second = 80, 2, 5, 1024\n"
          "second.label = A\n"
          "second.fileName = a2.img\n"
          "FdImage other = 80, 2, 5, 1024\n"
          "other.label = B\n"
          "other.filter = \"Disk images|*.img\"\n"
          "Ram ram = 16\n"
          "RamDisk ramDisk = 2, 16\n"
          "ramDisk.page = 0, &ram\n");
    auto* second = dynamic_cast<FdImage*>(theEmulation->findObject("m.second"));
    auto* other = dynamic_cast<FdImage*>(theEmulation->findObject("m.other"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(platform->getDiskA(), second); // the later of the two "A"s
    EXPECT_EQ(platform->getDiskB(), other);
    EXPECT_EQ(platform->getRamDisk(), theEmulation->findObject("m.ramDisk"));
    // A name from the configuration is taken from the program's directory.
    EXPECT_EQ(second->getPropertyValue("fileName"), scratch.file("a2.img"));

    recordingHost().clear();
    // One answer is queued for four dialogs: disk B takes it, and the other three find the queue
    // empty, which counts as cancelled. The double spaces in the expected calls stand where no
    // filter was configured.
    recordingHost().fileDialogAnswers.push_back(scratch.file("b.img"));
    platform->handleCommand(CMD_DISK_B);
    platform->handleCommand(CMD_DISK_A); // cancelled: disk A stays
    platform->handleCommand(CMD_LOAD_RAM_DISK);
    platform->handleCommand(CMD_SAVE_RAM_DISK);
    EXPECT_EQ(recordingHost().calls, (std::vector<std::string>{
                                         "palFileDialog Open floppy disk image file Disk images|*.img open",
                                         "palFileDialog Open floppy disk image file  open",
                                         "palFileDialog Open RAM disk file  open",
                                         "palFileDialog Save RAM disk file  save",
                                     }));
    EXPECT_EQ(other->getPropertyValue("fileName"), scratch.file("b.img"));
    EXPECT_EQ(second->getPropertyValue("fileName"), scratch.file("a2.img"));
}

TEST_F(DiskMachine, WithoutDisksTheCommandsDoNothing)
{
    start("FdImage unlabelled = 80, 2, 5, 1024\n");
    EXPECT_EQ(platform->getDiskA(), nullptr);
    EXPECT_EQ(platform->getDiskB(), nullptr);
    EXPECT_EQ(platform->getRamDisk(), nullptr);
    recordingHost().clear();
    // With a device present each of these commands opens a dialog, so the empty call list shows
    // that none was reached.
    for (EmuCommand cmd : {CMD_DISK_A, CMD_DISK_B, CMD_LOAD_RAM_DISK, CMD_SAVE_RAM_DISK})
        platform->handleCommand(cmd);
    EXPECT_TRUE(recordingHost().calls.empty());
}

TEST_F(DiskMachine, TheReaderReportsRefusedDisks)
{
    // A zero in the geometry or as the RAM disk's first parameter makes creation fail, and reading
    // goes on after each failure. The label comes before the file name so that the message can
    // name drive A.
    start("FdImage flat = 80, 0, 5, 1024\n"
          "RamDisk none = 0, 65536\n"
          "FdImage disk = 80, 2, 5, 1024\n"
          "disk.label = A\n"
          "disk.fileName = missing.img\n");
    std::string log = recordingHost().log();
    EXPECT_NE(log.find("Can't create object FdImage flat"), std::string::npos) << log;
    EXPECT_NE(log.find("Can't create object RamDisk none"), std::string::npos) << log;
    EXPECT_NE(log.find("Floppy disk image \"" + scratch.file("missing.img") + "\" does not exist: drive A is empty"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Set property m.disk.fileName failed"), std::string::npos) << log;
    ASSERT_NE(platform->getDiskA(), nullptr); // in the machine, empty
    EXPECT_FALSE(platform->getDiskA()->isOpen());
}

} // namespace
