#pragma once
// The Z80's flag algorithms, one function per ALU operation. Each takes the
// operands and the current flag register and answers the result, leaving the
// new flags in f. They know nothing of registers or buses, so the processor's
// instruction forms and the tests share them.
//
// Flag register: S Z Y H X P/V N C (bit 7 to bit 0). Y and X are undocumented
// copies of bits 5 and 3 of a value each operation names (mostly the result).
#include <array>
#include <cstdint>

namespace z80 {

// The flag algorithms sit on the hot path of every instruction, so they are
// always inlined.

constexpr uint8_t flagC = 0x01;
constexpr uint8_t flagN = 0x02;
constexpr uint8_t flagPV = 0x04;
constexpr uint8_t flagX = 0x08;
constexpr uint8_t flagH = 0x10;
constexpr uint8_t flagY = 0x20;
constexpr uint8_t flagZ = 0x40;
constexpr uint8_t flagS = 0x80;
constexpr uint8_t flagsXY = flagX | flagY;
constexpr uint8_t flagsSZPV = flagS | flagZ | flagPV;

constexpr std::array<uint8_t, 256> makeParityTable()
{
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int ones = 0;
        for (int bit = 0; bit < 8; ++bit)
            ones += (v >> bit) & 1;
        table[v] = (ones & 1) ? 0 : flagPV;
    }
    return table;
}

// P/V for the parity cases: set for an even number of one bits.
inline constexpr std::array<uint8_t, 256> parityTable = makeParityTable();

// S, Z, Y and X of an 8-bit result.
[[gnu::always_inline]] constexpr uint8_t flagsSZXY(uint8_t v)
{
    return static_cast<uint8_t>((v & (flagS | flagsXY)) | (v == 0 ? flagZ : 0));
}

// S, Z, Y, X and the parity of an 8-bit result.
[[gnu::always_inline]] constexpr uint8_t flagsSZXYP(uint8_t v)
{
    return static_cast<uint8_t>(flagsSZXY(v) | parityTable[v]);
}

// ADD and ADC: carryIn is 0 or 1. H is the carry out of bit 3, P/V the signed
// overflow: both operands of one sign and a result of the other.
[[gnu::always_inline]] constexpr uint8_t add8(uint8_t a, uint8_t v, unsigned carryIn, uint8_t& f)
{
    unsigned r = a + v + carryIn;
    uint8_t res = static_cast<uint8_t>(r);
    f = static_cast<uint8_t>(flagsSZXY(res) | ((a ^ v ^ r) & flagH) |
                             (((a ^ r) & (v ^ r) & 0x80) >> 5) | (r >> 8));
    return res;
}

// SUB and SBC: H is the borrow from bit 4, C the borrow out of bit 7.
[[gnu::always_inline]] constexpr uint8_t sub8(uint8_t a, uint8_t v, unsigned carryIn, uint8_t& f)
{
    unsigned r = a - v - carryIn;
    uint8_t res = static_cast<uint8_t>(r);
    f = static_cast<uint8_t>(flagsSZXY(res) | ((a ^ v ^ r) & flagH) |
                             (((a ^ v) & (a ^ r) & 0x80) >> 5) | flagN | ((r >> 8) & flagC));
    return res;
}

// CP: the flags of SUB, but X and Y come from the operand, not the difference.
[[gnu::always_inline]] constexpr void cp8(uint8_t a, uint8_t v, uint8_t& f)
{
    sub8(a, v, 0, f);
    f = static_cast<uint8_t>((f & ~flagsXY) | (v & flagsXY));
}

[[gnu::always_inline]] constexpr uint8_t and8(uint8_t a, uint8_t v, uint8_t& f)
{
    uint8_t r = a & v;
    f = flagsSZXYP(r) | flagH;
    return r;
}

[[gnu::always_inline]] constexpr uint8_t xor8(uint8_t a, uint8_t v, uint8_t& f)
{
    uint8_t r = a ^ v;
    f = flagsSZXYP(r);
    return r;
}

[[gnu::always_inline]] constexpr uint8_t or8(uint8_t a, uint8_t v, uint8_t& f)
{
    uint8_t r = a | v;
    f = flagsSZXYP(r);
    return r;
}

// INC and DEC leave C alone; P/V marks the step across 0x7F/0x80.
[[gnu::always_inline]] constexpr uint8_t inc8(uint8_t v, uint8_t& f)
{
    uint8_t r = static_cast<uint8_t>(v + 1);
    f = static_cast<uint8_t>((f & flagC) | flagsSZXY(r) | ((v & 0x0F) == 0x0F ? flagH : 0) |
                             (v == 0x7F ? flagPV : 0));
    return r;
}

