#pragma once
// A temporary directory that a test works in: it becomes the current
// directory (names without a program directory resolve against it) and is
// removed with everything in it at the end of the test.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchDir()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path file = std::filesystem::path(path) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // A file of these bytes; answers its full name.
    std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        write(name, std::string(bytes.begin(), bytes.end()));
        return file(name);
    }
    std::vector<uint8_t> readBytes(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string path;

private:
    std::filesystem::path previous;
};
