#pragma once
// The loader of PK8000 tape files: MSX-style CAS blocks, as the ROM's tape
// routines write them.
//
//   0-7            block marker
//   8              type: D0 program image, D3 BASIC program (others load nothing)
//   24 or 32       the data block, with its own marker: at 24 when byte 24 is
//                  1F (no padding after the header), else at 32
//   data + 8       image: load address, end address + 1, start address (words,
//                  low byte first), then the bytes; BASIC: the program text
//
// An image loaded at F6D0 is a wrapper that reads the rest of itself from the
// tape: its real load address, length and start are at data + 69, 6B and 6D
// and its bytes from data + 6F.
//
// An image is written as it is (with run, after the machine has been reset
// and warmed up, and started there). A BASIC program always resets the
// machine, is copied line by line behind BASIC's start at 4001, gets BASIC's
// end-of-program pointers and, with run, RUN typed into the keyboard buffer;
// the interpreter is then entered at its command loop. A program starts, and
// BASIC takes up its command loop, with interrupts enabled, as BASIC runs:
// the warm-up goes on until the ROM has left the frame interrupt's handler,
// which runs with them disabled (and the keyboard unscanned). Every check comes
// before the first write: a refused file leaves memory as it was, with its
// reason in the log.
#include <cstdint>
#include <string>

#include "devices/FileLoader.h"

class Cpu8080Compatible;

class Pk8000FileLoader : public FileLoader {
public:
    static constexpr uint8_t typeImage = 0xD0;
    static constexpr uint8_t typeBasic = 0xD3;
    static constexpr uint16_t wrapperLoadAddress = 0xF6D0;
    static constexpr int basicTextLimit = 0xAEFF;

    enum Kind { KIND_OTHER, KIND_IMAGE, KIND_BASIC };

    // What a file holds, as parseCas reads it.
    struct CasFile {
        Kind kind = KIND_OTHER;
        uint8_t type = 0;
        int dataBlock = 0;  // offset of the data block's marker
        int bytes = 0;      // offset of the first program byte (image) or text byte (BASIC)
        int length = 0;     // program bytes (image) or bytes to the end of the file (BASIC)
        uint16_t load = 0;  // image only
        uint16_t start = 0; // image only
        std::string error;  // why it is refused
    };

    // The BASIC text as copied into memory.
    struct CopiedText {
        int consumed = 0;   // bytes of the text written
        uint16_t end = 0;   // BASIC's end-of-program pointer
    };

    Pk8000FileLoader();

    bool loadFile(const std::string& fileName, bool run) override;

    // False, with the reason in error, when the file cannot be loaded.
    static bool parseCas(const uint8_t* data, int size, CasFile& cas);
    // Copies the text behind BASIC's start following the line links; stops
    // after the last line's zero link, at the end of the text or of the room.
    static CopiedText copyBasicText(AddressableDevice& space, const uint8_t* text, int length);

private:
    // The warm-up, run on until BASIC has left the frame interrupt's handler.
    Cpu8080Compatible* warmUpOutsideInterrupt();
    bool loadImage(const std::string& fileName, const uint8_t* data, int size, const CasFile& cas, bool run);
    bool loadBasic(const std::string& fileName, const uint8_t* data, int size, const CasFile& cas, bool run);
    void writeWord(int addr, uint16_t value);
    uint16_t readWord(int addr);
};
