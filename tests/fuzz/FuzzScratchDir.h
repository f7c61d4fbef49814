/*
 * Creates a uniquely named directory on construction, places the files of write below it and
 * deletes the tree on destruction, so one static instance serves a whole run, each write replacing
 * the earlier file of that name.
 */
#pragma once
// A temporary directory that a fuzz target writes its input files into,
// removed with everything in it when the target ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class FuzzScratchDir {
public:
    FuzzScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-fuzz-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so the pattern must be a writable string and is
        // copied to dir only afterwards.
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
    }
    ~FuzzScratchDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A copy's destructor would delete the directory still in use by the other object.
    FuzzScratchDir(const FuzzScratchDir&) = delete;
    FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;

    // An absolute name would replace dir instead of being appended to it.
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The file's full name.
    std::string write(const std::string& name, std::string_view bytes) const
    {
        std::string full = path(name);
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before a loader opens the returned name.
        std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string write(const std::string& name, const uint8_t* data, size_t size) const
    {
        return write(name, std::string_view(reinterpret_cast<const char*>(data), size));
    }
    // Has no trailing slash; a caller that needs a prefix adds it.
    std::string dirName() const { return dir.string(); }

private:
    std::filesystem::path dir;
};
