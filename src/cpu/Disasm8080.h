#pragma once
// The 8080 disassembler of the debugger: Intel mnemonics in upper case, the
// operand in hexadecimal without a suffix, from a copy of up to three code
// bytes (bytes[1] and bytes[2] must be readable when the length needs them).
#include <cstdint>
#include <string>

std::string disassemble8080(const uint8_t* bytes);
int instructionLength8080(const uint8_t* bytes);
