#pragma once
// What the program-file loaders' fuzz targets check a 64 KiB memory with:
// it is filled with a mark before a load, and afterwards a refused load must
// have left the mark everywhere, an accepted one only outside its block.
#include <cstdint>
#include <cstdlib>

#include "bus/Ram.h"

namespace fuzzmemory {

constexpr int memorySize = 0x10000;
constexpr uint8_t untouched = 0x5A;

// A broken rule is a crash the fuzzer reports with its input.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void fill(Ram& ram)
{
    for (int a = 0; a < memorySize; ++a)
        ram.getBuffer()[a] = untouched;
}

inline bool isUntouched(const Ram& ram)
{
    for (int a = 0; a < memorySize; ++a)
        if (ram.getBuffer()[a] != untouched)
            return false;
    return true;
}

// The file's bytes from dataOffset at start..end when loaded, the mark
// everywhere else.
inline void checkBlock(const Ram& ram, bool loaded, int start, int end, const uint8_t* data, int dataOffset)
{
    const uint8_t* memory = ram.getBuffer();
    for (int a = 0; a < memorySize; ++a) {
        bool inBlock = loaded && a >= start && a <= end;
        check(memory[a] == (inBlock ? data[dataOffset + a - start] : untouched));
    }
}

} // namespace fuzzmemory