[[gnu::always_inline]] constexpr uint8_t dec8(uint8_t v, uint8_t& f)
{
    uint8_t r = static_cast<uint8_t>(v - 1);
    f = static_cast<uint8_t>((f & flagC) | flagsSZXY(r) | ((v & 0x0F) == 0 ? flagH : 0) |
                             (v == 0x80 ? flagPV : 0) | flagN);
    return r;
}

// ADD HL,rr: H from bit 11, C from bit 15, X and Y from the high byte; S, Z
// and P/V are kept.
[[gnu::always_inline]] constexpr uint16_t add16(uint16_t a, uint16_t v, uint8_t& f)
{
    unsigned r = a + v;
    f = static_cast<uint8_t>((f & flagsSZPV) | ((r >> 8) & flagsXY) | (((a ^ v ^ r) >> 8) & flagH) |
                             (r >> 16));
    return static_cast<uint16_t>(r);
}

[[gnu::always_inline]] constexpr uint16_t adc16(uint16_t a, uint16_t v, unsigned carryIn, uint8_t& f)
{
    unsigned r = a + v + carryIn;
    uint16_t res = static_cast<uint16_t>(r);
    f = static_cast<uint8_t>(((res >> 8) & (flagS | flagsXY)) | (res == 0 ? flagZ : 0) |
                             (((a ^ v ^ r) >> 8) & flagH) | ((((a ^ r) & (v ^ r)) >> 13) & flagPV) |
                             (r >> 16));
    return res;
}

[[gnu::always_inline]] constexpr uint16_t sbc16(uint16_t a, uint16_t v, unsigned carryIn, uint8_t& f)
{
    unsigned r = a - v - carryIn;
    uint16_t res = static_cast<uint16_t>(r);
    f = static_cast<uint8_t>(((res >> 8) & (flagS | flagsXY)) | (res == 0 ? flagZ : 0) |
                             (((a ^ v ^ r) >> 8) & flagH) | ((((a ^ v) & (a ^ r)) >> 13) & flagPV) |
                             flagN | ((r >> 16) & flagC));
    return res;
}

// The CB rotates and shifts, in the order of the opcode's bits 5-3.
enum class Shift { RLC, RRC, RL, RR, SLA, SRA, SLL, SRL };

template <Shift kind>
[[gnu::always_inline]] constexpr uint8_t shift8(uint8_t v, uint8_t& f)
{
    unsigned carry;
    unsigned r;
    if constexpr (kind == Shift::RLC) {
        carry = v >> 7;
        r = (v << 1) | carry;
    } else if constexpr (kind == Shift::RRC) {
        carry = v & 1;
        r = (v >> 1) | (carry << 7);
    } else if constexpr (kind == Shift::RL) {
        carry = v >> 7;
        r = (v << 1) | (f & flagC);
    } else if constexpr (kind == Shift::RR) {
        carry = v & 1;
        r = (v >> 1) | ((f & flagC) << 7);
    } else if constexpr (kind == Shift::SLA) {
        carry = v >> 7;
        r = v << 1;
    } else if constexpr (kind == Shift::SRA) {
        carry = v & 1;
        r = (v >> 1) | (v & 0x80);
    } else if constexpr (kind == Shift::SLL) {
        carry = v >> 7;
        r = (v << 1) | 1;
    } else {
        carry = v & 1;
        r = v >> 1;
    }
    uint8_t res = static_cast<uint8_t>(r);
    f = static_cast<uint8_t>(flagsSZXYP(res) | carry);
    return res;
}

// RLCA, RRCA, RLA, RRA: the CB rotation of A, but S, Z and P/V are kept and
// only C, H, N, X and Y change.
template <Shift kind>
[[gnu::always_inline]] constexpr uint8_t rotateA(uint8_t a, uint8_t& f)
{
    uint8_t shiftFlags = f;
    uint8_t r = shift8<kind>(a, shiftFlags);
    f = static_cast<uint8_t>((f & flagsSZPV) | (r & flagsXY) | (shiftFlags & flagC));
    return r;
}

