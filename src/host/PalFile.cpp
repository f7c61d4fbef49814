#include "host/PalFile.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The C library opens "rw" read-only, so it is spelt "r+" here; every mode is
// binary, so no byte of an image is ever translated.
std::string binaryMode(const std::string& mode)
{
    if (mode == "rw" || mode == "r+")
        return "r+b";
    if (mode.find('b') != std::string::npos)
        return mode;
    return mode + "b";
}

} // namespace

bool palIsDirectory(const std::string& name)
{
    std::error_code error;
    return std::filesystem::is_directory(name, error);
}

bool palIsSpecialFile(const std::string& name)
{
    // Links are followed: what counts is what open() would reach.
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(name, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool palFileExists(const std::string& name)
{
    std::error_code error;
    return std::filesystem::exists(name, error);
}

PalFile::~PalFile()
{
    close();
}

PalFile::PalFile(PalFile&& other) noexcept : stream(std::exchange(other.stream, nullptr)) {}

PalFile& PalFile::operator=(PalFile&& other) noexcept
{
    if (this != &other) {
        close();
        stream = std::exchange(other.stream, nullptr);
    }
    return *this;
}

bool PalFile::open(const std::string& name, const std::string& mode)
{
    close();
    if (palIsSpecialFile(name))
        return false;
    stream = SDL_RWFromFile(name.c_str(), binaryMode(mode).c_str());
    return stream != nullptr;
}

void PalFile::close()
{
    if (stream) {
        SDL_RWclose(stream);
        stream = nullptr;
    }
}

uint8_t PalFile::read8()
{
    uint8_t value = 0;
    if (stream)
        SDL_RWread(stream, &value, 1, 1);
    return value;
}

uint16_t PalFile::read16()
{
    uint16_t low = read8();
    uint16_t high = read8();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t PalFile::read32()
{
    uint32_t low = read16();
    uint32_t high = read16();
    return low | (high << 16);
}

void PalFile::write8(uint8_t value)
{
    if (stream)
        SDL_RWwrite(stream, &value, 1, 1);
}

void PalFile::write16(uint16_t value)
{
    write8(static_cast<uint8_t>(value));
    write8(static_cast<uint8_t>(value >> 8));
}

void PalFile::write32(uint32_t value)
{
    write16(static_cast<uint16_t>(value));
    write16(static_cast<uint16_t>(value >> 16));
}

int64_t PalFile::getSize()
{
    return stream ? SDL_RWsize(stream) : 0;
}

void PalFile::flush()
{
    // SDL 2 has no flush of its own; a seek that goes nowhere makes the C
    // library's buffered stream hand its pending output to the system.
    if (stream)
        SDL_RWseek(stream, 0, RW_SEEK_CUR);
}

void PalFile::seek(int64_t pos)
{
    if (stream)
        SDL_RWseek(stream, pos, RW_SEEK_SET);
}

void PalFile::skip(int64_t delta)
{
    if (stream)
        SDL_RWseek(stream, delta, RW_SEEK_CUR);
}

int64_t PalFile::getPos()
{
    return stream ? SDL_RWtell(stream) : 0;
}

bool PalFile::isEof()
{
    return !stream || getPos() == getSize();
}
