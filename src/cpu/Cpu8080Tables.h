#pragma once
// The 8080's lookup tables: clocks per opcode and the flag helpers.
#include <array>
#include <cstdint>

namespace cpu8080 {

// Processor clocks per opcode, as the data sheet gives them, with the taken
// count for conditional returns and calls (their not-taken counts below) and
// 4 for HLT. The undocumented opcodes cost what they execute as.
// clang-format off
constexpr uint8_t instructionClocks[256] = {
//   x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
     4, 10,  7,  5,  5,  5,  7,  4,  4, 10,  7,  5,  5,  5,  7,  4,  // 00
     4, 10,  7,  5,  5,  5,  7,  4,  4, 10,  7,  5,  5,  5,  7,  4,  // 10
     4, 10, 16,  5,  5,  5,  7,  4,  4, 10, 16,  5,  5,  5,  7,  4,  // 20
     4, 10, 13,  5, 10, 10, 10,  4,  4, 10, 13,  5,  5,  5,  7,  4,  // 30
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 40
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 50
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 60
     7,  7,  7,  7,  7,  7,  4,  7,  5,  5,  5,  5,  5,  5,  7,  5,  // 70
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 80
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 90
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // A0
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // B0
    11, 10, 10, 10, 17, 11,  7, 11, 11, 10, 10, 10, 17, 17,  7, 11,  // C0
    11, 10, 10, 10, 17, 11,  7, 11, 11, 10, 10, 10, 17, 17,  7, 11,  // D0
    11, 10, 10, 18, 17, 11,  7, 11, 11,  5, 10,  4, 17, 17,  7, 11,  // E0
    11, 10, 10,  4, 17, 11,  7, 11, 11,  5, 10,  4, 17, 17,  7, 11,  // F0
};
// clang-format on
constexpr int retNotTakenClocks = 5;
constexpr int callNotTakenClocks = 11;
constexpr int interruptClocks = 11;

constexpr std::array<uint8_t, 256> makeParityTable()
{
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        int ones = 0;
        for (int bit = 0; bit < 8; ++bit)
            ones += (value >> bit) & 1;
        table[value] = (ones & 1) == 0 ? 1 : 0;
    }
    return table;
}
// 1 when the byte has an even number of one bits.
constexpr std::array<uint8_t, 256> parityTable = makeParityTable();

// Nibbles, and the decimal adjustment: a digit above 9 or a carry out of it
// gets 6 added.
constexpr uint8_t lowNibble = 0x0F;
constexpr uint8_t bit3 = 0x08;
constexpr uint8_t largestDecimalDigit = 9;
constexpr uint8_t lowAdjust = 0x06;
constexpr uint8_t highAdjust = 0x60;
constexpr uint8_t largestUnadjustedHigh = 0x9F;

// Carry out of bit 3 of an addition and borrow out of bit 3 of a
// subtraction, indexed by 4 * bit 3 of A + 2 * bit 3 of the operand + bit 3
// of the result.
constexpr uint8_t halfCarryTable[8] = {0, 0, 1, 0, 1, 0, 1, 1};
constexpr uint8_t subHalfCarryTable[8] = {0, 1, 1, 1, 0, 0, 0, 1};

constexpr int halfCarryIndex(uint8_t a, uint8_t operand, uint8_t result)
{
    return ((a & bit3) >> 1) | ((operand & bit3) >> 2) | ((result & bit3) >> 3);
}

// The flag register's bits.
constexpr uint8_t flagBitS = 0x80;
constexpr uint8_t flagBitZ = 0x40;
constexpr uint8_t flagBitAC = 0x10;
constexpr uint8_t flagBitP = 0x04;
constexpr uint8_t flagBitOne = 0x02; // always reads 1
constexpr uint8_t flagBitC = 0x01;

constexpr uint8_t opcodeHlt = 0x76;
constexpr uint8_t opcodeCall = 0xCD;
constexpr uint8_t opcodeRnz = 0xC0; // the first conditional return

constexpr int rstSpacing = 8;

} // namespace cpu8080
