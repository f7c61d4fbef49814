/*
 * Checks path building, whole and partial reads and the PalFile handle against real files in a
 * scratch directory. The program directory is process-wide state: the fixture points it at the
 * scratch directory for each test and puts the old value back afterwards. Tests lay down input
 * with write(), act through the pal functions or a PalFile, and read results back with contents().
 * A final true argument to the read functions resolves the name against the program directory,
 * false takes it as given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/Pal.h"
#include "host/PalFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory per test that plays the program's directory.
class HostFiles : public testing::Test {
protected:
    HostFiles()
    {
        // The process id and the test name keep parallel runs and different tests apart, as in
        // kadmi-files-1234-ReadFilePart.
        dir = fs::temp_directory_path() / ("kadmi-files-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a run that was killed may have left files under this
        // very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Must be read before the next line replaces it, or the destructor would restore the
        // scratch directory.
        savedProgramDir = palGetProgramDir();
        palSetProgramDir(dir.string());
    }
    ~HostFiles() override
    {
        palSetProgramDir(savedProgramDir);
        fs::remove_all(dir);
    }
    // Returns the full path because PalFile::open() has no flag for the program directory. The
    // stream closes on return, so the bytes are in the file before the caller goes on.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    }
    // A missing file gives an empty vector too, so an empty result does not prove that the file
    // exists.
    std::vector<uint8_t> contents(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::string savedProgramDir;
};

TEST_F(HostFiles, FullPathRules)
{
    const std::string base = palGetProgramDir();
    // The fixture sets the directory without a trailing slash; the expected values below rely on
    // one having been added.
    ASSERT_EQ(base.back(), '/');
    struct Case {
        const char* name;
        std::string expected;
    };
    // A leading slash, a leading backslash or a letter with a colon leaves the name as it is. A
    // colon with no letter before it does not count as a drive, and "./" is joined without being
    // tidied up.
    const Case cases[] = {
        {"", ""},
        {"/roms/rk86.rom", "/roms/rk86.rom"},
        {"\\roms\\rk86.rom", "\\roms\\rk86.rom"},
        {"C:\\kadmi\\rk86.rom", "C:\\kadmi\\rk86.rom"},
        {"d:rk86.rom", "d:rk86.rom"},
        {"rk86/rk86.rom", base + "rk86/rk86.rom"},
        {"./x", base + "./x"},
        {":x", base + ":x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palMakeFullPath(c.name), c.expected) << c.name;

    // A directory given without its separator gets one.
    palSetProgramDir("/opt/kadmi");
    EXPECT_EQ(palMakeFullPath("a.rom"), "/opt/kadmi/a.rom");
}

TEST_F(HostFiles, ReadWholeFile)
{
    write("four.bin", {1, 2, 3, 4});
    write("empty.bin", {});

    // No read yields -7, so an untouched size can be told from a size of 0.
    int size = -7;
    EXPECT_EQ(palReadFile("missing.bin", size, true), nullptr);
    EXPECT_EQ(size, -7) << "size untouched when the file cannot be opened";

    // The caller owns the returned array, which is released with delete[].
    std::unique_ptr<uint8_t[]> data(palReadFile("four.bin", size, true));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::vector<uint8_t>(data.get(), data.get() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));

    size = -7;
    std::unique_ptr<uint8_t[]> empty(palReadFile("empty.bin", size, true));
    // An empty file still yields a pointer, which keeps it distinct from the null of a failed
    // open.
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(size, 0);

    // Without the program directory the name is taken as given.
    size = -7;
    std::unique_ptr<uint8_t[]> absolute(palReadFile((dir / "four.bin").string(), size, false));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(palReadFile("four.bin-elsewhere", size, false), nullptr);

}

// What is not a regular file is never opened: a directory reads as an endless
// file, a FIFO without a writer blocks open() for ever, a device may not end.
TEST_F(HostFiles, NoFunctionOpensWhatIsNoRegularFile)
{
    fs::create_directory(dir / "sub");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Shows that the check looks at what a link leads to and not at the link itself.
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    for (std::string name : {"sub", "fifo", "link-to-fifo", "/dev/zero"}) {
        SCOPED_TRACE(name);
        std::string full = palMakeFullPath(name);
        EXPECT_TRUE(palIsSpecialFile(full));
        int size = -7;
        EXPECT_EQ(palReadFile(name, size, true), nullptr);
        EXPECT_EQ(size, -7);
        uint8_t byte = 0;
        EXPECT_EQ(palReadFilePart(name, 0, 1, &byte, true), 0);
        // On Linux "r+" opens a FIFO at once even without a peer, so there the refusal has to come
        // from the check and not from a failing open.
        for (const char* mode : {"r", "w", "r+"}) {
            PalFile file;
            EXPECT_FALSE(file.open(full, mode)) << mode;
        }
    }
    EXPECT_FALSE(palIsSpecialFile(write("plain.bin", {1})));
    // A missing name does not count as special; only something that exists and is no regular file
    // does.
    EXPECT_FALSE(palIsSpecialFile((dir / "missing.bin").string()));
}

TEST_F(HostFiles, ReadFilePart)
{
    write("ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    uint8_t buffer[8] = {};
    struct Case {
        int offset;
        int size;
        int expected;
        uint8_t first;
    };
    // Offset 6 of 10 bytes leaves 4, so a request for 8 returns 4 and the first byte is 6. At
    // offset 10 or beyond the result is 0 and the buffer keeps its 0xEE.
    const Case cases[] = {{0, 4, 4, 0}, {6, 8, 4, 6}, {9, 1, 1, 9}, {10, 4, 0, 0xEE}, {100, 4, 0, 0xEE}};
    for (const Case& c : cases) {
        // Set again for each case, because the one before may have overwritten it.
        buffer[0] = 0xEE;
        EXPECT_EQ(palReadFilePart("ten.bin", c.offset, c.size, buffer, true), c.expected) << c.offset;
        EXPECT_EQ(buffer[0], c.first) << c.offset;
    }
    // The same 0 as for an offset past the end: the result alone does not tell the two apart.
    EXPECT_EQ(palReadFilePart("missing.bin", 0, 4, buffer, true), 0);
}

TEST_F(HostFiles, LittleEndianReadsAndZerosPastTheEnd)
{
    std::string path = write("words.bin", {0x34, 0x12, 0x78, 0x56, 0xAB});
    PalFile file;
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.read8(), 0) << "a closed handle reads zeros";
    ASSERT_TRUE(file.open(path, "r"));
    EXPECT_EQ(file.getSize(), 5);
    EXPECT_EQ(file.read32(), 0x56781234u);
    EXPECT_FALSE(file.isEof());
    EXPECT_EQ(file.read16(), 0x00ABu) << "the last byte low, zero high";
    EXPECT_TRUE(file.isEof());
    EXPECT_EQ(file.read32(), 0u);

    // Going back after reading past the end must make the file readable again. From here the
    // position runs 1, 2 after the byte, 0 after the skip, 2 after the word, and 4 at the last
    // byte.
    file.seek(1);
    EXPECT_EQ(file.getPos(), 1);
    EXPECT_EQ(file.read8(), 0x12);
    file.skip(-2);
    EXPECT_EQ(file.read16(), 0x1234u);
    file.skip(2);
    EXPECT_EQ(file.read8(), 0xAB);
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.open((dir / "missing.bin").string(), "r"));
}

TEST_F(HostFiles, WriteModes)
{
    std::string path = write("image.bin", {1, 2, 3, 4, 5, 6, 7, 8});
    {
        PalFile file;
        ASSERT_TRUE(file.open(path, "rw")) << "read-write of an existing file";
        EXPECT_EQ(file.getSize(), 8) << "not truncated";
        EXPECT_EQ(file.read8(), 1);
        file.seek(2);
        // Stored low byte first, as EF BE at offsets 2 and 3, so the four bytes 01 02 EF BE read
        // back as 0xBEEF0201.
        file.write16(0xBEEF);
        file.seek(0);
        EXPECT_EQ(file.read32(), 0xBEEF0201u) << "written bytes read back through the same handle";
        // Left open: the destructor closes and flushes it.
    }
    // Checked only after the block has ended, since a separate stream sees the bytes once the
    // handle has flushed them. Each block starts from the file the previous one left.
    EXPECT_EQ(contents("image.bin"), (std::vector<uint8_t>{1, 2, 0xEF, 0xBE, 5, 6, 7, 8}));

    {
        PalFile file;
        ASSERT_TRUE(file.open(path, "r+"));
        file.seek(6);
        file.write8(0x99);
    }
    EXPECT_EQ(contents("image.bin"), (std::vector<uint8_t>{1, 2, 0xEF, 0xBE, 5, 6, 0x99, 8}));

    {
        PalFile file;
        EXPECT_FALSE(file.open((dir / "new.bin").string(), "rw")) << "read-write opens only an existing file";
        // The same handle is used again, so a failed open must leave it fit for another try.
        ASSERT_TRUE(file.open(path, "w"));
        EXPECT_EQ(file.getSize(), 0) << "truncated";
        file.write32(0x04030201);
        file.write8(5);
        // Standing at the end after a write already counts as end of file, without a read having
        // run short.
        EXPECT_TRUE(file.isEof());
    }
    EXPECT_EQ(contents("image.bin"), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    {
        // Opening a second file closes the first one.
        PalFile file;
        ASSERT_TRUE(file.open(path, "r"));
        std::string other = write("other.bin", {9});
        ASSERT_TRUE(file.open(other, "r"));
        EXPECT_EQ(file.read8(), 9);
        // Moving hands the open file over and leaves the source closed, so just one of the two
        // destructors has a file to close.
        PalFile moved = std::move(file);
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(moved.isOpen());
    }
}

} // namespace
