// Names of configured files and whole-file reads. Relative names are taken from
// the program's directory, so that the configuration, ROMs and fonts beside the
// executable are found whatever the working directory.
#include <SDL.h>

#include <climits>

#include "host/Pal.h"
#include "host/PalFile.h"

namespace {
std::string programDir; // ends with a separator; empty until the host has started
} // namespace

void palSetProgramDir(const std::string& dir)
{
    programDir = dir;
    if (!programDir.empty() && programDir.back() != '/' && programDir.back() != '\\')
        programDir += '/';
}

const std::string& palGetProgramDir()
{
    return programDir;
}

std::string palMakeFullPath(const std::string& name)
{
    if (name.empty())
        return name;
    // A leading slash or backslash, or a drive letter and colon, is already absolute.
    if (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
        return name;
    return programDir + name;
}

uint8_t* palReadFile(const std::string& name, int& size, bool useProgramDir)
{
    std::string path = useProgramDir ? palMakeFullPath(name) : name;
    if (palIsSpecialFile(path))
        return nullptr;
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    Sint64 length = SDL_RWsize(stream);
    // A length the int size cannot carry is refused like an unreadable one.
    if (length < 0 || length > INT_MAX) {
        size = 0;
        SDL_RWclose(stream);
        return nullptr;
    }
    uint8_t* buffer = new uint8_t[static_cast<size_t>(length)];
    size_t got = length > 0 ? SDL_RWread(stream, buffer, 1, static_cast<size_t>(length)) : 0;
    SDL_RWclose(stream);
    size = static_cast<int>(got);
    return buffer;
}

int palReadFilePart(const std::string& name, int offset, int size, uint8_t* buffer, bool useProgramDir)
{
    if (size <= 0 || offset < 0)
        return 0;
    std::string path = useProgramDir ? palMakeFullPath(name) : name;
    if (palIsSpecialFile(path))
        return 0;
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream)
        return 0;
    size_t got = 0;
    if (SDL_RWseek(stream, offset, RW_SEEK_SET) >= 0)
        got = SDL_RWread(stream, buffer, 1, static_cast<size_t>(size));
    SDL_RWclose(stream);
    return static_cast<int>(got);
}
