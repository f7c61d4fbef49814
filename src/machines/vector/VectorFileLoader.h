#pragma once
// Loads the Vector's program files straight into memory, chosen by the
// name's ending:
//
//   .r0m / .R0M              a memory image from 0000
//   .bas .BAS .cas .CAS      a BASIC program, optionally behind a tape header
//                            (D3 D3 D3 D3, the name, ..., E6); the boot ROM's
//                            BASIC is started first and the program put where
//                            it keeps its text
//   anything else            a memory image from 0100 (.rom and the like)
//
// A memory image loaded without run is shown the way the boot ROM shows a
// load: a mark in its progress map for every 256 bytes, the ROM left on and
// the processor in the ROM's idle loop (0x00DF), where F12 starts it. With
// run the ROM is switched off and the image starts at its load address.
//
// The BASIC is the packed image at 08C5-428A of the 32 KiB boot ROM, and the
// cells it keeps its program in are those of that BASIC: a shorter ROM, which
// holds none, refuses .bas files.
#include <cstdint>

#include "devices/FileLoader.h"

class Cpu8080Compatible;
class VectorAddrSpace;

class VectorFileLoader : public FileLoader {
public:
    static constexpr int imageAddr = 0x0100;
    static constexpr int romImageAddr = 0x0000;
    static constexpr uint16_t idleLoopAddr = 0x00DF;

    bool loadFile(const std::string& fileName, bool run) override;

private:
    enum class Kind { RomImage, Basic, Image };
    static Kind kindOf(const std::string& fileName);

    bool loadImage(const uint8_t* data, int size, int loadAddr, bool run, Cpu8080Compatible* cpu,
                   VectorAddrSpace* space);
    bool loadBasic(const uint8_t* data, int size, bool run, Cpu8080Compatible* cpu, VectorAddrSpace* space);
    // The program text of a BASIC file, behind its tape header when it has one;
    // false for a header with no program behind it.
    static bool findBasicText(const uint8_t* data, int size, int& offset);
    bool romHoldsBasic(VectorAddrSpace* space) const;
    void runWithoutHooks(Cpu8080Compatible* cpu, int64_t cpuClocks);
    void writeWord(int addr, int value);
};
