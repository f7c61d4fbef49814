#pragma once
// The file a fuzz target hands its input to the code under test through: a
// name in a scratch directory of its own, rewritten for every input and
// removed with the directory at the end of the run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzInputFile {
public:
    explicit FuzzInputFile(const std::string& fileName)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        name = (dir / fileName).string();
    }
    ~FuzzInputFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::filesystem::path dir;
    std::string name;
};
