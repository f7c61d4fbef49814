#pragma once
// Firmware of our own for the Partner, whose real ROMs and decoder PROM are
// not at hand: a decoder PROM made from the machine's known memory maps, a
// small monitor, a character generator and stand-ins for the module and BASIC
// ROMs, under the names partner.conf looks for them by. The tests and the
// benchmark run the machine on them.
//
// The monitor starts at 0000 in map 0 (the system ROM's first 2 KiB), jumps
// into the ROM's top, selects map 2 (RAM up to D7FF), programs the 8255, the
// 8275 (78 x 30 characters of 10 lines) and, at the end of a frame, the 8257
// (channel 2 the screen at 7600, channel 1 the memory refresh), puts a JMP to its retrace handler at
// the RST 6 vector, greets and prompts "=>". It reads a line from the
// keyboard matrix and runs it: "O" saves 4000-40FF and "I" loads a file
// through the RK-style tape entries F80C and F806 of its jump table (the
// configuration hooks them) and prints the block's start and end; anything
// else answers "?". The retrace handler counts frames at 7506.
#include <cstdint>
#include <string>
#include <vector>

#include "machines/Program8080.h"

namespace partnertest {

using machinetest::Program8080;

// What a block of the configuration is (partner.conf's "memBlock" lines).
enum Block { RAM_LOW = 0, RAM_HIGH = 1, SYSTEM_ROM = 2, BASIC = 3, WINDOW_1 = 4, WINDOW_2 = 5, IO_PAGE = 6 };

// The PROM output byte that selects a block: its select line low.
inline uint8_t selectLine(int block)
{
    return static_cast<uint8_t>(~(1 << block));
}

// The block that serves a 2 KiB window (A15-A11) in a map, as the machine's
// known memory maps have it.
inline int mapBlock(int map, int window)
{
    const bool swapped = map == 7; // the RAM halves change places
    auto in = [map](std::initializer_list<int> maps) {
        for (int m : maps)
            if (m == map)
                return true;
        return false;
    };
    if (window < 16) { // 0000-7FFF
        if (window == 0 && map == 0)
            return SYSTEM_ROM;
        if (window >= 8 && window < 12 && map == 10)
            return WINDOW_1;
        return swapped ? RAM_HIGH : RAM_LOW;
    }
    if (window < 27) { // 8000-D7FF
        if (swapped)
            return RAM_LOW;
        if (window < 20) // 8000-9FFF
            return in({5, 10}) ? WINDOW_2 : in({8, 9}) ? WINDOW_1 : RAM_HIGH;
        if (window < 24) { // A000-BFFF
            if (in({5, 10}) || (window == 23 && map == 4))
                return WINDOW_2;
            return in({6, 8}) ? BASIC : RAM_HIGH;
        }
        if (window == 24) // C000-C7FF
            return in({8, 10}) ? SYSTEM_ROM : RAM_HIGH;
        if (window == 25) // C800-CFFF
            return in({8, 9}) ? WINDOW_2 : map == 10 ? SYSTEM_ROM : RAM_HIGH;
        return in({8, 9}) ? WINDOW_2 : RAM_HIGH; // D000-D7FF
    }
    if (window == 27)
        return IO_PAGE;
    if (window == 28) // E000-E7FF
        return map == 1 ? SYSTEM_ROM : WINDOW_1;
    return in({3, 4, 5}) ? WINDOW_1 : SYSTEM_ROM; // E800-FFFF
}

inline std::vector<uint8_t> testProm()
{
    std::vector<uint8_t> prom(512);
    for (int map = 0; map < 16; ++map)
        for (int window = 0; window < 32; ++window)
            prom[static_cast<size_t>(map * 32 + window)] = selectLine(mapBlock(map, window));
    return prom;
}

// The monitor's RAM and screen.
constexpr int screen = 0x7600;
constexpr int columns = 78;
constexpr int rows = 30;
constexpr int stackTop = 0x7500;
constexpr int curPos = 0x7500;
constexpr int lineStart = 0x7502;
constexpr int linePtr = 0x7504;
constexpr int frames = 0x7506;
constexpr int loadStart = 0x7508;
constexpr int loadEnd = 0x750A;
constexpr int lineBuf = 0x7510;
constexpr int savedFirst = 0x4000;
constexpr int savedLast = 0x40FF;
constexpr int greetingRow = 2;
constexpr int leftMargin = 8; // a television shows the screen from about the fifth column

constexpr const char* greeting = "PARTNER TEST MONITOR";

inline std::vector<uint8_t> testMonitor()
{
    using P = Program8080;
    constexpr int lxiB = 0x01, lxiD = 0x11, lxiH = 0x21, lxiSp = 0x31, shld = 0x22, lhld = 0x2A;
    constexpr int inxH = 0x23, dcxB = 0x0B, dadD = 0x19, xchg = 0xEB, xraA = 0xAF, oraA = 0xB7, oraC = 0xB1;
    constexpr int rlc = 0x07, rrc = 0x0F, pushB = 0xC5, pushD = 0xD5, pushH = 0xE5, pushPsw = 0xF5;
    constexpr int popB = 0xC1, popD = 0xD1, popH = 0xE1, popPsw = 0xF1, ei = 0xFB, rz = 0xC8;
    constexpr int ani = 0xE6, adi = 0xC6, aci = 0xCE, addM = 0x86, addB = 0x80, inrD = 0x14, inrB = 0x04;
    constexpr int dcrB = 0x05, cmpD = 0xBA, cmpE = 0xBB;

    P p(0xF800);
    // The RK-style jump table.
    p.jmp("cold").jmp("getkey").jmp("tapeIn").jmp("putchar").jmp("tapeOut");
    // The tape routines' own bodies, which the hooks stand in for.
    p.label("tapeIn").mvi(P::A, 0).ret();
    p.label("tapeOut").ret();

    p.label("cold")
        .mvi(P::A, 0x20).sta(0xDA00)          // map 2
        .op16(lxiSp, stackTop)
        .mvi(P::A, 0xFF).sta(0xDE00)          // no module
        .mvi(P::A, 0x8A).sta(0xD903)          // 8255: A out, B in, C high in, C low out
        .mvi(P::A, 0x02).sta(0xD902)          // beeper quiet, tape out low
        // 8275: Reset 4D 1D 99 D3 (field attributes take a blank cell each,
        // so a row is 78 bytes whatever it holds)
        .op16(lxiH, 0xD801).mvi(P::M, 0x00).op({0x2B})
        .mvi(P::M, 0x4D).mvi(P::M, 0x1D).mvi(P::M, 0x99).mvi(P::M, 0xD3)
        .mvi(P::A, 0x27).sta(0xD801)          // Start Display
        // At the end of a frame (IR), so that the next one fetches the
        // screen from its start: 8257 channel 2 the screen with auto-load,
        // channel 1 the refresh.
        .lda(0xD801)
        .label("frameEnd").lda(0xD801).op({ani, 0x20}).jz("frameEnd")
        .op16(lxiH, 0xDB08).mvi(P::M, 0x80)
        .mvi(P::L, 0x04).mvi(P::M, screen & 0xFF).mvi(P::M, screen >> 8)
        .mvi(P::L, 0x05).mvi(P::M, 0x23).mvi(P::M, 0x49)
        .mvi(P::L, 0x03).mvi(P::M, 0xFF).mvi(P::M, 0x3F)
        .mvi(P::L, 0x08).mvi(P::M, 0xA6)
        // RST 6: JMP retrace
        .mvi(P::A, 0xC3).sta(0x0030).to(lxiH, "retrace").op16(shld, 0x0031)
        .op16(lxiH, 0).op16(shld, frames)
        // a clear screen
        .op16(lxiH, screen).op16(lxiB, columns * rows)
        .label("clear").mvi(P::M, 0x20).op({inxH, dcxB}).mov(P::A, P::B).op({oraC}).jnz("clear")
        .op16(lxiH, screen + greetingRow * columns + leftMargin).op16(shld, lineStart).op16(shld, curPos)
        .to(lxiH, "greeting").call("print")
        .call("newline")
        .op({ei});

    p.label("prompt")
        .call("newline")
        .mvi(P::C, '=').call("putchar").mvi(P::C, '>').call("putchar")
        .op({xraA}).sta(lineBuf)
        .op16(lxiH, lineBuf).op16(shld, linePtr)
        .label("read")
        .call("getkey")
        .cpi(0x0D).jz("execute")
        .mov(P::C, P::A).call("putchar")
        .op16(lhld, linePtr).mov(P::M, P::A).op({inxH}).op16(shld, linePtr)
        .jmp("read")
        .label("execute")
        .call("newline")
        .lda(lineBuf)
        .cpi('O').jz("save")
        .cpi('I').jz("load")
        .mvi(P::C, '?').call("putchar")
        .jmp("prompt");

    // O: leader, sync, start and end high byte first, the data, filler, sync
    // and the sum, through F80C.
    p.label("save")
        .mvi(P::B, 16).label("leader").mvi(P::C, 0).call("out").op({dcrB}).jnz("leader")
        .mvi(P::C, 0xE6).call("out")
        .mvi(P::C, savedFirst >> 8).call("out").mvi(P::C, savedFirst & 0xFF).call("out")
        .mvi(P::C, savedLast >> 8).call("out").mvi(P::C, savedLast & 0xFF).call("out")
        .op16(lxiH, savedFirst).op16(lxiD, 0)
        .label("saveByte")
        .mov(P::C, P::M).call("out")
        .mov(P::A, P::E).op({addM}).mov(P::E, P::A).mov(P::A, P::D).op({aci, 0}).mov(P::D, P::A)
        .op({inxH}).mov(P::A, P::H).cpi((savedLast + 1) >> 8).jnz("saveByte")
        .mvi(P::C, 0).call("out").mvi(P::C, 0).call("out").mvi(P::C, 0xE6).call("out")
        .mov(P::C, P::D).call("out").mov(P::C, P::E).call("out")
        .to(lxiH, "savedText").call("print")
        .jmp("prompt");
    p.label("out").op16(0xCD, 0xF80C).ret();

    // I: the block through F806, A = FF for the first byte (sync search),
    // 8 for the others; then its start and end.
    p.label("load")
        .mvi(P::A, 0xFF).call("in").mov(P::H, P::A)
        .mvi(P::A, 8).call("in").mov(P::L, P::A)
        .mvi(P::A, 8).call("in").mov(P::D, P::A)
        .mvi(P::A, 8).call("in").mov(P::E, P::A)
        .op16(shld, loadStart).op({xchg}).op16(shld, loadEnd).op({xchg})
        .label("loadByte")
        .mvi(P::A, 8).call("in").mov(P::M, P::A)
        .mov(P::A, P::H).op({cmpD}).jnz("loadNext").mov(P::A, P::L).op({cmpE}).jz("loaded")
        .label("loadNext").op({inxH}).jmp("loadByte")
        .label("loaded")
        .op16(lhld, loadStart).call("hexWord").mvi(P::C, ' ').call("putchar")
        .op16(lhld, loadEnd).call("hexWord")
        .jmp("prompt");
    p.label("in").op16(0xCD, 0xF806).ret();

    // The key held in the matrix, once it is let go: row 1 is Return, row 7
    // bit 7 the space, rows 2-7 otherwise 0x20 + 8 * row + bit.
    p.label("getkey").op({pushB, pushD, pushH})
        .label("waitDown").op({xraA}).sta(0xD900).lda(0xD901).cpi(0xFF).jz("waitDown")
        .mvi(P::D, 0).mvi(P::E, 0xFE)
        .label("row").mov(P::A, P::D).cpi(8).jz("waitDown") // let go meanwhile
        .mov(P::A, P::E).sta(0xD900).lda(0xD901).cpi(0xFF).jnz("inRow")
        .op({inrD}).mov(P::A, P::E).op({rlc}).mov(P::E, P::A).jmp("row")
        .label("inRow").mvi(P::B, 0)
        .label("bit").op({rrc}).jnc("bitFound").op({inrB}).jmp("bit")
        .label("bitFound")
        .label("waitUp").op({xraA}).sta(0xD900).lda(0xD901).cpi(0xFF).jnz("waitUp")
        .mov(P::A, P::D).cpi(1).jnz("notReturn").mvi(P::A, 0x0D).jmp("keyDone")
        .label("notReturn").mov(P::A, P::D).op({rlc, rlc, rlc, addB}).op({adi, 0x20})
        .cpi(0x5F).jnz("keyDone").mvi(P::A, 0x20)
        .label("keyDone").op({popH, popD, popB}).ret();

    // C at the cursor; A and the registers kept.
    p.label("putchar").op({pushH}).op16(lhld, curPos).mov(P::M, P::C).op({inxH}).op16(shld, curPos)
        .op({popH}).ret();
    // The next line; back below the greeting at the foot of the screen.
    p.label("newline").op({pushH, pushD}).op16(lhld, lineStart).op16(lxiD, columns).op({dadD})
        .mov(P::A, P::H).cpi((screen + (rows - 2) * columns) >> 8).jc("lineOk")
        .op16(lxiH, screen + (greetingRow + 2) * columns + leftMargin)
        .label("lineOk").op16(shld, lineStart).op16(shld, curPos).op({popD, popH}).ret();
    // The text at HL up to its 0.
    p.label("print").mov(P::A, P::M).op({oraA, rz}).mov(P::C, P::A).call("putchar").op({inxH}).jmp("print");
    p.label("hexWord").mov(P::A, P::H).call("hexByte").mov(P::A, P::L).call("hexByte").ret();
    p.label("hexByte").op({pushPsw, rrc, rrc, rrc, rrc}).call("nibble").op({popPsw}).call("nibble").ret();
    p.label("nibble").op({ani, 0x0F, adi, 0x30}).cpi(0x3A).jc("digit").op({adi, 7})
        .label("digit").mov(P::C, P::A).call("putchar").ret();

    p.label("retrace").op({pushPsw, pushH}).op16(lhld, frames).op({inxH}).op16(shld, frames)
        .op({popH, popPsw, ei}).ret();

    p.label("greeting").text(greeting);
    p.label("savedText").text("SAVED");
    std::vector<uint8_t> top = p.bytes();

    std::vector<uint8_t> rom(0x2000, 0xFF);
    // At 0000 after reset (map 0): into the top of the ROM.
    const int cold = p.addressOf("cold");
    rom[0] = 0xC3;
    rom[1] = static_cast<uint8_t>(cold);
    rom[2] = static_cast<uint8_t>(cold >> 8);
    std::copy(top.begin(), top.end(), rom.begin() + 0x1800);
    return rom;
}

// The character generator: 8 sets of 128 glyphs, 8 bytes a glyph, a 0 bit
// lit. Every printable glyph is its own; the line of a glyph below them tells
// the set. Codes up to the space are blank.
constexpr int fontSetSize = 1024;

inline std::vector<uint8_t> testFont()
{
    std::vector<uint8_t> font(8 * fontSetSize, 0xFF);
    for (int set = 0; set < 8; ++set)
        for (int code = 0x21; code < 0x80; ++code) {
            uint8_t* glyph = font.data() + set * fontSetSize + code * 8;
            glyph[1] = static_cast<uint8_t>(~(code & 0x3F));
            glyph[2] = static_cast<uint8_t>(~((code & 0x40) ? 0x21 : 0x12));
            glyph[4] = static_cast<uint8_t>(~(set + 1));
        }
    return font;
}

// The stand-ins for the ROMs the monitor does not need, each of its own
// pattern: byte i of a file is its tag plus i / 256.
inline std::vector<uint8_t> patternRom(int size, uint8_t tag)
{
    std::vector<uint8_t> rom(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        rom[static_cast<size_t>(i)] = static_cast<uint8_t>(tag + i / 256);
    return rom;
}

constexpr uint8_t basicTag = 0x10;
constexpr uint8_t fddRomTag = 0x40;
constexpr uint8_t mcpgRomTag = 0x60;
constexpr uint8_t mcpgFontTag = 0x80;

// Every file partner.conf names, by its name beside the program.
struct MadeFirmware {
    std::string programDir;
    std::vector<uint8_t> bytes;
};

inline std::vector<MadeFirmware> testFirmware()
{
    return {
        {"partner/partner.rom", testMonitor()},
        {"partner/decoder.bin", testProm()},
        {"partner/partner.d25", testFont()},
        {"partner/basic.rom", patternRom(0x2000, basicTag)},
        {"partner/fdd.rom", patternRom(0x800, fddRomTag)},
        {"partner/mcpg.rom", patternRom(0x800, mcpgRomTag)},
        {"partner/font.rom", patternRom(0x2000, mcpgFontTag)},
    };
}

} // namespace partnertest
