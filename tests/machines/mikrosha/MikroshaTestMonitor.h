#pragma once
// A small monitor of the Mikrosha's own, written here because no real one is
// at hand, and a generated character generator: the machine tests and the
// benchmark run the shipped configuration on them. The monitor has the RK
// family's jump table (the tape routines return at once, for the hooks), sets
// up the screen and the timer like the RK family's monitors, greets, and
// loops: it writes port C with a byte the test chooses, scans keyboard row 0
// through the swapped ports and shows the held keys' bits as a letter.
#include <cstdint>
#include <string>
#include <vector>

#include "machines/Program8080.h"

namespace mikroshatest {

constexpr int romStart = 0xF800;
constexpr int portCChoice = 0x7000; // the byte the program writes to port C
constexpr int rowZeroData = 0x7001; // what port A read with row 0 selected
constexpr int portCWritten = 0x7002; // the byte last written to port C
constexpr int screen = 0x76D0;
constexpr int columns = 78;
constexpr int greetingAt = screen + 3 * columns + 8;
constexpr int keysAt = screen + 4 * columns + 8;

inline std::vector<uint8_t> testMonitor()
{
    constexpr int mvi = 0x3E, sta = 0x32, lda = 0x3A, lxiH = 0x21, lxiD = 0x11, lxiSp = 0x31, mviM = 0x36;
    constexpr int jmp = 0xC3, jz = 0xCA;
    machinetest::Program8080 p(romStart);
    // The RK family's jump table: cold start, then four routines that return
    // at once; the tape hooks sit on the byte input (F806) and output (F80C).
    p.to(jmp, "init").to(jmp, "return").to(jmp, "return").to(jmp, "return").to(jmp, "return")
        .label("return").op({0xC9})
        .label("init");
    p.op16(lxiSp, 0x7600)
        .op({mvi, 0x98}).op16(sta, 0xC003)   // 8255 #1: A in, B out, C high in, C low out
        .op({mvi, 0x80}).op16(sta, 0xC803)   // 8255 #2: all out, the first character set
        // 8275: Reset 4D 1D 99 93 (78 x 30, 10 lines a row)
        .op16(lxiH, 0xD001).op({mviM, 0x00}).op({0x2B})
        .op({mviM, 0x4D}).op({mviM, 0x1D}).op({mviM, 0x99}).op({mviM, 0x93})
        // 8257 channel 2: the screen, 78 x 30 bytes, auto-load
        .op16(lxiH, 0xF808).op({mviM, 0x80}).op({0x2E, 0x04}).op({mviM, screen & 0xFF}).op({mviM, screen >> 8})
        .op({0x2C}).op({mviM, 0x23}).op({mviM, 0x49}).op({0x2E, 0x08}).op({mviM, 0xA4})
        .op({mvi, 0x27}).op16(sta, 0xD001)   // Start Display
        // the greeting
        .to(lxiH, "greeting").op16(lxiD, greetingAt)
        .label("copy").op({0x7E, 0xB7}).to(jz, "copied").op({0x12, 0x23, 0x13}).to(jmp, "copy")
        .label("copied")
        // counter 2: mode 3, 0x0400 clocks a period
        .op({mvi, 0xB6}).op16(sta, 0xD803).op({0xAF}).op16(sta, 0xD802).op({mvi, 0x04}).op16(sta, 0xD802)
        // port C is written when the chosen byte changes, as a program sets
        // its sound going and leaves it
        .label("loop")
        .op16(lda, portCChoice).op16(lxiH, portCWritten).op({0xBE}).to(jz, "scan")
        .op({0x77}).op16(sta, 0xC002)
        .label("scan")
        .op({mvi, 0xFE}).op16(sta, 0xC001)   // row 0 on port B
        .op16(lda, 0xC000).op16(sta, rowZeroData)
        .op({0x2F, 0xE6, 0x3F, 0xF6, 0x40}).op16(sta, keysAt) // the held keys' bits as a letter
        .to(jmp, "loop")
        .label("greeting").text("MIKROSHA");
    std::vector<uint8_t> rom = p.bytes();
    rom.resize(0x800, 0xFF);
    return rom;
}

// Two generated character sets, 8 bytes a glyph, a 0 bit lit; codes below
// 0x20 blank. Each printable glyph is its own.
inline std::vector<uint8_t> generatedFont()
{
    std::vector<uint8_t> font(2048, 0xFF);
    for (int bank = 0; bank < 2; ++bank)
        for (int code = 0x20; code < 0x80; ++code) {
            uint8_t* glyph = font.data() + bank * 1024 + code * 8;
            glyph[1] = static_cast<uint8_t>(~(code & 0x3F));
            glyph[2] = static_cast<uint8_t>(~((code & 0x40) ? 0x21 : 0x12));
            glyph[4] = static_cast<uint8_t>(~(bank ? 0x3F : 0x0C));
        }
    return font;
}

} // namespace mikroshatest
