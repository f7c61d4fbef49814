#include "devices/ServedDirectory.h"

#include <algorithm>
#include <climits>

#include "host/Pal.h"
#include "host/PalFile.h"

namespace fs = std::filesystem;

namespace {

// Every component of path, and nothing more, at the start of inside.
bool isWithin(const fs::path& inside, const fs::path& path)
{
    auto [rootEnd, insideAt] = std::mismatch(path.begin(), path.end(), inside.begin(), inside.end());
    (void)insideAt;
    return rootEnd == path.end();
}

} // namespace

bool ServedDirectory::isAcceptableName(std::string_view name)
{
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return false;
    // A drive letter, a Windows separator or an early end of the text would
    // mean something else to the host than to the rules below.
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

ServedDirectory::Lookup ServedDirectory::resolve(std::string_view name, fs::path& path) const
{
    if (!isAcceptableName(name))
        return Lookup::refused;
    std::error_code error;
    fs::path base = fs::canonical(root, error);
    if (error)
        return Lookup::missing;
    // Resolving every link of the whole name, the last one included, shows
    // where an open would really go; a name that leads nowhere (a dangling
    // link among them) is not looked into further.
    fs::path resolved = fs::canonical(base / fs::path(std::string(name)), error);
    if (error)
        return Lookup::missing;
    if (!isWithin(resolved, base))
        return Lookup::refused;
    path = resolved;
    return Lookup::found;
}

bool ServedDirectory::findRegularFile(std::string_view name, fs::path& path) const
{
    std::error_code error;
    return resolve(name, path) == Lookup::found && fs::is_regular_file(path, error);
}

int ServedDirectory::readStart(std::string_view name, uint8_t* buffer, int size) const
{
    fs::path path;
    if (!findRegularFile(name, path))
        return 0;
    return palReadFilePart(path.string(), 0, size, buffer, false);
}

bool ServedDirectory::readFile(std::string_view name, int64_t maxSize, std::vector<uint8_t>& out) const
{
    out.clear();
    fs::path path;
    if (!findRegularFile(name, path))
        return false;
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    if (error || size > static_cast<uintmax_t>(std::min<int64_t>(maxSize, INT_MAX)))
        return false;
    out.resize(static_cast<size_t>(size));
    if (size == 0)
        return true;
    // A file that shrank meanwhile gives what is left; one that grew, no more
    // than was measured.
    int got = palReadFilePart(path.string(), 0, static_cast<int>(size), out.data(), false);
    if (got <= 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(got));
    return true;
}

bool ServedDirectory::exists() const
{
    return palIsDirectory(root);
}
