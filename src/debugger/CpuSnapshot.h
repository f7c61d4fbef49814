#pragma once
// The processor as the debugger saw it at one stop: registers, flags, the
// stack and the memory around the register pairs. Two snapshots are kept, the
// current one and the previous stop's; a value counts as changed when the two
// differ. Every memory byte is read with the bus's plain readByte.
#include <cstdint>

class AddressableDevice;
class Cpu8080Compatible;
class CpuZ80;

// The memory rows of the register panels, in the order they are drawn.
enum SnapshotRow {
    SR_HL = 0,
    SR_BC,
    SR_DE,
    SR_SP,
    SR_WORD_AT_HL,
    SR_WORD_AT_SP,
    SR_IX, // Z80 only
    SR_IY,
    SR_COUNT,
};

// The flag bits of F, in the order of the flag panel's rows.
enum SnapshotFlag { SF_C = 0, SF_Z, SF_P, SF_S, SF_AC, SF_N, SF_COUNT };
inline constexpr int flagBits[SF_COUNT] = {0, 6, 2, 7, 4, 1};

struct CpuSnapshot {
    static constexpr int rowBefore = 13; // bytes kept before a row's address
    static constexpr int rowLength = 29; // value - 13 to value + 15
    static constexpr int stackWords = 8;

    uint16_t af = 0, bc = 0, de = 0, hl = 0, sp = 0, pc = 0;
    int flags[SF_COUNT] = {};
    bool inte = false;
    uint16_t stack[stackWords] = {};
    uint16_t wordAtHL = 0, wordAtSP = 0;
    uint8_t rows[SR_COUNT][rowLength] = {};
    // Z80 only.
    uint16_t altAF = 0, altBC = 0, altDE = 0, altHL = 0, ix = 0, iy = 0;
    uint8_t i = 0, im = 0;

    void fetch(Cpu8080Compatible& cpu, CpuZ80* z80, AddressableDevice& bus);
    // The address a memory row is centred on.
    uint16_t rowAddress(int row) const;
};
