/*
 * Saves a paged RAM disk to one file and loads it back, comparing file and memory byte by byte.
 * The fixture fills Rams with a pattern that depends on the page, assigns them to a four-page disk
 * by name, and queues the path with which the file dialog will answer. A round trip saves, clears
 * the memory and loads, so bytes that match again must have come from the file. Further tests use
 * files of a wrong size, cancelled dialogs and bad page indexes, and a factory table checks which
 * page counts and sizes make a disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/RamDisk.h"
#include "support/RecordingHost.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"
#include "VideoTestDoubles.h"

using namespace disktest;

namespace {

constexpr int pageSize = 0x10000;

uint8_t pattern(int page, int i)
{
    // i * 3 alone repeats every 256 bytes, so i >> 8 shifts each 256-byte stretch and page * 50
    // sets the pages apart. pattern(0, 0) is 1, pattern(0, 256) is 770 cut to 2, and pattern(3, 0)
    // is 151, so a misplaced page shows up.
    return static_cast<uint8_t>(i * 3 + (i >> 8) + page * 50 + 1);
}

Ram* patternedRam(const std::string& name, int size, int page)
{
    auto* ram = new Ram(size);
    ram->setName(name);
    for (int i = 0; i < size; ++i)
        ram->getBuffer()[i] = pattern(page, i);
    return ram;
}

class RamDiskFixture : public testing::Test {
protected:
    // Four pages of 64 KiB: Ram pages 0 and 3, page 1 a Ram of half a page,
    // page 2 never assigned.
    void SetUp() override
    {
        disk = new RamDisk(4, pageSize);
        page0 = patternedRam("page0", pageSize, 0);
        half = patternedRam("half", pageSize / 2, 1);
        page3 = patternedRam("page3", pageSize, 3);
        // Pages are looked up by object name, so the Rams have to be named before this point.
        ASSERT_TRUE(disk->setProperty("page", values({"0", "page0"})));
        ASSERT_TRUE(disk->setProperty("page", values({"1", "half"})));
        ASSERT_TRUE(disk->setProperty("page", values({"3", "page3"})));
        ASSERT_TRUE(disk->setProperty("filter", PropertyValueList("RAM disk (*.ram)|*.ram")));
        path = scratch.file("disk.ram");
    }
    bool save()
    {
        // The answer has to be queued before the call: a dialog without one counts as cancelled.
        recordingHost().fileDialogAnswers.push_back(path);
        return disk->saveToFile();
    }
    bool load()
    {
        recordingHost().fileDialogAnswers.push_back(path);
        return disk->loadFromFile();
    }
    static Bytes contents(Ram* ram) { return Bytes(ram->getBuffer(), ram->getBuffer() + ram->getSize()); }
    static void clear(Ram* ram) { std::fill(ram->getBuffer(), ram->getBuffer() + ram->getSize(), 0); }

    // Members are destroyed in reverse order, so the emulation and its devices go before the
    // scratch directory.
    ScratchDir scratch;
    TestEmulation emulation;
    RamDisk* disk = nullptr; // all deleted with the emulation
    Ram* page0 = nullptr;
    Ram* half = nullptr;
    Ram* page3 = nullptr;
    std::string path;
};

TEST_F(RamDiskFixture, SavedFileFollowsThePageLayout)
{
    EXPECT_TRUE(save());
    EXPECT_EQ(recordingHost().calls.back(), "palFileDialog Save RAM disk file RAM disk (*.ram)|*.ram save");
    // Starts as zeros, which is also what the unassigned page 2 must give in the file.
    Bytes expected(4 * pageSize);
    for (int i = 0; i < pageSize; ++i) {
        expected[i] = pattern(0, i);
        expected[3 * pageSize + i] = pattern(3, i);
    }
    for (int i = 0; i < pageSize / 2; ++i)
        expected[pageSize + i] = pattern(1, i); // then zeros to the page's end
    Bytes file = readFile(path);
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected);
}

TEST_F(RamDiskFixture, APatternedDiskLoadsBackAfterClearing)
{
    Bytes before0 = contents(page0), beforeHalf = contents(half), before3 = contents(page3);
    ASSERT_TRUE(save());
    clear(page0);
    clear(half);
    clear(page3);
    EXPECT_TRUE(load());
    EXPECT_EQ(recordingHost().calls.back(), "palFileDialog Open RAM disk file RAM disk (*.ram)|*.ram open");
    EXPECT_TRUE(contents(page0) == before0);
    EXPECT_TRUE(contents(half) == beforeHalf);
    EXPECT_TRUE(contents(page3) == before3);
}

TEST_F(RamDiskFixture, ARamLargerThanAPageSavesAndLoadsWhole)
{
    Ram* big = patternedRam("big", pageSize + 0x4000, 2);
    ASSERT_TRUE(disk->setProperty("page", values({"2", "big"})));
    Bytes before = contents(big);
    ASSERT_TRUE(save());
    // The big Ram takes its full 0x14000 bytes, so the file has 262144 + 16384 = 278528 bytes and
    // page 3 starts at 0x34000 instead of 0x30000.
    EXPECT_EQ(readFile(path).size(), static_cast<size_t>(4 * pageSize + 0x4000));
    clear(big);
    clear(page3);
    ASSERT_TRUE(load());
    EXPECT_TRUE(contents(big) == before);
    EXPECT_EQ(page3->getBuffer()[0], pattern(3, 0)); // the pages after it in their places
    EXPECT_EQ(page3->getBuffer()[pageSize - 1], pattern(3, pageSize - 1));
}

TEST_F(RamDiskFixture, OtherDevicesAreReadAndWrittenByAddress)
{
    auto* device = new TestMemory;
    device->setName("device");
    device->record = false;
    for (int i = 0; i < pageSize; ++i)
        device->bytes[i] = pattern(2, i);
    ASSERT_TRUE(disk->setProperty("page", values({"2", "device"})));
    ASSERT_TRUE(save());
    Bytes file = readFile(path);
    EXPECT_TRUE(Bytes(file.begin() + 2 * pageSize, file.begin() + 3 * pageSize) ==
                Bytes(device->bytes, device->bytes + pageSize));
    std::fill(std::begin(device->bytes), std::end(device->bytes), 0);
    ASSERT_TRUE(load());
    EXPECT_EQ(device->bytes[0], pattern(2, 0));
    EXPECT_EQ(device->bytes[pageSize - 1], pattern(2, pageSize - 1));
}

TEST_F(RamDiskFixture, AFileOfAnotherSizeIsRefusedAndMemoryKept)
{
    Bytes before = contents(page0);
    for (int size : {4 * pageSize - 1, 4 * pageSize + 1, 0}) {
        writeFile(path, Bytes(static_cast<size_t>(size), 0xEE));
        // Emptied before load() queues its answer, so the log holds the message of this pass
        // alone.
        recordingHost().clear();
        // The answer is true even for a refused file; the refusal shows in the log and the
        // unchanged memory.
        EXPECT_TRUE(load()) << size;
        EXPECT_EQ(recordingHost().log(), "Invalid file size: " + path + "\n");
        EXPECT_TRUE(contents(page0) == before) << size;
    }
}

TEST_F(RamDiskFixture, CancelledOrUnopenableFilesChangeNothing)
{
    Bytes before = contents(page0);
    EXPECT_FALSE(disk->loadFromFile()); // no answer: cancelled
    EXPECT_FALSE(disk->saveToFile());
    path = scratch.file("missing/disk.ram");
    EXPECT_FALSE(load());
    EXPECT_FALSE(save());
    path = scratch.path; // a directory
    EXPECT_FALSE(load());
    EXPECT_FALSE(save());
    EXPECT_TRUE(contents(page0) == before);
}

TEST_F(RamDiskFixture, PagePropertyTakesIndexesOfTheDiskOnly)
{
    EXPECT_TRUE(disk->setProperty("page", values({"4", "page0"}))); // past the disk: ignored
    EXPECT_TRUE(disk->setProperty("page", values({"-1", "page0"})));
    // Page 2 has no device here but still counts towards the size.
    EXPECT_EQ(disk->imageSize(), 4 * pageSize);
    EXPECT_FALSE(disk->setProperty("page", values({"x", "page0"})));
    EXPECT_FALSE(disk->setProperty("page", values({"2", "nothing"})));
    EXPECT_FALSE(disk->setProperty("page", values({"2", "disk"}))); // not a bus device
}

TEST(RamDiskFactory, RefusesPagesThatCannotMakeADisk)
{
    TestEmulation emulation;
    // The parameters are page count and page size. 2 * 1073741824 is 2147483648, one more than a
    // signed 32-bit int holds, while 1 * 2147483647 just fits. 65537 pages of one byte are refused
    // although the product is small, so the count has a limit of its own.
    struct Case {
        std::vector<std::string> params;
        bool created;
    } cases[] = {
        {{"4", "65536"}, true},
        {{"1", "1"}, true},
        {{"1", "2147483647"}, true},
        {{"0", "65536"}, false},
        {{"4", "0"}, false},
        {{"-4", "65536"}, false},
        {{"4", "-1"}, false},
        {{"x", "65536"}, false},
        {{"4"}, false},
        {{"2", "1073741824"}, false}, // 2 GiB: one byte past the largest file
        {{"65537", "1"}, false},
    };
    for (const Case& c : cases) {
        PropertyValueList params = values(c.params);
        EmuObject* object = ObjectFactory::instance().create("RamDisk", params);
        // A null result for a refused disk is fine here, since dynamic_cast and delete both accept
        // it.
        EXPECT_EQ(dynamic_cast<RamDisk*>(object) != nullptr, c.created) << testing::PrintToString(c.params);
        delete object;
    }
}

} // namespace
