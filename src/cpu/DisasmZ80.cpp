/*
 * Turns the bytes of one Z80 instruction into a line of assembler text, its length and a kind for
 * the debugger. Any prefix bytes select one of five opcode tables, whose entry names a mnemonic
 * and an operand template. The template is then walked letter by letter, and the running length
 * doubles as the position of the next operand byte, so the letters must stand in the order of the
 * bytes in memory. The text is built in one static string that the next call overwrites.
 */
#include "cpu/DisasmZ80.h"

#include "cpu/InstructionKind.h"

namespace {

// The values index both z80Mnemonics and z80MnemonicKinds, so the three lists must keep the same
// order. A new mnemonic needs a line in each of them at the same place. An entry forgotten at the
// end of a list would still build, leaving a null text or a zero kind there. The last enumerator
// is no mnemonic but the size of both arrays. All values must fit the one byte that an opcode
// entry gives them.
enum Z80Mnemonic : uint8_t {
    Z80_ADC, Z80_ADD, Z80_AND, Z80_BIT, Z80_CALL, Z80_CCF, Z80_CP, Z80_CPD,
    Z80_CPDR, Z80_CPI, Z80_CPIR, Z80_CPL, Z80_DAA, Z80_DB, Z80_DEC, Z80_DI,
    Z80_DJNZ, Z80_EI, Z80_EX, Z80_EXX, Z80_HALT, Z80_IM, Z80_IN, Z80_INC,
    Z80_IND, Z80_INDR, Z80_INI, Z80_INIR, Z80_JP, Z80_JR, Z80_LD, Z80_LDD,
    Z80_LDDR, Z80_LDI, Z80_LDIR, Z80_NEG, Z80_NOP, Z80_OR, Z80_OTDR, Z80_OTIR,
    Z80_OUT, Z80_OUTD, Z80_OUTI, Z80_POP, Z80_PUSH, Z80_RES, Z80_RET, Z80_RETI,
    Z80_RETN, Z80_RL, Z80_RLA, Z80_RLC, Z80_RLCA, Z80_RLD, Z80_RR, Z80_RRA,
    Z80_RRC, Z80_RRCA, Z80_RRD, Z80_RST, Z80_SBC, Z80_SCF, Z80_SET, Z80_SLA,
    Z80_SLL, Z80_SRA, Z80_SRL, Z80_SUB, Z80_XOR,
    Z80_MNEMONIC_COUNT
};

// XOR carries its own trailing blank, so "xor" instructions print with two.
constexpr const char* z80Mnemonics[Z80_MNEMONIC_COUNT] = {
    "adc", "add", "and", "bit", "call", "ccf", "cp", "cpd",
    "cpdr", "cpi", "cpir", "cpl", "daa", "db", "dec", "di",
    "djnz", "ei", "ex", "exx", "halt", "im", "in", "inc",
    "ind", "indr", "ini", "inir", "jp", "jr", "ld", "ldd",
    "lddr", "ldi", "ldir", "neg", "nop", "or", "otdr", "otir",
    "out", "outd", "outi", "pop", "push", "res", "ret", "reti",
    "retn", "rl", "rla", "rlc", "rlca", "rld", "rr", "rra",
    "rrc", "rrca", "rrd", "rst", "sbc", "scf", "set", "sla",
    "sll", "sra", "srl", "sub", "xor ",
};

// One-letter names keep the kind table in rows of eight, lined up with the enum.
constexpr uint8_t P = IK_PLAIN, C = IK_CALL, R = IK_RETURN;
// The kind hangs on the mnemonic alone, so "call nz" counts the same as "call", and "ret z" the
// same as "ret". Besides call and rst, the call kind covers djnz, halt and the repeating block
// instructions, such as ldir and cpir. They too can keep the processor busy for a while before it
// goes on at the following instruction. Jumps by jp and jr are plain, and so are the single-step
// block forms such as ldi.
constexpr uint8_t z80MnemonicKinds[Z80_MNEMONIC_COUNT] = {
    P, P, P, P, C, P, P, P,  // adc ... cpd
    C, P, C, P, P, P, P, P,  // cpdr ... di
    C, P, P, P, C, P, P, P,  // djnz ... inc
    P, C, P, C, P, P, P, P,  // ind ... ldd
    C, P, C, P, P, P, C, C,  // lddr ... otir
    P, P, P, P, P, P, R, R,  // out ... reti
    R, P, P, P, P, P, P, P,  // retn ... rra
    P, P, P, C, P, P, P, P,  // rrc ... sla
    P, P, P, P, P,           // sll ... xor
};

// One opcode: its mnemonic and the operand template (null: no operands).
// Template letters: A N W a 16-bit word, B P a byte, O a relative target,
// V the RST target, I the index register, X a displacement printed as Y,
// Y the indexed operand, ? the first two bytes; anything else is copied.
struct Z80OpcodeEntry {
    // A Z80Mnemonic value, used as index into the names and the kinds.
    uint8_t mnemonic;
    // The letters are case-sensitive: "a" is the register and is copied, while "A" is replaced by
    // a word from the code bytes. Literal text in a template must therefore stay in lower case, or
    // at least avoid the letters that have a meaning.
    const char* operands;
};

// Indexed by the first byte when it is no prefix. The entries at CB, DD, ED and FD only keep the
// table complete, since the switch in disassembleZ80 takes those bytes before this table is asked.
// The same small letter can be a register or a condition: "c" in "ret c" is the carry condition,
// and "p" in "jp p, A" is a condition too, not the byte operand "P".
constexpr Z80OpcodeEntry z80MainTable[256] = {
    /* 00 */ {Z80_NOP, nullptr}, {Z80_LD, "bc, N"}, {Z80_LD, "(bc), a"}, {Z80_INC, "bc"}, {Z80_INC, "b"}, {Z80_DEC, "b"}, {Z80_LD, "b, B"}, {Z80_RLCA, nullptr},
    /* 08 */ {Z80_EX, "af, af'"}, {Z80_ADD, "hl, bc"}, {Z80_LD, "a, (bc)"}, {Z80_DEC, "bc"}, {Z80_INC, "c"}, {Z80_DEC, "c"}, {Z80_LD, "c, B"}, {Z80_RRCA, nullptr},
    /* 10 */ {Z80_DJNZ, "O"}, {Z80_LD, "de, N"}, {Z80_LD, "(de), a"}, {Z80_INC, "de"}, {Z80_INC, "d"}, {Z80_DEC, "d"}, {Z80_LD, "d, B"}, {Z80_RLA, nullptr},
    /* 18 */ {Z80_JR, "O"}, {Z80_ADD, "hl, de"}, {Z80_LD, "a, (de)"}, {Z80_DEC, "de"}, {Z80_INC, "e"}, {Z80_DEC, "e"}, {Z80_LD, "e, B"}, {Z80_RRA, nullptr},
    /* 20 */ {Z80_JR, "nz, O"}, {Z80_LD, "hl, N"}, {Z80_LD, "(W), hl"}, {Z80_INC, "hl"}, {Z80_INC, "h"}, {Z80_DEC, "h"}, {Z80_LD, "h, B"}, {Z80_DAA, nullptr},
    /* 28 */ {Z80_JR, "z, O"}, {Z80_ADD, "hl, hl"}, {Z80_LD, "hl, (W)"}, {Z80_DEC, "hl"}, {Z80_INC, "l"}, {Z80_DEC, "l"}, {Z80_LD, "l, B"}, {Z80_CPL, nullptr},
    /* 30 */ {Z80_JR, "nc, O"}, {Z80_LD, "sp, N"}, {Z80_LD, "(W), a"}, {Z80_INC, "sp"}, {Z80_INC, "(hl)"}, {Z80_DEC, "(hl)"}, {Z80_LD, "(hl), B"}, {Z80_SCF, nullptr},
    /* 38 */ {Z80_JR, "c, O"}, {Z80_ADD, "hl, sp"}, {Z80_LD, "a, (W)"}, {Z80_DEC, "sp"}, {Z80_INC, "a"}, {Z80_DEC, "a"}, {Z80_LD, "a, B"}, {Z80_CCF, nullptr},
    /* 40 */ {Z80_LD, "b, b"}, {Z80_LD, "b, c"}, {Z80_LD, "b, d"}, {Z80_LD, "b, e"}, {Z80_LD, "b, h"}, {Z80_LD, "b, l"}, {Z80_LD, "b, (hl)"}, {Z80_LD, "b, a"},
    /* 48 */ {Z80_LD, "c, b"}, {Z80_LD, "c, c"}, {Z80_LD, "c, d"}, {Z80_LD, "c, e"}, {Z80_LD, "c, h"}, {Z80_LD, "c, l"}, {Z80_LD, "c, (hl)"}, {Z80_LD, "c, a"},
    /* 50 */ {Z80_LD, "d, b"}, {Z80_LD, "d, c"}, {Z80_LD, "d, d"}, {Z80_LD, "d, e"}, {Z80_LD, "d, h"}, {Z80_LD, "d, l"}, {Z80_LD, "d, (hl)"}, {Z80_LD, "d, a"},
    /* 58 */ {Z80_LD, "e, b"}, {Z80_LD, "e, c"}, {Z80_LD, "e, d"}, {Z80_LD, "e, e"}, {Z80_LD, "e, h"}, {Z80_LD, "e, l"}, {Z80_LD, "e, (hl)"}, {Z80_LD, "e, a"},
    /* 60 */ {Z80_LD, "h, b"}, {Z80_LD, "h, c"}, {Z80_LD, "h, d"}, {Z80_LD, "h, e"}, {Z80_LD, "h, h"}, {Z80_LD, "h, l"}, {Z80_LD, "h, (hl)"}, {Z80_LD, "h, a"},
    /* 68 */ {Z80_LD, "l, b"}, {Z80_LD, "l, c"}, {Z80_LD, "l, d"}, {Z80_LD, "l, e"}, {Z80_LD, "l, h"}, {Z80_LD, "l, l"}, {Z80_LD, "l, (hl)"}, {Z80_LD, "l, a"},
    /* 70 */ {Z80_LD, "(hl), b"}, {Z80_LD, "(hl), c"}, {Z80_LD, "(hl), d"}, {Z80_LD, "(hl), e"}, {Z80_LD, "(hl), h"}, {Z80_LD, "(hl), l"}, {Z80_HALT, nullptr}, {Z80_LD, "(hl), a"},
    /* 78 */ {Z80_LD, "a, b"}, {Z80_LD, "a, c"}, {Z80_LD, "a, d"}, {Z80_LD, "a, e"}, {Z80_LD, "a, h"}, {Z80_LD, "a, l"}, {Z80_LD, "a, (hl)"}, {Z80_LD, "a, a"},
    /* 80 */ {Z80_ADD, "a, b"}, {Z80_ADD, "a, c"}, {Z80_ADD, "a, d"}, {Z80_ADD, "a, e"}, {Z80_ADD, "a, h"}, {Z80_ADD, "a, l"}, {Z80_ADD, "a, (hl)"}, {Z80_ADD, "a, a"},
    /* 88 */ {Z80_ADC, "a, b"}, {Z80_ADC, "a, c"}, {Z80_ADC, "a, d"}, {Z80_ADC, "a, e"}, {Z80_ADC, "a, h"}, {Z80_ADC, "a, l"}, {Z80_ADC, "a, (hl)"}, {Z80_ADC, "a, a"},
    /* 90 */ {Z80_SUB, "b"}, {Z80_SUB, "c"}, {Z80_SUB, "d"}, {Z80_SUB, "e"}, {Z80_SUB, "h"}, {Z80_SUB, "l"}, {Z80_SUB, "(hl)"}, {Z80_SUB, "a"},
    /* 98 */ {Z80_SBC, "a, b"}, {Z80_SBC, "a, c"}, {Z80_SBC, "a, d"}, {Z80_SBC, "a, e"}, {Z80_SBC, "a, h"}, {Z80_SBC, "a, l"}, {Z80_SBC, "a, (hl)"}, {Z80_SBC, "a, a"},
    /* A0 */ {Z80_AND, "b"}, {Z80_AND, "c"}, {Z80_AND, "d"}, {Z80_AND, "e"}, {Z80_AND, "h"}, {Z80_AND, "l"}, {Z80_AND, "(hl)"}, {Z80_AND, "a"},
    /* A8 */ {Z80_XOR, "b"}, {Z80_XOR, "c"}, {Z80_XOR, "d"}, {Z80_XOR, "e"}, {Z80_XOR, "h"}, {Z80_XOR, "l"}, {Z80_XOR, "(hl)"}, {Z80_XOR, "a"},
    /* B0 */ {Z80_OR, "b"}, {Z80_OR, "c"}, {Z80_OR, "d"}, {Z80_OR, "e"}, {Z80_OR, "h"}, {Z80_OR, "l"}, {Z80_OR, "(hl)"}, {Z80_OR, "a"},
    /* B8 */ {Z80_CP, "b"}, {Z80_CP, "c"}, {Z80_CP, "d"}, {Z80_CP, "e"}, {Z80_CP, "h"}, {Z80_CP, "l"}, {Z80_CP, "(hl)"}, {Z80_CP, "a"},
    /* C0 */ {Z80_RET, "nz"}, {Z80_POP, "bc"}, {Z80_JP, "nz, A"}, {Z80_JP, "A"}, {Z80_CALL, "nz, A"}, {Z80_PUSH, "bc"}, {Z80_ADD, "a, B"}, {Z80_RST, "V"},
    /* C8 */ {Z80_RET, "z"}, {Z80_RET, nullptr}, {Z80_JP, "z, A"}, {Z80_DB, "cb"}, {Z80_CALL, "z, A"}, {Z80_CALL, "A"}, {Z80_ADC, "a, B"}, {Z80_RST, "V"},
    /* D0 */ {Z80_RET, "nc"}, {Z80_POP, "de"}, {Z80_JP, "nc, A"}, {Z80_OUT, "(P), a"}, {Z80_CALL, "nc, A"}, {Z80_PUSH, "de"}, {Z80_SUB, "B"}, {Z80_RST, "V"},
    /* D8 */ {Z80_RET, "c"}, {Z80_EXX, nullptr}, {Z80_JP, "c, A"}, {Z80_IN, "a, (P)"}, {Z80_CALL, "c, A"}, {Z80_DB, "dd"}, {Z80_SBC, "a, B"}, {Z80_RST, "V"},
    /* E0 */ {Z80_RET, "po"}, {Z80_POP, "hl"}, {Z80_JP, "po, A"}, {Z80_EX, "(sp), hl"}, {Z80_CALL, "po, A"}, {Z80_PUSH, "hl"}, {Z80_AND, "B"}, {Z80_RST, "V"},
    /* E8 */ {Z80_RET, "pe"}, {Z80_JP, "(hl)"}, {Z80_JP, "pe, A"}, {Z80_EX, "de, hl"}, {Z80_CALL, "pe, A"}, {Z80_DB, "ed"}, {Z80_XOR, "B"}, {Z80_RST, "V"},
    /* F0 */ {Z80_RET, "p"}, {Z80_POP, "af"}, {Z80_JP, "p, A"}, {Z80_DI, nullptr}, {Z80_CALL, "p, A"}, {Z80_PUSH, "af"}, {Z80_OR, "B"}, {Z80_RST, "V"},
    /* F8 */ {Z80_RET, "m"}, {Z80_LD, "sp, hl"}, {Z80_JP, "m, A"}, {Z80_EI, nullptr}, {Z80_CALL, "m, A"}, {Z80_DB, "fd"}, {Z80_CP, "B"}, {Z80_RST, "V"},
};

// Indexed by the byte after CB, and regular throughout. The low three bits choose the operand in
// the order b, c, d, e, h, l, (hl), a. The top two bits choose between the shifts, bit, res and
// set, and the middle three give the kind of shift or the bit number. For example 5E is 01 011 110
// in binary, which reads "bit 3, (hl)". No template here takes further bytes, so these
// instructions are two bytes long.
constexpr Z80OpcodeEntry z80CbTable[256] = {
    /* 00 */ {Z80_RLC, "b"}, {Z80_RLC, "c"}, {Z80_RLC, "d"}, {Z80_RLC, "e"}, {Z80_RLC, "h"}, {Z80_RLC, "l"}, {Z80_RLC, "(hl)"}, {Z80_RLC, "a"},
    /* 08 */ {Z80_RRC, "b"}, {Z80_RRC, "c"}, {Z80_RRC, "d"}, {Z80_RRC, "e"}, {Z80_RRC, "h"}, {Z80_RRC, "l"}, {Z80_RRC, "(hl)"}, {Z80_RRC, "a"},
    /* 10 */ {Z80_RL, "b"}, {Z80_RL, "c"}, {Z80_RL, "d"}, {Z80_RL, "e"}, {Z80_RL, "h"}, {Z80_RL, "l"}, {Z80_RL, "(hl)"}, {Z80_RL, "a"},
    /* 18 */ {Z80_RR, "b"}, {Z80_RR, "c"}, {Z80_RR, "d"}, {Z80_RR, "e"}, {Z80_RR, "h"}, {Z80_RR, "l"}, {Z80_RR, "(hl)"}, {Z80_RR, "a"},
    /* 20 */ {Z80_SLA, "b"}, {Z80_SLA, "c"}, {Z80_SLA, "d"}, {Z80_SLA, "e"}, {Z80_SLA, "h"}, {Z80_SLA, "l"}, {Z80_SLA, "(hl)"}, {Z80_SLA, "a"},
    /* 28 */ {Z80_SRA, "b"}, {Z80_SRA, "c"}, {Z80_SRA, "d"}, {Z80_SRA, "e"}, {Z80_SRA, "h"}, {Z80_SRA, "l"}, {Z80_SRA, "(hl)"}, {Z80_SRA, "a"},
    /* 30 */ {Z80_SLL, "b"}, {Z80_SLL, "c"}, {Z80_SLL, "d"}, {Z80_SLL, "e"}, {Z80_SLL, "h"}, {Z80_SLL, "l"}, {Z80_SLL, "(hl)"}, {Z80_SLL, "a"},
    /* 38 */ {Z80_SRL, "b"}, {Z80_SRL, "c"}, {Z80_SRL, "d"}, {Z80_SRL, "e"}, {Z80_SRL, "h"}, {Z80_SRL, "l"}, {Z80_SRL, "(hl)"}, {Z80_SRL, "a"},
    /* 40 */ {Z80_BIT, "0, b"}, {Z80_BIT, "0, c"}, {Z80_BIT, "0, d"}, {Z80_BIT, "0, e"}, {Z80_BIT, "0, h"}, {Z80_BIT, "0, l"}, {Z80_BIT, "0, (hl)"}, {Z80_BIT, "0, a"},
    /* 48 */ {Z80_BIT, "1, b"}, {Z80_BIT, "1, c"}, {Z80_BIT, "1, d"}, {Z80_BIT, "1, e"}, {Z80_BIT, "1, h"}, {Z80_BIT, "1, l"}, {Z80_BIT, "1, (hl)"}, {Z80_BIT, "1, a"},
    /* 50 */ {Z80_BIT, "2, b"}, {Z80_BIT, "2, c"}, {Z80_BIT, "2, d"}, {Z80_BIT, "2, e"}, {Z80_BIT, "2, h"}, {Z80_BIT, "2, l"}, {Z80_BIT, "2, (hl)"}, {Z80_BIT, "2, a"},
    /* 58 */ {Z80_BIT, "3, b"}, {Z80_BIT, "3, c"}, {Z80_BIT, "3, d"}, {Z80_BIT, "3, e"}, {Z80_BIT, "3, h"}, {Z80_BIT, "3, l"}, {Z80_BIT, "3, (hl)"}, {Z80_BIT, "3, a"},
    /* 60 */ {Z80_BIT, "4, b"}, {Z80_BIT, "4, c"}, {Z80_BIT, "4, d"}, {Z80_BIT, "4, e"}, {Z80_BIT, "4, h"}, {Z80_BIT, "4, l"}, {Z80_BIT, "4, (hl)"}, {Z80_BIT, "4, a"},
    /* 68 */ {Z80_BIT, "5, b"}, {Z80_BIT, "5, c"}, {Z80_BIT, "5, d"}, {Z80_BIT, "5, e"}, {Z80_BIT, "5, h"}, {Z80_BIT, "5, l"}, {Z80_BIT, "5, (hl)"}, {Z80_BIT, "5, a"},
    /* 70 */ {Z80_BIT, "6, b"}, {Z80_BIT, "6, c"}, {Z80_BIT, "6, d"}, {Z80_BIT, "6, e"}, {Z80_BIT, "6, h"}, {Z80_BIT, "6, l"}, {Z80_BIT, "6, (hl)"}, {Z80_BIT, "6, a"},
    /* 78 */ {Z80_BIT, "7, b"}, {Z80_BIT, "7, c"}, {Z80_BIT, "7, d"}, {Z80_BIT, "7, e"}, {Z80_BIT, "7, h"}, {Z80_BIT, "7, l"}, {Z80_BIT, "7, (hl)"}, {Z80_BIT, "7, a"},
    /* 80 */ {Z80_RES, "0, b"}, {Z80_RES, "0, c"}, {Z80_RES, "0, d"}, {Z80_RES, "0, e"}, {Z80_RES, "0, h"}, {Z80_RES, "0, l"}, {Z80_RES, "0, (hl)"}, {Z80_RES, "0, a"},
    /* 88 */ {Z80_RES, "1, b"}, {Z80_RES, "1, c"}, {Z80_RES, "1, d"}, {Z80_RES, "1, e"}, {Z80_RES, "1, h"}, {Z80_RES, "1, l"}, {Z80_RES, "1, (hl)"}, {Z80_RES, "1, a"},
    /* 90 */ {Z80_RES, "2, b"}, {Z80_RES, "2, c"}, {Z80_RES, "2, d"}, {Z80_RES, "2, e"}, {Z80_RES, "2, h"}, {Z80_RES, "2, l"}, {Z80_RES, "2, (hl)"}, {Z80_RES, "2, a"},
    /* 98 */ {Z80_RES, "3, b"}, {Z80_RES, "3, c"}, {Z80_RES, "3, d"}, {Z80_RES, "3, e"}, {Z80_RES, "3, h"}, {Z80_RES, "3, l"}, {Z80_RES, "3, (hl)"}, {Z80_RES, "3, a"},
    /* A0 */ {Z80_RES, "4, b"}, {Z80_RES, "4, c"}, {Z80_RES, "4, d"}, {Z80_RES, "4, e"}, {Z80_RES, "4, h"}, {Z80_RES, "4, l"}, {Z80_RES, "4, (hl)"}, {Z80_RES, "4, a"},
    /* A8 */ {Z80_RES, "5, b"}, {Z80_RES, "5, c"}, {Z80_RES, "5, d"}, {Z80_RES, "5, e"}, {Z80_RES, "5, h"}, {Z80_RES, "5, l"}, {Z80_RES, "5, (hl)"}, {Z80_RES, "5, a"},
    /* B0 */ {Z80_RES, "6, b"}, {Z80_RES, "6, c"}, {Z80_RES, "6, d"}, {Z80_RES, "6, e"}, {Z80_RES, "6, h"}, {Z80_RES, "6, l"}, {Z80_RES, "6, (hl)"}, {Z80_RES, "6, a"},
    /* B8 */ {Z80_RES, "7, b"}, {Z80_RES, "7, c"}, {Z80_RES, "7, d"}, {Z80_RES, "7, e"}, {Z80_RES, "7, h"}, {Z80_RES, "7, l"}, {Z80_RES, "7, (hl)"}, {Z80_RES, "7, a"},
    /* C0 */ {Z80_SET, "0, b"}, {Z80_SET, "0, c"}, {Z80_SET, "0, d"}, {Z80_SET, "0, e"}, {Z80_SET, "0, h"}, {Z80_SET, "0, l"}, {Z80_SET, "0, (hl)"}, {Z80_SET, "0, a"},
    /* C8 */ {Z80_SET, "1, b"}, {Z80_SET, "1, c"}, {Z80_SET, "1, d"}, {Z80_SET, "1, e"}, {Z80_SET, "1, h"}, {Z80_SET, "1, l"}, {Z80_SET, "1, (hl)"}, {Z80_SET, "1, a"},
    /* D0 */ {Z80_SET, "2, b"}, {Z80_SET, "2, c"}, {Z80_SET, "2, d"}, {Z80_SET, "2, e"}, {Z80_SET, "2, h"}, {Z80_SET, "2, l"}, {Z80_SET, "2, (hl)"}, {Z80_SET, "2, a"},
    /* D8 */ {Z80_SET, "3, b"}, {Z80_SET, "3, c"}, {Z80_SET, "3, d"}, {Z80_SET, "3, e"}, {Z80_SET, "3, h"}, {Z80_SET, "3, l"}, {Z80_SET, "3, (hl)"}, {Z80_SET, "3, a"},
    /* E0 */ {Z80_SET, "4, b"}, {Z80_SET, "4, c"}, {Z80_SET, "4, d"}, {Z80_SET, "4, e"}, {Z80_SET, "4, h"}, {Z80_SET, "4, l"}, {Z80_SET, "4, (hl)"}, {Z80_SET, "4, a"},
    /* E8 */ {Z80_SET, "5, b"}, {Z80_SET, "5, c"}, {Z80_SET, "5, d"}, {Z80_SET, "5, e"}, {Z80_SET, "5, h"}, {Z80_SET, "5, l"}, {Z80_SET, "5, (hl)"}, {Z80_SET, "5, a"},
    /* F0 */ {Z80_SET, "6, b"}, {Z80_SET, "6, c"}, {Z80_SET, "6, d"}, {Z80_SET, "6, e"}, {Z80_SET, "6, h"}, {Z80_SET, "6, l"}, {Z80_SET, "6, (hl)"}, {Z80_SET, "6, a"},
    /* F8 */ {Z80_SET, "7, b"}, {Z80_SET, "7, c"}, {Z80_SET, "7, d"}, {Z80_SET, "7, e"}, {Z80_SET, "7, h"}, {Z80_SET, "7, l"}, {Z80_SET, "7, (hl)"}, {Z80_SET, "7, a"},
};

// Indexed by the byte after ED. Codes without an instruction hold "?", so ED 00 prints as "db ed,
// 00" and takes two bytes. The star in "neg *" is plain text that sets the repeated codes of neg
// apart from the one at 44. The repeated codes of im, retn and reti carry no such mark. Entries
// with "W" take two more bytes: ED 7B 34 12 gives "ld sp, (1234)" with length 4.
constexpr Z80OpcodeEntry z80EdTable[256] = {
    /* 00 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 08 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 10 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 18 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 20 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 28 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 30 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 38 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 40 */ {Z80_IN, "b, (c)"}, {Z80_OUT, "(c), b"}, {Z80_SBC, "hl,bc"}, {Z80_LD, "(W),bc"}, {Z80_NEG, nullptr}, {Z80_RETN, nullptr}, {Z80_IM, "0"}, {Z80_LD, "i,a"},
    /* 48 */ {Z80_IN, "c, (c)"}, {Z80_OUT, "(c), c"}, {Z80_ADC, "hl, bc"}, {Z80_LD, "bc, (W)"}, {Z80_NEG, "*"}, {Z80_RETI, nullptr}, {Z80_IM, "0"}, {Z80_LD, "r, a"},
    /* 50 */ {Z80_IN, "d, (c)"}, {Z80_OUT, "(c), d"}, {Z80_SBC, "hl, de"}, {Z80_LD, "(W), de"}, {Z80_NEG, "*"}, {Z80_RETN, nullptr}, {Z80_IM, "1"}, {Z80_LD, "a, i"},
    /* 58 */ {Z80_IN, "e, (c)"}, {Z80_OUT, "(c), e"}, {Z80_ADC, "hl, de"}, {Z80_LD, "de, (W)"}, {Z80_NEG, "*"}, {Z80_RETI, nullptr}, {Z80_IM, "2"}, {Z80_LD, "a, r"},
    /* 60 */ {Z80_IN, "h, (c)"}, {Z80_OUT, "(c), h"}, {Z80_SBC, "hl, hl"}, {Z80_LD, "(W), hl"}, {Z80_NEG, "*"}, {Z80_RETN, nullptr}, {Z80_IM, "0"}, {Z80_RRD, "(hl)"},
    /* 68 */ {Z80_IN, "l, (c)"}, {Z80_OUT, "(c), l"}, {Z80_ADC, "hl, hl"}, {Z80_LD, "hl, (W)"}, {Z80_NEG, "*"}, {Z80_RETI, nullptr}, {Z80_IM, "0"}, {Z80_RLD, "(hl)"},
    /* 70 */ {Z80_IN, "0, (c)"}, {Z80_OUT, "(c), 0"}, {Z80_SBC, "hl, sp"}, {Z80_LD, "(W), sp"}, {Z80_NEG, "*"}, {Z80_RETN, nullptr}, {Z80_IM, "1"}, {Z80_DB, "?"},
    /* 78 */ {Z80_IN, "a, (c)"}, {Z80_OUT, "(c), a"}, {Z80_ADC, "hl, sp"}, {Z80_LD, "sp, (W)"}, {Z80_NEG, "*"}, {Z80_RETI, nullptr}, {Z80_IM, "2"}, {Z80_DB, "?"},
    /* 80 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 88 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 90 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 98 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* A0 */ {Z80_LDI, nullptr}, {Z80_CPI, nullptr}, {Z80_INI, nullptr}, {Z80_OUTI, nullptr}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* A8 */ {Z80_LDD, nullptr}, {Z80_CPD, nullptr}, {Z80_IND, nullptr}, {Z80_OUTD, nullptr}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* B0 */ {Z80_LDIR, nullptr}, {Z80_CPIR, nullptr}, {Z80_INIR, nullptr}, {Z80_OTIR, nullptr}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* B8 */ {Z80_LDDR, nullptr}, {Z80_CPDR, nullptr}, {Z80_INDR, nullptr}, {Z80_OTDR, nullptr}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* C0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* C8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* D0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* D8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* E0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* E8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* F0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* F8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
};

// Indexed by the byte after DD or FD, and shared by both, because "I" becomes ix or iy only when
// printed. "Ih" and "Il" thus come out as ixh and ixl, or iyh and iyl. Where memory is addressed
// through the index register, the other operand stays the real h or l, as in "ld h, (ix+05)".
// Codes that make no use of the index register print as two raw bytes. The entry at CB is not
// reached, because that byte leads to z80IndexCbTable first.
constexpr Z80OpcodeEntry z80IndexTable[256] = {
    /* 00 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 08 */ {Z80_DB, "?"}, {Z80_ADD, "I, bc"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 10 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 18 */ {Z80_DB, "?"}, {Z80_ADD, "I, de"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 20 */ {Z80_DB, "?"}, {Z80_LD, "I, N"}, {Z80_LD, "(W), I"}, {Z80_INC, "I"}, {Z80_INC, "Ih"}, {Z80_DEC, "Ih"}, {Z80_LD, "Ih, B"}, {Z80_DB, "?"},
    /* 28 */ {Z80_DB, "?"}, {Z80_ADD, "I, I"}, {Z80_LD, "I, (W)"}, {Z80_DEC, "I"}, {Z80_INC, "Il"}, {Z80_DEC, "Il"}, {Z80_LD, "Il, B"}, {Z80_DB, "?"},
    /* 30 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_INC, "X"}, {Z80_DEC, "X"}, {Z80_LD, "X, B"}, {Z80_DB, "?"},
    /* 38 */ {Z80_DB, "?"}, {Z80_ADD, "I, sp"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* 40 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_LD, "b, Ih"}, {Z80_LD, "b, Il"}, {Z80_LD, "b, X"}, {Z80_DB, "?"},
    /* 48 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_LD, "c, Ih"}, {Z80_LD, "c, Il"}, {Z80_LD, "c, X"}, {Z80_DB, "?"},
    /* 50 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_LD, "d, Ih"}, {Z80_LD, "d, Il"}, {Z80_LD, "d, X"}, {Z80_DB, "?"},
    /* 58 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_LD, "e, Ih"}, {Z80_LD, "e, Il"}, {Z80_LD, "e, X"}, {Z80_DB, "?"},
    /* 60 */ {Z80_LD, "Ih, b"}, {Z80_LD, "Ih, c"}, {Z80_LD, "Ih, d"}, {Z80_LD, "Ih, e"}, {Z80_LD, "Ih, Ih"}, {Z80_LD, "Ih, Il"}, {Z80_LD, "h, X"}, {Z80_LD, "Ih, a"},
    /* 68 */ {Z80_LD, "Il, b"}, {Z80_LD, "Il, c"}, {Z80_LD, "Il, d"}, {Z80_LD, "Il, e"}, {Z80_LD, "Il, Ih"}, {Z80_LD, "Il, Il"}, {Z80_LD, "l, X"}, {Z80_LD, "Il, a"},
    /* 70 */ {Z80_LD, "X, b"}, {Z80_LD, "X, c"}, {Z80_LD, "X, d"}, {Z80_LD, "X, e"}, {Z80_LD, "X, h"}, {Z80_LD, "X, l"}, {Z80_DB, "?"}, {Z80_LD, "X, a"},
    /* 78 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_LD, "a, Ih"}, {Z80_LD, "a, Il"}, {Z80_LD, "a, X"}, {Z80_DB, "?"},
    /* 80 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_ADD, "a, Ih"}, {Z80_ADD, "a, Il"}, {Z80_ADD, "a, X"}, {Z80_DB, "?"},
    /* 88 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_ADC, "a, Ih"}, {Z80_ADC, "a, Il"}, {Z80_ADC, "a, X"}, {Z80_DB, "?"},
    /* 90 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_SUB, "Ih"}, {Z80_SUB, "Il"}, {Z80_SUB, "X"}, {Z80_DB, "?"},
    /* 98 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_SBC, "a, Ih"}, {Z80_SBC, "a, Il"}, {Z80_SBC, "a, X"}, {Z80_DB, "?"},
    /* A0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_AND, "Ih"}, {Z80_AND, "Il"}, {Z80_AND, "X"}, {Z80_DB, "?"},
    /* A8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_XOR, "Ih"}, {Z80_XOR, "Il"}, {Z80_XOR, "X"}, {Z80_DB, "?"},
    /* B0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_OR, "Ih"}, {Z80_OR, "Il"}, {Z80_OR, "X"}, {Z80_DB, "?"},
    /* B8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_CP, "Ih"}, {Z80_CP, "Il"}, {Z80_CP, "X"}, {Z80_DB, "?"},
    /* C0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* C8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "cb"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* D0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* D8 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* E0 */ {Z80_DB, "?"}, {Z80_POP, "I"}, {Z80_DB, "?"}, {Z80_EX, "(sp), I"}, {Z80_DB, "?"}, {Z80_PUSH, "I"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* E8 */ {Z80_DB, "?"}, {Z80_JP, "(I)"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* F0 */ {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
    /* F8 */ {Z80_DB, "?"}, {Z80_LD, "sp, I"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"}, {Z80_DB, "?"},
};

// Indexed by the fourth byte of a DD CB or FD CB instruction, laid out in the same order as
// z80CbTable. When the low three bits are 6, only the memory operand is shown: DD CB 05 46 gives
// "bit 0, (ix+05)". For the other values the register they select is put in front with an equals
// sign, so DD CB 05 80 gives "res b=0, (ix+05)". The templates use "Y" and not "X", since the
// displacement lies before the opcode and has been read by then.
constexpr Z80OpcodeEntry z80IndexCbTable[256] = {
    /* 00 */ {Z80_RLC, "b=Y"}, {Z80_RLC, "c=Y"}, {Z80_RLC, "d=Y"}, {Z80_RLC, "e=Y"}, {Z80_RLC, "h=Y"}, {Z80_RLC, "l=Y"}, {Z80_RLC, "Y"}, {Z80_RLC, "a=Y"},
    /* 08 */ {Z80_RRC, "b=Y"}, {Z80_RRC, "c=Y"}, {Z80_RRC, "d=Y"}, {Z80_RRC, "e=Y"}, {Z80_RRC, "h=Y"}, {Z80_RRC, "l=Y"}, {Z80_RRC, "Y"}, {Z80_RRC, "a=Y"},
    /* 10 */ {Z80_RL, "b=Y"}, {Z80_RL, "c=Y"}, {Z80_RL, "d=Y"}, {Z80_RL, "e=Y"}, {Z80_RL, "h=Y"}, {Z80_RL, "l=Y"}, {Z80_RL, "Y"}, {Z80_RL, "a=Y"},
    /* 18 */ {Z80_RR, "b=Y"}, {Z80_RR, "c=Y"}, {Z80_RR, "d=Y"}, {Z80_RR, "e=Y"}, {Z80_RR, "h=Y"}, {Z80_RR, "l=Y"}, {Z80_RR, "Y"}, {Z80_RR, "a=Y"},
    /* 20 */ {Z80_SLA, "b=Y"}, {Z80_SLA, "c=Y"}, {Z80_SLA, "d=Y"}, {Z80_SLA, "e=Y"}, {Z80_SLA, "h=Y"}, {Z80_SLA, "l=Y"}, {Z80_SLA, "Y"}, {Z80_SLA, "a=Y"},
    /* 28 */ {Z80_SRA, "b=Y"}, {Z80_SRA, "c=Y"}, {Z80_SRA, "d=Y"}, {Z80_SRA, "e=Y"}, {Z80_SRA, "h=Y"}, {Z80_SRA, "l=Y"}, {Z80_SRA, "Y"}, {Z80_SRA, "a=Y"},
    /* 30 */ {Z80_SLL, "b=Y"}, {Z80_SLL, "c=Y"}, {Z80_SLL, "d=Y"}, {Z80_SLL, "e=Y"}, {Z80_SLL, "h=Y"}, {Z80_SLL, "l=Y"}, {Z80_SLL, "Y"}, {Z80_SLL, "a=Y"},
    /* 38 */ {Z80_SRL, "b=Y"}, {Z80_SRL, "c=Y"}, {Z80_SRL, "d=Y"}, {Z80_SRL, "e=Y"}, {Z80_SRL, "h=Y"}, {Z80_SRL, "l=Y"}, {Z80_SRL, "Y"}, {Z80_SRL, "a=Y"},
    /* 40 */ {Z80_BIT, "b=0, Y"}, {Z80_BIT, "c=0, Y"}, {Z80_BIT, "d=0, Y"}, {Z80_BIT, "e=0, Y"}, {Z80_BIT, "h=0, Y"}, {Z80_BIT, "l=0, Y"}, {Z80_BIT, "0, Y"}, {Z80_BIT, "a=0, Y"},
    /* 48 */ {Z80_BIT, "b=1, Y"}, {Z80_BIT, "c=1, Y"}, {Z80_BIT, "d=1, Y"}, {Z80_BIT, "e=1, Y"}, {Z80_BIT, "h=1, Y"}, {Z80_BIT, "l=1, Y"}, {Z80_BIT, "1, Y"}, {Z80_BIT, "a=1, Y"},
    /* 50 */ {Z80_BIT, "b=2, Y"}, {Z80_BIT, "c=2, Y"}, {Z80_BIT, "d=2, Y"}, {Z80_BIT, "e=2, Y"}, {Z80_BIT, "h=2, Y"}, {Z80_BIT, "l=2, Y"}, {Z80_BIT, "2, Y"}, {Z80_BIT, "a=2, Y"},
    /* 58 */ {Z80_BIT, "b=3, Y"}, {Z80_BIT, "c=3, Y"}, {Z80_BIT, "d=3, Y"}, {Z80_BIT, "e=3, Y"}, {Z80_BIT, "h=3, Y"}, {Z80_BIT, "l=3, Y"}, {Z80_BIT, "3, Y"}, {Z80_BIT, "a=3, Y"},
    /* 60 */ {Z80_BIT, "b=4, Y"}, {Z80_BIT, "c=4, Y"}, {Z80_BIT, "d=4, Y"}, {Z80_BIT, "e=4, Y"}, {Z80_BIT, "h=4, Y"}, {Z80_BIT, "l=4, Y"}, {Z80_BIT, "4, Y"}, {Z80_BIT, "a=4, Y"},
    /* 68 */ {Z80_BIT, "b=5, Y"}, {Z80_BIT, "c=5, Y"}, {Z80_BIT, "d=5, Y"}, {Z80_BIT, "e=5, Y"}, {Z80_BIT, "h=5, Y"}, {Z80_BIT, "l=5, Y"}, {Z80_BIT, "5, Y"}, {Z80_BIT, "a=5, Y"},
    /* 70 */ {Z80_BIT, "b=6, Y"}, {Z80_BIT, "c=6, Y"}, {Z80_BIT, "d=6, Y"}, {Z80_BIT, "e=6, Y"}, {Z80_BIT, "h=6, Y"}, {Z80_BIT, "l=6, Y"}, {Z80_BIT, "6, Y"}, {Z80_BIT, "a=6, Y"},
    /* 78 */ {Z80_BIT, "b=7, Y"}, {Z80_BIT, "c=7, Y"}, {Z80_BIT, "d=7, Y"}, {Z80_BIT, "e=7, Y"}, {Z80_BIT, "h=7, Y"}, {Z80_BIT, "l=7, Y"}, {Z80_BIT, "7, Y"}, {Z80_BIT, "a=7, Y"},
    /* 80 */ {Z80_RES, "b=0, Y"}, {Z80_RES, "c=0, Y"}, {Z80_RES, "d=0, Y"}, {Z80_RES, "e=0, Y"}, {Z80_RES, "h=0, Y"}, {Z80_RES, "l=0, Y"}, {Z80_RES, "0, Y"}, {Z80_RES, "a=0, Y"},
    /* 88 */ {Z80_RES, "b=1, Y"}, {Z80_RES, "c=1, Y"}, {Z80_RES, "d=1, Y"}, {Z80_RES, "e=1, Y"}, {Z80_RES, "h=1, Y"}, {Z80_RES, "l=1, Y"}, {Z80_RES, "1, Y"}, {Z80_RES, "a=1, Y"},
    /* 90 */ {Z80_RES, "b=2, Y"}, {Z80_RES, "c=2, Y"}, {Z80_RES, "d=2, Y"}, {Z80_RES, "e=2, Y"}, {Z80_RES, "h=2, Y"}, {Z80_RES, "l=2, Y"}, {Z80_RES, "2, Y"}, {Z80_RES, "a=2, Y"},
    /* 98 */ {Z80_RES, "b=3, Y"}, {Z80_RES, "c=3, Y"}, {Z80_RES, "d=3, Y"}, {Z80_RES, "e=3, Y"}, {Z80_RES, "h=3, Y"}, {Z80_RES, "l=3, Y"}, {Z80_RES, "3, Y"}, {Z80_RES, "a=3, Y"},
    /* A0 */ {Z80_RES, "b=4, Y"}, {Z80_RES, "c=4, Y"}, {Z80_RES, "d=4, Y"}, {Z80_RES, "e=4, Y"}, {Z80_RES, "h=4, Y"}, {Z80_RES, "l=4, Y"}, {Z80_RES, "4, Y"}, {Z80_RES, "a=4, Y"},
    /* A8 */ {Z80_RES, "b=5, Y"}, {Z80_RES, "c=5, Y"}, {Z80_RES, "d=5, Y"}, {Z80_RES, "e=5, Y"}, {Z80_RES, "h=5, Y"}, {Z80_RES, "l=5, Y"}, {Z80_RES, "5, Y"}, {Z80_RES, "a=5, Y"},
    /* B0 */ {Z80_RES, "b=6, Y"}, {Z80_RES, "c=6, Y"}, {Z80_RES, "d=6, Y"}, {Z80_RES, "e=6, Y"}, {Z80_RES, "h=6, Y"}, {Z80_RES, "l=6, Y"}, {Z80_RES, "6, Y"}, {Z80_RES, "a=6, Y"},
    /* B8 */ {Z80_RES, "b=7, Y"}, {Z80_RES, "c=7, Y"}, {Z80_RES, "d=7, Y"}, {Z80_RES, "e=7, Y"}, {Z80_RES, "h=7, Y"}, {Z80_RES, "l=7, Y"}, {Z80_RES, "7, Y"}, {Z80_RES, "a=7, Y"},
    /* C0 */ {Z80_SET, "b=0, Y"}, {Z80_SET, "c=0, Y"}, {Z80_SET, "d=0, Y"}, {Z80_SET, "e=0, Y"}, {Z80_SET, "h=0, Y"}, {Z80_SET, "l=0, Y"}, {Z80_SET, "0, Y"}, {Z80_SET, "a=0, Y"},
    /* C8 */ {Z80_SET, "b=1, Y"}, {Z80_SET, "c=1, Y"}, {Z80_SET, "d=1, Y"}, {Z80_SET, "e=1, Y"}, {Z80_SET, "h=1, Y"}, {Z80_SET, "l=1, Y"}, {Z80_SET, "1, Y"}, {Z80_SET, "a=1, Y"},
    /* D0 */ {Z80_SET, "b=2, Y"}, {Z80_SET, "c=2, Y"}, {Z80_SET, "d=2, Y"}, {Z80_SET, "e=2, Y"}, {Z80_SET, "h=2, Y"}, {Z80_SET, "l=2, Y"}, {Z80_SET, "2, Y"}, {Z80_SET, "a=2, Y"},
    /* D8 */ {Z80_SET, "b=3, Y"}, {Z80_SET, "c=3, Y"}, {Z80_SET, "d=3, Y"}, {Z80_SET, "e=3, Y"}, {Z80_SET, "h=3, Y"}, {Z80_SET, "l=3, Y"}, {Z80_SET, "3, Y"}, {Z80_SET, "a=3, Y"},
    /* E0 */ {Z80_SET, "b=4, Y"}, {Z80_SET, "c=4, Y"}, {Z80_SET, "d=4, Y"}, {Z80_SET, "e=4, Y"}, {Z80_SET, "h=4, Y"}, {Z80_SET, "l=4, Y"}, {Z80_SET, "4, Y"}, {Z80_SET, "a=4, Y"},
    /* E8 */ {Z80_SET, "b=5, Y"}, {Z80_SET, "c=5, Y"}, {Z80_SET, "d=5, Y"}, {Z80_SET, "e=5, Y"}, {Z80_SET, "h=5, Y"}, {Z80_SET, "l=5, Y"}, {Z80_SET, "5, Y"}, {Z80_SET, "a=5, Y"},
    /* F0 */ {Z80_SET, "b=6, Y"}, {Z80_SET, "c=6, Y"}, {Z80_SET, "d=6, Y"}, {Z80_SET, "e=6, Y"}, {Z80_SET, "h=6, Y"}, {Z80_SET, "l=6, Y"}, {Z80_SET, "6, Y"}, {Z80_SET, "a=6, Y"},
    /* F8 */ {Z80_SET, "b=7, Y"}, {Z80_SET, "c=7, Y"}, {Z80_SET, "d=7, Y"}, {Z80_SET, "e=7, Y"}, {Z80_SET, "h=7, Y"}, {Z80_SET, "l=7, Y"}, {Z80_SET, "7, Y"}, {Z80_SET, "a=7, Y"},
};

// The prefixes are named because CB is tested in two places: as the first byte, and as the second
// byte after DD or FD.
constexpr uint8_t prefixCB = 0xCB;
constexpr uint8_t prefixED = 0xED;
// DD selects ix and FD selects iy; otherwise the two prefixes are decoded alike.
constexpr uint8_t prefixDD = 0xDD;
constexpr uint8_t prefixFD = 0xFD;
// Bits 3 to 5 of an rst opcode are the target address itself, so EF & 38 gives 28 without any
// shift.
constexpr uint8_t rstTargetMask = 0x38;

// Upper case is for bytes, words and addresses taken as operands.
const char hexUpper[] = "0123456789ABCDEF";
// Lower case is for index displacements and for the raw bytes of undefined codes, so 0A as an
// operand byte and +0a as a displacement look different.
const char hexLower[] = "0123456789abcdef";

// Appends exactly the given number of digits, with leading zeros, and drops any higher bits of the
// value. The value is unsigned, so a caller with a negative number has to print the sign itself
// and pass the magnitude.
void appendHex(std::string& text, unsigned value, int digits, const char* alphabet)
{
    // Starts at the highest digit: for four digits the shifts are 12, 8, 4 and 0, which turns 1234
    // hexadecimal into its digits from left to right. With zero digits the first shift is -4 and
    // nothing is appended.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += alphabet[(value >> shift) & 0xF];
}

// Gives access to the one string that all calls share.
std::string& disassembly()
{
    // Created on the first call and kept until the program ends, so its buffer can be used again
    // for the next line. The contents have no lock, so two threads must not disassemble at the
    // same time.
    static std::string text;
    return text;
}

} // namespace

// The returned reference points to the shared string: a caller that wants to keep a line, or
// compare two of them, must copy it before calling again. Both length and kind are pure outputs
// and are set on every path; their old values don't matter. The bytes must be readable as far as
// the instruction reaches, which is four at most. The address serves only to work out the targets
// of relative jumps.
const std::string& disassembleZ80(uint16_t addr, const uint8_t* bytes, int& length, int& kind)
{
    // Left unset here because every branch of the switch, the default included, assigns it.
    const Z80OpcodeEntry* entry;
    const char* indexName = "ix";
    // Filled either in the switch, for the DD CB and FD CB forms, or by the letter "X" in the
    // template loop. It is an int, so that -128 can be negated when it is printed.
    int displacement = 0;
    // Each branch sets the length to the number of bytes it has used up, which is also the index
    // of the first operand byte for the loop below.
    switch (bytes[0]) {
    case prefixCB:
        entry = &z80CbTable[bytes[1]];
        length = 2;
        break;
    case prefixED:
        entry = &z80EdTable[bytes[1]];
        length = 2;
        break;
    case prefixDD:
    case prefixFD:
        // The name starts out as ix, so just FD needs a change.
        if (bytes[0] == prefixFD)
            indexName = "iy";
        // These forms have a byte order of their own: prefix, CB, displacement and only then the
        // opcode. That is why the table is indexed with bytes[3] and not with the byte after CB.
        if (bytes[1] == prefixCB) {
            entry = &z80IndexCbTable[bytes[3]];
            // The cast gives the byte its sign: FE becomes -2, and FD CB FE C6 prints as "set 0,
            // (iy-02)".
            displacement = static_cast<int8_t>(bytes[2]);
            // All four bytes are accounted for here, and no template of this table adds to the
            // length.
            length = 4;
        } else {
            entry = &z80IndexTable[bytes[1]];
            // Just the prefix and the opcode so far; a displacement or an immediate operand is
            // added by the template.
            length = 2;
        }
        break;
    default:
        entry = &z80MainTable[bytes[0]];
        length = 1;
        break;
    }

    // A reference, so that the work is done in the shared string and not in a copy, which could
    // not be returned by reference.
    std::string& text = disassembly();
    // The assignment also throws away the line of the previous call.
    text = z80Mnemonics[entry->mnemonic];
    // Must come before the early return, since ret, halt and ldir have no operands and yet a kind
    // that is not plain.
    kind = z80MnemonicKinds[entry->mnemonic];
    // Leaving here keeps a trailing blank off instructions that consist of the mnemonic alone.
    if (!entry->operands)
        return text;

    text += ' ';
    // Letters that take code bytes read at bytes[length] and then move length on. In "X, B" the
    // displacement is taken first and the immediate byte after it, so DD 36 05 10 gives "ld
    // (ix+05), 10" and ends with length 4.
    for (const char* p = entry->operands; *p; ++p) {
        switch (*p) {
        case 'A':
        case 'N':
        case 'W':
            // The low byte comes first in memory. For 01 34 12 the length is 1 at this point, so
            // bytes[1] and bytes[2] form 1234, and the length ends at 3.
            appendHex(text, bytes[length] | (bytes[length + 1] << 8), 4, hexUpper);
            length += 2;
            break;
        case 'B':
        // The port number in "in a, (P)" and "out (P), a" is printed just like an immediate byte.
        case 'P':
            appendHex(text, bytes[length], 2, hexUpper);
            length += 1;
            break;
        case 'O':
            // The offset is signed and counts from the end of the two-byte instruction, hence the
            // 2. At address 0100 the bytes 18 FE give 0100 - 2 + 2, a jump to itself. The mask
            // wraps the result to 16 bits: offset 05 at FFFE leads to 0005, and offset FB at 0000
            // leads to FFFD.
            appendHex(text, (addr + static_cast<int8_t>(bytes[length]) + 2) & 0xFFFF, 4, hexUpper);
            length += 1;
            break;
        case 'V':
            // The target is part of the opcode, so the length does not change. D7 prints as "rst
            // 10".
            appendHex(text, bytes[0] & rstTargetMask, 2, hexUpper);
            break;
        case 'I':
            // An "h" or "l" that follows in the template is copied by the default case and
            // completes the name of the half register.
            text += indexName;
            break;
        case 'X':
            // The displacement byte must be consumed here, before the shared printing below, so
            // that a "B" later in the template finds the byte after it.
            displacement = static_cast<int8_t>(bytes[length]);
            length += 1;
            [[fallthrough]];
        // Reached directly when the switch at the top has read the displacement already.
        case 'Y':
            text += '(';
            text += indexName;
            // The sign is written apart from the digits because appendHex would show a negative
            // value as its two's complement. Zero counts as positive and prints as "+00".
            text += displacement < 0 ? '-' : '+';
            // The magnitude can reach 128, for the byte 80, and still fits two digits: "(ix-80)".
            appendHex(text, displacement < 0 ? -displacement : displacement, 2, hexLower);
            text += ')';
            break;
        case '?':
            // Both bytes were counted in the switch, so the length stays 2 and a listing goes on
            // after the pair.
            appendHex(text, bytes[0], 2, hexLower);
            text += ", ";
            appendHex(text, bytes[1], 2, hexLower);
            break;
        default:
            // Register names, conditions, bit numbers, brackets, commas and blanks all pass
            // through here unchanged.
            text += *p;
            break;
        }
    }
    return text;
}
