// Files of the SDL half of the host contract: configured names are made
// absolute against the program's directory, and whole files or slices of them
// are read in one call.
#include <cstdio>

#include "host/Pal.h"

namespace {
std::string programDir; // ends with a separator; empty until set
} // namespace

const std::string& palGetProgramDir()
{
    return programDir;
}

void palSetProgramDir(const std::string& dir)
{
    programDir = dir;
    if (!programDir.empty() && programDir.back() != '/' && programDir.back() != '\\')
        programDir += '/';
}

std::string palMakeFullPath(const std::string& name)
{
    if (name.empty())
        return name;
    // "/x", "\x" and "C:x" are absolute on one host or another.
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return name;
    return programDir + name;
}

uint8_t* palReadFile(const std::string& name, int& size, bool useProgramDir)
{
    std::string path = useProgramDir ? palMakeFullPath(name) : name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || length > 0x7FFFFFFF || std::fseek(file, 0, SEEK_SET) != 0) {
        size = 0;
        std::fclose(file);
        return nullptr;
    }
    uint8_t* buffer = new uint8_t[length];
    size = static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), file));
    std::fclose(file);
    return buffer;
}

int palReadFilePart(const std::string& name, int offset, int size, uint8_t* buffer, bool useProgramDir)
{
    std::string path = useProgramDir ? palMakeFullPath(name) : name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    int count = 0;
    if (offset >= 0 && size > 0 && std::fseek(file, offset, SEEK_SET) == 0)
        count = static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), file));
    std::fclose(file);
    return count;
}