// BIT b: Z and P/V say the bit is 0, S is the tested bit 7; X and Y come from
// xySource (the register; 0 for a memory operand).
[[gnu::always_inline]] constexpr void bit8(int bit, uint8_t v, uint8_t xySource, uint8_t& f)
{
    uint8_t tested = static_cast<uint8_t>(v & (1u << bit));
    f = static_cast<uint8_t>((f & flagC) | flagH | (tested ? 0 : flagZ | flagPV) | (tested & flagS) |
                             (xySource & flagsXY));
}

// DAA: the decimal correction after an addition (N = 0) or subtraction (N = 1).
[[gnu::always_inline]] constexpr uint8_t daa(uint8_t a, uint8_t& f)
{
    unsigned correction = 0;
    uint8_t carry = f & flagC;
    uint8_t low = a & 0x0F;
    if ((f & flagH) || low > 9)
        correction = 0x06;
    if (carry || a > 0x99) {
        correction |= 0x60;
        carry = flagC;
    }
    uint8_t r;
    uint8_t half;
    if (f & flagN) {
        r = static_cast<uint8_t>(a - correction);
        half = ((f & flagH) && low <= 5) ? flagH : 0;
    } else {
        r = static_cast<uint8_t>(a + correction);
        half = low > 9 ? flagH : 0;
    }
    f = static_cast<uint8_t>(flagsSZXYP(r) | (f & flagN) | half | carry);
    return r;
}

[[gnu::always_inline]] constexpr uint8_t cpl(uint8_t a, uint8_t& f)
{
    uint8_t r = static_cast<uint8_t>(~a);
    f = static_cast<uint8_t>((f & (flagsSZPV | flagC)) | flagH | flagN | (r & flagsXY));
    return r;
}

[[gnu::always_inline]] constexpr void scf(uint8_t a, uint8_t& f)
{
    f = static_cast<uint8_t>((f & flagsSZPV) | flagC | (a & flagsXY));
}

[[gnu::always_inline]] constexpr void ccf(uint8_t a, uint8_t& f)
{
    uint8_t carry = f & flagC;
    f = static_cast<uint8_t>((f & flagsSZPV) | (carry ? flagH : 0) | (carry ^ flagC) | (a & flagsXY));
}

// RRD, RLD, IN r,(C): the value's S, Z, X, Y and parity; H = N = 0; C kept.
[[gnu::always_inline]] constexpr uint8_t flagsKeepCarrySZXYP(uint8_t v, uint8_t f)
{
    return static_cast<uint8_t>((f & flagC) | flagsSZXYP(v));
}

// LD A,I and LD A,R: S and Z from the value, P/V = IFF2, C, X and Y kept.
[[gnu::always_inline]] constexpr uint8_t flagsLoadIR(uint8_t v, bool iff2, uint8_t f)
{
    return static_cast<uint8_t>((f & (flagC | flagsXY)) | (v & flagS) | (v == 0 ? flagZ : 0) |
                                (iff2 ? flagPV : 0));
}

// LDI and LDD: X is bit 3 and Y bit 1 of the byte moved plus A; P/V says BC
// is not yet 0; S, Z and C are kept.
[[gnu::always_inline]] constexpr uint8_t flagsBlockLoad(uint8_t moved, uint8_t a, uint16_t bc, uint8_t f)
{
    uint8_t n = static_cast<uint8_t>(moved + a);
    return static_cast<uint8_t>((f & (flagS | flagZ | flagC)) | (n & flagX) | ((n << 4) & flagY) |
                                (bc != 0 ? flagPV : 0));
}

// CPI and CPD: S, Z and H of A - v; X and Y from the difference less H.
[[gnu::always_inline]] constexpr uint8_t flagsBlockCompare(uint8_t a, uint8_t v, uint16_t bc, uint8_t f)
{
    uint8_t r = static_cast<uint8_t>(a - v);
    uint8_t half = (a ^ v ^ r) & flagH;
    uint8_t n = static_cast<uint8_t>(r - (half ? 1 : 0));
    return static_cast<uint8_t>((f & flagC) | flagN | (r & flagS) | (r == 0 ? flagZ : 0) | half |
                                (n & flagX) | ((n << 4) & flagY) | (bc != 0 ? flagPV : 0));
}

// INI, IND, OUTI, OUTD: Z says B reached 0, N is set, the rest kept.
[[gnu::always_inline]] constexpr uint8_t flagsBlockIo(uint8_t b, uint8_t f)
{
    return static_cast<uint8_t>((f & ~(flagZ | flagN)) | flagN | (b == 0 ? flagZ : 0));
}

} // namespace z80
