#pragma once
// The loader of the RK tape file, the tape image of the RK-86 family:
//
//   [E6]          optional sync byte (at most one is skipped)
//   start, end    big-endian, end inclusive
//   data          end - start + 1 bytes
//   filler        usually two zero bytes
//   E6 cs cs      trailer mark and checksum (not verified)
//   ...           in a multi-block file, the next block with its own E6
//
// A header starting at D3D3 or E6E6 is a BASIC or sync header, not a program
// block, and is refused. Every check comes before the first memory write, so a
// refused file leaves memory untouched. The program is written before the
// warm-up run; once it is over PC is set to the start address.
#include "devices/FileLoader.h"

class RkFileLoader : public FileLoader {
public:
    RkFileLoader();

    bool loadFile(const std::string& fileName, bool run) override;

    // What the header of a file announces and how much of the file follows the
    // first block; exposed for the tape hooks and tests that read the format.
    struct Block {
        int start = 0;
        int end = 0;
        int dataOffset = 0; // offset of the first program byte in the file
        int remaining = 0;  // bytes from the next block's E6 to the end of the file
    };
    // False when the file is not a loadable block (too short, refused start,
    // truncated data). multiblock asks for the offset of a following block.
    static bool parseBlock(const uint8_t* data, int size, bool multiblock, Block& block);
};
