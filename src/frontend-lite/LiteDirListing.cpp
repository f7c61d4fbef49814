#include "frontend-lite/LiteDirListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>

namespace {

// The entry holds 32 bits: a larger file shows the largest size rather than
// wrapping to a small one that a program would take for the whole file.
uint32_t entrySize(off_t size)
{
    return static_cast<uint64_t>(size) > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

} // namespace

void liteListDir(const std::string& dir, std::list<DirEntry*>& out)
{
    // An empty name would otherwise list the current directory by accident.
    if (dir.empty())
        return;
    DIR* stream = opendir(dir.c_str());
    if (!stream)
        return;
    std::string prefix = dir;
    if (prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    while (dirent* entry = readdir(stream)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = prefix + name;
        struct stat info;
        // A dangling link is still an entry; it is listed as the link itself.
        if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0)
            continue;
        auto* item = new DirEntry;
        item->name = name;
        item->isDir = S_ISDIR(info.st_mode);
        item->size = item->isDir ? 0 : entrySize(info.st_size);
        std::tm local{};
        time_t modified = info.st_mtime;
        if (localtime_r(&modified, &local)) {
            item->second = local.tm_sec;
            item->minute = local.tm_min;
            item->hour = local.tm_hour;
            item->day = local.tm_mday;
            item->month = local.tm_mon + 1;
            item->year = local.tm_year + 1900;
        }
        out.push_back(item);
    }
    closedir(stream);
}
