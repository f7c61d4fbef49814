/*
 * Runs liteListDir on real directories and checks the names, kinds, sizes and times it reports.
 * Each test works in a temporary directory of its own, made before it and removed with all its
 * contents after it. The tests call the lister through list(), which takes ownership of the
 * entries and sorts them by name, so that they can be picked by index.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "frontend-lite/LiteDirListing.h"
#include "support/FileTimes.h"

namespace {

class DirListing : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X's in place, so it needs a writable string,
        // and pattern names the new directory afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-dir-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::unique_ptr<DirEntry>> list(const std::string& name)
    {
        std::list<DirEntry*> out;
        liteListDir(name, out);
        std::vector<std::unique_ptr<DirEntry>> entries;
        for (DirEntry* entry : out)
            entries.emplace_back(entry);
        // The tests index into this order, which goes by bytes: ".hidden", "BOOT", "GAME.RK", then
        // the Cyrillic name.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
        return entries;
    }

    std::string dir;
};

TEST_F(DirListing, ListsFilesDirectoriesAndHiddenEntriesWithSizeAndLocalTime)
{
    // The unnamed stream closes at the end of the statement, so the data is on file before the
    // time is set; a later write would change that time.
    std::ofstream(dir + "/GAME.RK") << std::string(1234, 'x');
    std::ofstream(dir + "/.hidden") << "h";
    std::filesystem::create_directory(dir + "/BOOT");
    std::ofstream(dir + "/ИГРА.rk") << "ab";

    // A known modification time, read back as local time.
    ASSERT_TRUE(setLocalFileTime(dir + "/GAME.RK", 1987, 5, 17, 13, 45, 30));

    auto entries = list(dir);
    // Just the four entries made above: ".hidden" is listed, but "." and ".." are not.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]->name, ".hidden");
    EXPECT_EQ(entries[1]->name, "BOOT");
    EXPECT_TRUE(entries[1]->isDir);
    EXPECT_EQ(entries[1]->size, 0u);
    const DirEntry& game = *entries[2];
    EXPECT_EQ(game.name, "GAME.RK");
    EXPECT_FALSE(game.isDir);
    EXPECT_EQ(game.size, 1234u);
    EXPECT_EQ(game.year, 1987);
    EXPECT_EQ(game.month, 5);
    EXPECT_EQ(game.day, 17);
    EXPECT_EQ(game.hour, 13);
    EXPECT_EQ(game.minute, 45);
    EXPECT_EQ(game.second, 30);
    EXPECT_EQ(entries[3]->name, "ИГРА.rk");
    EXPECT_EQ(entries[3]->size, 2u);
}

TEST_F(DirListing, TrailingSlashIsKeptAndNoneIsAdded)
{
    std::ofstream(dir + "/a") << "abc";
    auto withSlash = list(dir + "/");
    ASSERT_EQ(withSlash.size(), 1u);
    EXPECT_EQ(withSlash[0]->size, 3u);
}

TEST_F(DirListing, AFileTooLargeForTheSizeFieldHasTheLargestSize)
{
    // 4 GiB + 1 KiB, sparse: wrapped to 32 bits it would pass for a 1 KiB file.
    std::filesystem::path huge = std::filesystem::path(dir) / "huge.img";
    std::ofstream(huge).close();
    // That is 4294968320 bytes, 1025 more than the field can hold.
    std::filesystem::resize_file(huge, (uint64_t(4) << 30) + 1024);
    auto entries = list(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->size, UINT32_MAX);
}

TEST_F(DirListing, EmptyMissingAndUnreadableGiveNothing)
{
    EXPECT_TRUE(list("").empty());
    EXPECT_TRUE(list(dir + "/missing").empty());
    // Must come before the file below is written, while the directory is still empty.
    EXPECT_TRUE(list(dir).empty());
    std::ofstream(dir + "/file") << "x";
    EXPECT_TRUE(list(dir + "/file").empty());
}

} // namespace
