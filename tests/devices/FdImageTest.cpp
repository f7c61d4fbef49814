/*
 * Checks FdImage against real files: where a sector lies, how bytes are read and written in turn,
 * and what happens outside the file, with read-only files and with unusable images. The fixture
 * adds the label A to the zero-filled disk of DiskImageFixture, and most tests call open
 * themselves, often after changing the file. A transfer sets the track and the side, then selects
 * the sector, then moves bytes one after another. Results are checked both through the image and
 * by reading the file afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/FdImage.h"
#include "support/RecordingHost.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

class FdImageFixture : public DiskImageFixture {
protected:
    void SetUp() override
    {
        // The base SetUp creates the image and has to run before the label is set. The label is
        // what makes messages say "drive A".
        DiskImageFixture::SetUp();
        ASSERT_TRUE(image->setProperty("label", PropertyValueList("A")));
    }
};

TEST_F(FdImageFixture, SectorsLieWhereTheLayoutPutsThem)
{
    ASSERT_TRUE(open());
    struct Case {
        int track, head, sector, offset;
    } cases[] = {
        {0, 0, 0, 0},
        {0, 0, 4, 4 * 1024},
        {0, 1, 0, 5 * 1024},
        {3, 1, 2, 37888}, // ((3 * 2 + 1) * 5 + 2) * 1024
        {79, 1, 4, imageBytes - 1024},
    };
    // Each case gets its own mark in the first byte and mark + 100 in the second, so a misplaced
    // write shows in the comparison of the whole file. The fourth case, track 3, leaves 4 and 104.
    uint8_t mark = 1;
    for (const Case& c : cases) {
        image->setTrack(c.track);
        image->setHead(c.head);
        image->selectSector(c.sector);
        image->writeNextByte(mark);
        image->writeNextByte(static_cast<uint8_t>(mark + 100));
        ++mark;
    }
    // Read while the image is still open: every write is in the file already.
    Bytes file = readFile(path);
    ASSERT_EQ(file.size(), static_cast<size_t>(imageBytes));
    Bytes expected(imageBytes);
    mark = 1;
    for (const Case& c : cases) {
        expected[c.offset] = mark;
        expected[c.offset + 1] = static_cast<uint8_t>(mark + 100);
        ++mark;
    }
    EXPECT_TRUE(file == expected);

    image->setTrack(3);
    image->setHead(1);
    image->selectSector(2);
    EXPECT_EQ(image->readNextByte(), 4);
    EXPECT_EQ(image->readNextByte(), 104);
    // readByteAt counts from the start of the sector, whatever the two reads before it have
    // consumed.
    EXPECT_EQ(image->readByteAt(1), 104);
}

TEST_F(FdImageFixture, ASectorIsReadByteAfterByteToItsEnd)
{
    Bytes file(imageBytes);
    for (int i = 0; i < 2 * sectorSize; ++i)
        file[i] = static_cast<uint8_t>(i * 7);
    writeFile(path, file);
    ASSERT_TRUE(open());
    EXPECT_FALSE(image->hasMoreBytes()); // no sector in progress after opening
    image->selectSector(1);
    for (int i = 0; i < sectorSize; ++i) {
        ASSERT_TRUE(image->hasMoreBytes());
        ASSERT_EQ(image->readNextByte(), file[sectorSize + i]) << i;
    }
    EXPECT_FALSE(image->hasMoreBytes());
    EXPECT_EQ(image->bytesLeft(), 0);
}

TEST_F(FdImageFixture, NextSectorGoesRoundTheTrack)
{
    // The image is not opened here: the next sector follows from the geometry alone, as (sector +
    // 1) modulo 5, which also takes -1 to 0.
    image->selectSector(3);
    EXPECT_EQ(image->nextSector(), 4);
    EXPECT_EQ(image->nextSector(), 0);
    image->selectSector(-1);
    EXPECT_EQ(image->nextSector(), 0);
}

TEST_F(FdImageFixture, OutsideTheFileReadsZeroAndWritesNothing)
{
    Bytes file(imageBytes, 0x5A);
    writeFile(path, file);
    ASSERT_TRUE(open());
    // A sector index past the track reaches the next track's bytes.
    image->setTrack(0);
    image->setHead(0);
    image->selectSector(sectors);
    EXPECT_TRUE(image->isSectorInImage());
    EXPECT_EQ(image->readNextByte(), 0x5A);

    // The second, third and fourth cases all come to sector 800 of the disk, offset 819200, the
    // first byte past the file. The negative track gives a negative offset. The last case gives an
    // offset far beyond 32 bits, which must not wrap round to a place inside the file.
    struct Case {
        const char* what;
        int track, head, sector;
    } cases[] = {
        {"sector index -1 (sector number 0)", 0, 0, -1},
        {"track past the file", tracks, 0, 0},
        {"side past the file", 79, 2, 0},
        {"sector past the file", 79, 1, 5},
        {"negative track", -1, 0, 0},
        {"offset beyond any file", 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        image->setTrack(c.track);
        image->setHead(c.head);
        image->selectSector(c.sector);
        EXPECT_FALSE(image->isSectorInImage()) << c.what;
        EXPECT_EQ(image->readNextByte(), 0) << c.what;
        // The read above has moved on by one byte, so the sector is selected again to write from
        // its start.
        image->selectSector(c.sector);
        for (int i = 0; i < sectorSize; ++i)
            image->writeNextByte(0xEE);
        image->writeByteAt(0, 0xEE);
        EXPECT_EQ(image->readByteAt(0), 0) << c.what;
    }
    EXPECT_TRUE(readFile(path) == file);
}

TEST_F(FdImageFixture, ReadOnlyTakesEffectAtTheNextOpen)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(image->setProperty("readOnly", PropertyValueList("yes")));
    // isReadOnly tells how the file was opened, not what the property says, so it still answers
    // false and the write below reaches the file.
    EXPECT_FALSE(image->isReadOnly());
    image->selectSector(0);
    image->writeNextByte(0x11);
    EXPECT_EQ(readFile(path)[0], 0x11);

    ASSERT_TRUE(open());
    EXPECT_TRUE(image->isReadOnly());
    image->selectSector(0);
    image->writeNextByte(0x22);
    image->writeByteAt(1, 0x22);
    EXPECT_EQ(readFile(path)[0], 0x11);
    EXPECT_EQ(readFile(path)[1], 0);
    image->selectSector(0);
    EXPECT_EQ(image->readNextByte(), 0x11); // still readable

    // Another word is taken and changes nothing.
    EXPECT_TRUE(image->setProperty("readOnly", PropertyValueList("maybe")));
    ASSERT_TRUE(open());
    EXPECT_TRUE(image->isReadOnly());
}

TEST_F(FdImageFixture, AWriteProtectedFileIsOpenedReadOnly)
{
    Bytes file(imageBytes, 0x33);
    writeFile(path, file);
    bool unwritable = makeUnwritable(path);
    // The destructor runs however the test ends, by a failed assertion or a skip as well. It runs
    // before the fixture removes the scratch directory, since an immutable file cannot be deleted
    // even by root.
    struct Release {
        std::string path;
        ~Release() { releaseUnwritable(path); }
    } release{path};
    if (!unwritable)
        GTEST_SKIP() << "no way to make a file unwritable here";

    ASSERT_TRUE(open());
    EXPECT_TRUE(image->isOpen());
    EXPECT_TRUE(image->isReadOnly());
    EXPECT_EQ(image->getPropertyValue("fileName"), path);
    EXPECT_NE(recordingHost().log().find("\"" + path + "\" cannot be written: opened read-only"), std::string::npos)
        << recordingHost().log();
    image->selectSector(0);
    EXPECT_EQ(image->readNextByte(), 0x33);
    image->selectSector(0);
    image->writeNextByte(0);
    image->writeByteAt(5, 0);
    EXPECT_TRUE(readFile(path) == file);
}

TEST_F(FdImageFixture, BadImagesLeaveTheDriveEmptyWithAReason)
{
    const std::string good = path;
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.img", "does not exist"},
        {"empty.img", "is empty"},
        {"odd.img", "holds 1025 bytes, not a whole number of 1024-byte sectors"},
        {"folder.img", "is a directory"},
        {"locked.img", "cannot be read"},
        {"huge.img", "is larger than 2 GiB"},
    };
    writeFile(scratch.file("empty.img"), Bytes());
    writeFile(scratch.file("odd.img"), Bytes(1025));
    std::filesystem::create_directory(scratch.file("folder.img"));
    makeUnreadable(scratch.file("locked.img"));
    // Sparse: two gigabytes that take no room on the disk.
    writeFile(scratch.file("huge.img"), Bytes());
    // 0x80000000 is 2147483648 bytes, one more than the largest size accepted.
    std::filesystem::resize_file(scratch.file("huge.img"), 0x80000000);

    for (const Case& c : cases) {
        path = good;
        ASSERT_TRUE(open()); // a good disk in the drive first: a bad one takes its place
        // Clearing the log here lets the check below demand the one message and nothing else.
        recordingHost().clear();
        std::string bad = scratch.file(c.name);
        EXPECT_FALSE(image->setProperty("fileName", PropertyValueList(bad))) << c.name;
        EXPECT_EQ(recordingHost().log(), "Floppy disk image \"" + bad + "\" " + c.reason + ": drive A is empty\n");
        EXPECT_FALSE(image->isOpen()) << c.name;
        EXPECT_EQ(image->getPropertyValue("fileName"), "") << c.name;
        image->selectSector(0);
        EXPECT_FALSE(image->hasMoreBytes()) << c.name;
        EXPECT_EQ(image->readNextByte(), 0) << c.name;
        image->writeNextByte(1);
        EXPECT_EQ(image->readByteAt(0), 0) << c.name;
    }
    // The writes after each failed open went nowhere: the refused file still holds its zeros.
    EXPECT_TRUE(readFile(scratch.file("odd.img")) == Bytes(1025));
}

TEST_F(FdImageFixture, ChoosingAFileOpensItAndCancellingKeepsTheDisk)
{
    ASSERT_TRUE(image->setProperty("filter", PropertyValueList("Disk images (*.img)|*.img")));
    ASSERT_TRUE(open());
    std::string other = scratch.file("other.img");
    writeFile(other, Bytes(imageBytes, 0x77));

    recordingHost().clear();
    // No answer is queued yet, and the dialog then returns as if cancelled. The answer pushed
    // below is used by the second call.
    image->chooseFile(); // cancelled
    EXPECT_EQ(recordingHost().calls,
              std::vector<std::string>{"palFileDialog Open floppy disk image file Disk images (*.img)|*.img open"});
    EXPECT_EQ(image->getPropertyValue("fileName"), path);

    recordingHost().fileDialogAnswers.push_back(other);
    image->chooseFile();
    EXPECT_EQ(image->getPropertyValue("fileName"), other);
    image->selectSector(0);
    EXPECT_EQ(image->readNextByte(), 0x77);
}

TEST(FdImageFactory, RefusesAGeometryThatCannotDescribeADisk)
{
    TestEmulation emulation;
    // The parameters are tracks, sides, sectors and sector size, and their product must be at
    // least 1 and at most 2147483647. The case with 65536 tracks multiplies to 2^41, which cut to
    // 32 bits would be 0, so the product needs a wider type.
    struct Case {
        std::vector<std::string> params;
        bool created;
    } cases[] = {
        {{"80", "2", "5", "1024"}, true},
        {{"1", "1", "1", "1"}, true},
        {{"0", "2", "5", "1024"}, false},
        {{"80", "0", "5", "1024"}, false},
        {{"80", "2", "0", "1024"}, false},
        {{"80", "2", "5", "0"}, false},
        {{"80", "-2", "5", "1024"}, false},
        {{"80", "2", "5", "x"}, false},
        {{"80", "2", "5"}, false},
        {{"65536", "2", "256", "65536"}, false}, // far beyond 2 GiB
        {{"1", "1", "1", "2147483647"}, true},   // the largest image served
        {{"2", "1", "1", "1073741824"}, false},  // 2^31 bytes, one more
    };
    for (const Case& c : cases) {
        EmuObject* object = ObjectFactory::instance().create("FdImage", values(c.params));
        EXPECT_EQ(object != nullptr, c.created) << testing::PrintToString(c.params);
        EXPECT_EQ(dynamic_cast<FdImage*>(object) != nullptr, c.created);
        // The test owns what the factory made; for a refused geometry this is null and the delete
        // does nothing.
        delete object;
    }
}

} // namespace
