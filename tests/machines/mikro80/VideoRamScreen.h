#pragma once
// The screens of the machines that show their video RAM straight (the
// Mikro-80, the UT-88) as text: 32 rows of 64 codes of the RK family's KOI-7
// character set, read from the memory the renderer draws.
#include <cstdint>
#include <string>
#include <vector>

#include "machines/rkfamily/RkScreen.h"

namespace machinetest {

// One string a row, trailing blanks cut; bit 7 of a code is not part of it.
inline std::vector<std::string> videoRamLines(const uint8_t* codes)
{
    std::vector<std::string> lines;
    for (int r = 0; r < 32; ++r) {
        std::string line;
        for (int c = 0; c < 64; ++c)
            line += rkCharText(codes[r * 64 + c]);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

} // namespace machinetest
