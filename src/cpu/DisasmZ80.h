#pragma once
// The Z80 disassembler: Zilog syntax in lower case, table-driven over the five
// opcode maps of the chip (unprefixed, CB, ED, DD/FD, DD CB/FD CB).
#include <cstdint>
#include <string>

// Disassembles the instruction at addr whose first bytes (up to four) are in
// bytes. length receives its size in bytes and kind its InstructionKind. The
// text lives in one buffer that the next call overwrites: copy it to keep it.
const std::string& disassembleZ80(uint16_t addr, const uint8_t* bytes, int& length, int& kind);
