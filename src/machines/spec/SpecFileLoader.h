#pragma once
// The Specialist's program files (.rks): the Monitor's tape records as a
// file, addresses low byte first.
//
//   sync        0 or 1 byte   0xE6
//   name block  optional      0xD9 0xD9 0xD9, the name, up to and with the next 0xE6
//   start, end  2 + 2 bytes   the end inclusive
//   data        end - start + 1 bytes
//   checksum    2 bytes       optional (a warning without it), not checked
//
// A started program runs after the machine has been reset and run for
// skipTicks processor clocks, with the processor's hooks left working: the
// tape hooks must stay passive on their own after a reset
// ("suspendAfterResetForMs"), as the Monitor reads the tape as it starts.
#include <cstdint>
#include <string>

#include "devices/FileLoader.h"

class SpecFileLoader : public FileLoader {
public:
    struct Program {
        int start = 0;
        int end = 0;
        int dataOffset = 0;   // of the first data byte in the file
        bool hasChecksum = false;
    };

    bool loadFile(const std::string& fileName, bool run) override;

    // False for a file that is no program or too short for what it claims.
    static bool parse(const uint8_t* data, int size, Program& program);
};
