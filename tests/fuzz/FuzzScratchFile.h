#pragma once
// The one file a fuzz target writes each input to, in a temporary directory
// of its own that goes with the target's process.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzScratchFile {
public:
    explicit FuzzScratchFile(const std::string& fileName)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        name = (dir / fileName).string();
    }
    ~FuzzScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::filesystem::path dir;
    std::string name;
};
