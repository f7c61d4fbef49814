#pragma once
// Small CAS files written in the tests: a header block (marker, the type ten
// times, a 6-byte name) and a data block, right behind the header or padded
// to offset 32 as a file may be.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/TapeHook.h"

namespace pk8000test {

using Bytes = std::vector<uint8_t>;

inline void appendMarker(Bytes& file)
{
    file.insert(file.end(), TapeHook::casBlockMarker, TapeHook::casBlockMarker + TapeHook::casMarkerSize);
}

inline void appendWord(Bytes& file, int value)
{
    file.push_back(static_cast<uint8_t>(value));
    file.push_back(static_cast<uint8_t>(value >> 8));
}

inline void append(Bytes& file, const Bytes& bytes)
{
    file.insert(file.end(), bytes.begin(), bytes.end());
}

// The header and the data block's marker.
inline Bytes casHeader(uint8_t type, bool padded, const std::string& name = "PROG  ")
{
    Bytes file;
    appendMarker(file);
    file.insert(file.end(), 10, type);
    file.insert(file.end(), name.begin(), name.end());
    if (padded)
        file.insert(file.end(), 8, 0);
    appendMarker(file);
    return file;
}

// A program image of bytes at load, started at start.
inline Bytes casImage(int load, int start, const Bytes& bytes, bool padded = false)
{
    Bytes file = casHeader(0xD0, padded);
    appendWord(file, load);
    appendWord(file, load + static_cast<int>(bytes.size()));
    appendWord(file, start);
    append(file, bytes);
    return file;
}

// A BASIC program's text as its lines link it.
inline Bytes casBasic(const Bytes& text, bool padded = false)
{
    Bytes file = casHeader(0xD3, padded);
    append(file, text);
    return file;
}

} // namespace pk8000test
