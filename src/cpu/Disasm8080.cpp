/*
 * Turns the machine code at a byte pointer into one line of 8080 assembler text and tells how many
 * bytes that instruction takes. The first byte indexes two parallel tables of 256 entries, one
 * with the text and one with the length. The length alone decides whether a byte, a word or
 * nothing is appended as operand, so a change to one table must be matched in the other. No state
 * is kept between calls, and the two functions may be called in any order.
 */
#include "cpu/Disasm8080.h"

#include <cstdio>

namespace {

// Mnemonic and register operands per opcode; a trailing comma stands before
// an immediate operand.
// clang-format off
constexpr const char* mnemonics8080[256] = {
    /* 00 */ "NOP", "LXI B,", "STAX B", "INX B", "INR B", "DCR B", "MVI B,", "RLC",
    /* 08 */ "DB 08H", "DAD B", "LDAX B", "DCX B", "INR C", "DCR C", "MVI C,", "RRC",
    /* 10 */ "DB 10H", "LXI D,", "STAX D", "INX D", "INR D", "DCR D", "MVI D,", "RAL",
    /* 18 */ "DB 18H", "DAD D", "LDAX D", "DCX D", "INR E", "DCR E", "MVI E,", "RAR",
    /* 20 */ "DB 20H", "LXI H,", "SHLD", "INX H", "INR H", "DCR H", "MVI H,", "DAA",
    /* 28 */ "DB 28H", "DAD H", "LHLD", "DCX H", "INR L", "DCR L", "MVI L,", "CMA",
    /* 30 */ "DB 30H", "LXI SP,", "STA", "INX SP", "INR M", "DCR M", "MVI M,", "STC",
    /* 38 */ "DB 38H", "DAD SP", "LDA", "DCX SP", "INR A", "DCR A", "MVI A,", "CMC",
    /* 40 */ "MOV B, B", "MOV B, C", "MOV B, D", "MOV B, E", "MOV B, H", "MOV B, L", "MOV B, M", "MOV B, A",
    /* 48 */ "MOV C, B", "MOV C, C", "MOV C, D", "MOV C, E", "MOV C, H", "MOV C, L", "MOV C, M", "MOV C, A",
    /* 50 */ "MOV D, B", "MOV D, C", "MOV D, D", "MOV D, E", "MOV D, H", "MOV D, L", "MOV D, M", "MOV D, A",
    /* 58 */ "MOV E, B", "MOV E, C", "MOV E, D", "MOV E, E", "MOV E, H", "MOV E, L", "MOV E, M", "MOV E, A",
    /* 60 */ "MOV H, B", "MOV H, C", "MOV H, D", "MOV H, E", "MOV H, H", "MOV H, L", "MOV H, M", "MOV H, A",
    /* 68 */ "MOV L, B", "MOV L, C", "MOV L, D", "MOV L, E", "MOV L, H", "MOV L, L", "MOV L, M", "MOV L, A",
    /* 70 */ "MOV M, B", "MOV M, C", "MOV M, D", "MOV M, E", "MOV M, H", "MOV M, L", "HLT", "MOV M, A",
    /* 78 */ "MOV A, B", "MOV A, C", "MOV A, D", "MOV A, E", "MOV A, H", "MOV A, L", "MOV A, M", "MOV A, A",
    /* 80 */ "ADD B", "ADD C", "ADD D", "ADD E", "ADD H", "ADD L", "ADD M", "ADD A",
    /* 88 */ "ADC B", "ADC C", "ADC D", "ADC E", "ADC H", "ADC L", "ADC M", "ADC A",
    /* 90 */ "SUB B", "SUB C", "SUB D", "SUB E", "SUB H", "SUB L", "SUB M", "SUB A",
    /* 98 */ "SBB B", "SBB C", "SBB D", "SBB E", "SBB H", "SBB L", "SBB M", "SBB A",
    /* A0 */ "ANA B", "ANA C", "ANA D", "ANA E", "ANA H", "ANA L", "ANA M", "ANA A",
    /* A8 */ "XRA B", "XRA C", "XRA D", "XRA E", "XRA H", "XRA L", "XRA M", "XRA A",
    /* B0 */ "ORA B", "ORA C", "ORA D", "ORA E", "ORA H", "ORA L", "ORA M", "ORA A",
    /* B8 */ "CMP B", "CMP C", "CMP D", "CMP E", "CMP H", "CMP L", "CMP M", "CMP A",
    /* C0 */ "RNZ", "POP B", "JNZ", "JMP", "CNZ", "PUSH B", "ADI", "RST 0",
    /* C8 */ "RZ", "RET", "JZ", "DB CBH", "CZ", "CALL", "ACI", "RST 1",
    /* D0 */ "RNC", "POP D", "JNC", "OUT", "CNC", "PUSH D", "SUI", "RST 2",
    /* D8 */ "RC", "DB D9H", "JC", "IN", "CC", "DB DDH", "SBI", "RST 3",
    /* E0 */ "RPO", "POP H", "JPO", "XTHL", "CPO", "PUSH H", "ANI", "RST 4",
    /* E8 */ "RPE", "PCHL", "JPE", "XCHG", "CPE", "DB EDH", "XRI", "RST 5",
    /* F0 */ "RP", "POP PSW", "JP", "DI", "CP", "PUSH PSW", "ORI", "RST 6",
    /* F8 */ "RM", "SPHL", "JM", "EI", "CM", "DB FDH", "CPI", "RST 7",
};

// Instruction lengths in bytes; the undocumented CB, DD, ED and FD run as JMP
// and CALL and take their three bytes.
constexpr uint8_t instructionLengths8080[256] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, // 00
    1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, // 10
    1, 3, 3, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1, 2, 1, // 20
    1, 3, 3, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1, 2, 1, // 30
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 40
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 50
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 60
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 70
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 80
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 90
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // A0
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // B0
    1, 1, 3, 3, 3, 1, 2, 1, 1, 1, 3, 3, 3, 3, 2, 1, // C0
    1, 1, 3, 2, 3, 1, 2, 1, 1, 1, 3, 2, 3, 3, 2, 1, // D0
    1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 3, 2, 1, // E0
    1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 3, 2, 1, // F0
};
// clang-format on

} // namespace

// Builds the text in two parts, the fixed part from the table and then the operand in hexadecimal.
// For the bytes 3E 05 it gives "MVI A, 05", and for 01 34 12 it gives "LXI B, 1234". Bytes past
// the instruction's length are not read.
std::string disassemble8080(const uint8_t* bytes)
{
    // The table text is copied into a string of its own, so the appends below leave the table
    // untouched.
    std::string text = mnemonics8080[bytes[0]];
    // The longest operand is a blank, four digits and the closing zero, six characters in all.
    char operand[8];
    switch (instructionLength8080(bytes)) {
    case 2:
        // The blank comes from the format, which is why table entries end in a comma or a letter
        // and never in a blank.
        std::snprintf(operand, sizeof operand, " %02X", bytes[1]);
        text += operand;
        break;
    case 3:
        // The low byte comes first in memory: C3 00 01 prints as "JMP 0100".
        std::snprintf(operand, sizeof operand, " %04X", bytes[1] | bytes[2] << 8);
        text += operand;
        break;
    default:
        // One-byte instructions are complete as they stand in the table.
        break;
    }
    return text;
}

// Needs only the first byte to be readable, so a caller can learn the length before fetching the
// operand bytes.
int instructionLength8080(const uint8_t* bytes)
{
    return instructionLengths8080[bytes[0]];
}
