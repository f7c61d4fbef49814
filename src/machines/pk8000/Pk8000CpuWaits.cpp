#include "machines/pk8000/Pk8000CpuWaits.h"

#include <array>
#include <cstdint>

namespace {

using WaitTable = std::array<uint8_t, 256>;

// clang-format off
// Fetched from the ROM, the beam outside the active part of a narrow line.
constexpr WaitTable romWaits = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    1, 3, 5, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1,  // 00
    1, 3, 5, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1,  // 10
    1, 3,12, 1, 1, 1, 2, 1, 1, 1, 5, 1, 1, 1, 2, 1,  // 20
    1, 3, 7, 1, 6, 6, 6, 1, 1, 1, 4, 1, 1, 1, 2, 1,  // 30
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 40
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 50
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 60
    5, 5, 5, 5, 5, 5, 1, 5, 1, 1, 1, 1, 1, 1, 2, 1,  // 70
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 80
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 90
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // A0
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // B0
    1, 3, 3, 3, 3, 9, 2, 8, 1, 3, 3, 3, 3,11, 2, 8,  // C0
    1, 3, 3, 4, 3, 9, 2, 8, 1, 3, 3, 3, 3,11, 2, 8,  // D0
    1, 3, 3,10, 3, 9, 2, 8, 1, 1, 3, 1, 3,11, 2, 8,  // E0
    1, 3, 3, 1, 3, 9, 2, 8, 1, 1, 3, 1, 3,11, 2, 8,  // F0
};

// Fetched from RAM, the beam outside the active part of a narrow line.
constexpr WaitTable ramWaits = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    4, 6, 5, 3, 3, 3, 5, 4, 4, 2, 5, 3, 3, 3, 5, 4,  // 00
    4, 6, 5, 3, 3, 3, 5, 4, 4, 2, 5, 3, 3, 3, 5, 4,  // 10
    4, 6,16, 3, 3, 3, 5, 4, 4, 2, 8, 3, 3, 3, 5, 4,  // 20
    4, 6,11, 3,10,10,10, 4, 4, 2, 7, 3, 3, 3, 5, 4,  // 30
    3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 5, 3,  // 40
    3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 5, 3,  // 50
    3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 5, 3,  // 60
    5, 5, 5, 5, 5, 5, 4, 5, 3, 3, 3, 3, 3, 3, 5, 3,  // 70
    4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 5, 4,  // 80
    4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 5, 4,  // 90
    4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 5, 4,  // A0
    4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 5, 4,  // B0
    3, 6, 6, 6, 5, 9, 5, 9, 3, 6, 6, 6, 5,15, 5, 9,  // C0
    3, 6, 6,10, 5, 9, 5, 9, 3, 6, 6, 6, 5,15, 5, 9,  // D0
    3, 6, 6,18, 5, 9, 5, 9, 3, 3, 6, 4, 5,15, 5, 9,  // E0
    3, 6, 6, 4, 5, 9, 5, 9, 3, 3, 6, 4, 5,15, 5, 9,  // F0
};

// Fetched from RAM while the beam draws a narrow line.
constexpr WaitTable ramActiveWaits = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    2, 8, 5, 1, 1, 1, 5, 2, 2, 2, 5, 1, 1, 1, 5, 2,  // 00
    2, 8, 5, 1, 1, 1, 5, 2, 2, 2, 5, 1, 1, 1, 5, 2,  // 10
    2, 8,14, 1, 1, 1, 5, 2, 2, 2,14, 1, 1, 1, 5, 2,  // 20
    2, 8,11, 1, 8, 8, 8, 2, 2, 2,11, 1, 1, 1, 5, 2,  // 30
    1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 5, 1,  // 40
    1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 5, 1,  // 50
    1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 5, 1,  // 60
    5, 5, 5, 5, 5, 5, 2, 5, 1, 1, 1, 1, 1, 1, 5, 1,  // 70
    2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2, 2, 5, 2,  // 80
    2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2, 2, 5, 2,  // 90
    2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2, 2, 5, 2,  // A0
    2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2, 2, 5, 2,  // B0
    1, 8, 8, 8, 7,10, 5,10, 1, 8, 8, 8, 7,13, 5,10,  // C0
    1, 8, 8, 5, 7,10, 5,10, 1, 8, 8, 5, 7,13, 5,10,  // D0
    1, 8, 8,12, 7,10, 5,10, 1, 1, 8, 2, 7,13, 5,10,  // E0
    1, 8, 8, 2, 7,10, 5,10, 1, 1, 8, 2, 7,13, 5,10,  // F0
};
// clang-format on

// From the ROM while the beam draws a narrow line: the ROM table with the
// stores, the memory increments, PUSH, RST, CALL and XTHL costing otherwise.
constexpr WaitTable makeRomActiveWaits()
{
    WaitTable table = romWaits;
    table[0x22] = 8;
    table[0x32] = 5;
    table[0x34] = table[0x35] = table[0x36] = 5;
    for (int row = 0xC0; row <= 0xF0; row += 0x10) {
        table[row + 0x5] = 7;
        table[row + 0x7] = 6;
        table[row + 0xD] = 9;
        table[row + 0xF] = 6;
    }
    table[0xE3] = 9;
    return table;
}
constexpr WaitTable romActiveWaits = makeRomActiveWaits();

// The conditional returns and calls, by whether they were taken; the 8080
// spends 5 or 11 clocks on a return, 11 or 17 on a call.
constexpr uint8_t conditionMask = 0xC7;
constexpr uint8_t retConditional = 0xC0;
constexpr uint8_t callConditional = 0xC4;
constexpr int retTakenClocks = 11;
constexpr int callTakenClocks = 17;

struct ConditionalWaits {
    int retNotTaken, retTaken, callNotTaken, callTaken;
};
constexpr ConditionalWaits romConditional = {1, 3, 14, 11};
constexpr ConditionalWaits romActiveConditional = {1, 3, 14, 9};
constexpr ConditionalWaits ramConditional = {3, 5, 5, 15};
constexpr ConditionalWaits ramActiveConditional = {1, 7, 7, 13};

} // namespace

int Pk8000CpuWaits::instructionWaits(int tag, int opcode, int clocks)
{
    const bool fromRom = tag == 0;
    const uint8_t op = static_cast<uint8_t>(opcode);
    if ((op & conditionMask) == retConditional || (op & conditionMask) == callConditional) {
        const ConditionalWaits& waits = fromRom ? (modeFlag ? romActiveConditional : romConditional)
                                                : (modeFlag ? ramActiveConditional : ramConditional);
        if ((op & conditionMask) == retConditional)
            return clocks >= retTakenClocks ? waits.retTaken : waits.retNotTaken;
        return clocks >= callTakenClocks ? waits.callTaken : waits.callNotTaken;
    }
    const WaitTable& table = fromRom ? (modeFlag ? romActiveWaits : romWaits) : (modeFlag ? ramActiveWaits : ramWaits);
    return table[op];
}
