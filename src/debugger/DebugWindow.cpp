/*
 * Draws the debugger window: each redraw turns the processor snapshots, memory and pending input
 * into a grid of character cells, then into a pixel frame. fetchCpuState fills a snapshot, and the
 * panels compare the current one with the previous to colour changes, while the dump and the
 * listing read memory afresh on each drawing. The layout pointer selects one of two sets of panel
 * rectangles, and the panels place their text relative to these. Drawing order matters: the grid
 * is cleared first, labels go down before values, and selections only repaint the background of
 * cells already written.
 */
#include "debugger/DebugWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuZ80.h"
#include "cpu/Disasm8080.h"
#include "cpu/DisasmZ80.h"
#include "cpu/InstructionKind.h"
#include "debugger/CodeBreakpoint.h"
#include "debugger/DebugHelpText.h"
#include "host/Pal.h"

namespace {

constexpr const char* fontFileName = "dbgfont.bin";
constexpr int cursorVisibleFrames = 15; // of every blinkPeriod frames
constexpr int blinkPeriod = 30;
constexpr int instructionBytes = 4;     // the longest Z80 instruction
// Address and colon take 6 columns and each byte 3, so three bytes end at 15 and are padded to 17;
// four bytes reach 18 and push the mnemonic one column right.
constexpr int codeBytesColumn = 17;     // where the mnemonic starts in a listing line

// The 8080 opcodes that step over treats as calls: CALL (0xCD) and its
// undocumented copies 0xDD, 0xED, 0xFD; the conditional calls Ccc; RST n.
constexpr uint8_t callMask = 0xCF;
constexpr uint8_t callOpcode = 0xCD;
// Masking with 0xC7 drops the three condition or vector bits: 0xDC becomes 0xC4 and 0xFF becomes
// 0xC7. CALL itself gives 0xC5, which is why it has a test of its own.
constexpr uint8_t conditionMask = 0xC7;
constexpr uint8_t conditionalCallOpcode = 0xC4;
constexpr uint8_t rstOpcode = 0xC7;

// Glyphs of code page 866 the screen is built with.
enum FrameGlyph {
    FG_PC_MARK = 16,
    FG_BREAKPOINT_MARK = 15,
    FG_VERTICAL = 179,
    FG_T_LEFT = 180,         // single vertical, joins on the left
    FG_DOUBLE_T_LEFT = 182,  // double vertical, single joins on the left
    FG_DOUBLE_VERTICAL = 186,
    FG_CORNER_TOP_RIGHT = 187,
    FG_CORNER_BOTTOM_RIGHT = 188,
    FG_T_UP = 193,           // single horizontal, joins upwards
    FG_T_DOWN = 194,
    FG_T_RIGHT = 195,
    FG_HORIZONTAL = 196,
    FG_DOUBLE_T_RIGHT = 199, // double vertical, single joins on the right
    FG_CORNER_BOTTOM_LEFT = 200,
    FG_CORNER_TOP_LEFT = 201,
    FG_DOUBLE_HORIZONTAL = 205,
    FG_DOUBLE_T_UP = 207,    // double horizontal, single joins upwards
    FG_DOUBLE_T_DOWN = 209,
};

// The hex part is 47 characters and three spaces follow, so the character part starts 50 columns
// on, where drawDump puts the characters: 9 + 50 = 59.
constexpr const char* dumpHeader = ".0 .1 .2 .3 .4 .5 .6 .7 .8 .9 .A .B .C .D .E .F   0123456789ABCDEF";
constexpr const char* regBytesHeaderMini = "-4 -3 -2 -1  0 +1 +2 +3 +4 +5";
constexpr const char* regBytesHeaderFull = "-6 -5 -4 -3 -2 -1  0 +1 +2 +3 +4 +5 +6 +7";
// Drawn one column left of the characters, so the minus and plus signs fall outside them and the
// middle 0 stands over byte rowBefore, at 11 + 14 = 25.
constexpr const char* regCharsHeader = "-DCBA9876543210123456789ABCDEF+";

constexpr const char* registerLabels[6] = {"AF = ", "BC = ", "DE = ", "HL = ", "SP = ", "PC = "};
constexpr const char* altRegisterLabels[6] = {"AF' = ", "BC' = ", "DE' = ", "HL' = ", "IX  = ", "IY  = "};
constexpr const char* stackLabels[CpuSnapshot::stackWords] = {
    "SP     : ", "SP+0002: ", "SP+0004: ", "SP+0006: ", "SP+0008: ", "SP+000A: ", "SP+000C: ", "SP+000E: ",
};
constexpr const char* memoryRowLabels[SR_COUNT] = {
    "  HL=    :", "  BC=    :", "  DE=    :", "  SP=    :", "[HL]=    :", "[SP]=    :", "  IX=    :", "  IY=    :",
};

struct FlagLabel {
    const char* text;
    int column;
};
// The start columns differ so that every equals sign lands in column 4 of the panel.
constexpr FlagLabel z80FlagLabels[SF_COUNT] = {{"C =", 2}, {"Z =", 2}, {"PV =", 1}, {"S =", 2}, {"H =", 2}, {"N =", 2}};
constexpr const char* i8080FlagLabels[4] = {"C =", "Z =", "P =", "S ="};

uint8_t highByte(uint16_t word)
{
    return static_cast<uint8_t>(word >> 8);
}

uint8_t lowByte(uint16_t word)
{
    return static_cast<uint8_t>(word);
}

std::string hex(unsigned value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

// A processor of another kind leaves cpu null; memory then reads as noBusValue, the clock as 0,
// and the snapshots stay as they are. The order counts: the layout sets the listing's height and
// the snapshot supplies the PC before the listing is filled.
DebugWindow::DebugWindow(Platform* owner) : listing([this](uint16_t addr) { return getInstructionLength(addr); })
{
    windowKind = KIND_DEBUGGER;
    setPlatform(owner);
    cpu = dynamic_cast<Cpu8080Compatible*>(owner->getCpu());
    cpuZ80 = dynamic_cast<CpuZ80*>(cpu);
    isZ80 = cpuZ80 != nullptr;
    addrSpace = cpu ? cpu->getAddrSpace() : nullptr;

    screen.fill(0, DC_CHANGED, DC_SCREEN_BG);
    int size = 0;
    // The buffer has to be freed here; the font copies it, so it can go right after. A null buffer
    // counts as size 0 and leaves the glyphs blank.
    uint8_t* data = palReadFile(fontFileName, size);
    font.assign(data, data ? size : 0);
    delete[] data;

    setCaption("Kadmi Debugger");
    setMiniLayout(false);
    fetchCpuState();
    clockMark = clockCount();
    listing.pcLine = CodeListing::defaultPcLine;
    listing.cursorLine = CodeListing::defaultPcLine;
    listing.setLine(CodeListing::defaultPcLine, current().pc);
    listing.fill(CodeListing::defaultPcLine);
    setWindowStyle(WS_AUTOSIZE);
    setFrameScale(FS_1X);
}

// The breakpoints still attached belong to the processor, which deletes the
// hooks without a name; only the list's entries are the debugger's.
DebugWindow::~DebugWindow() = default;

// Switches the layout and everything sized by it. The full size is 96 x 8 by 48 x 12, or 768 x 576
// pixels. The dump's last line is panel row 15 in the full layout and row 14 in the mini one, so a
// cursor on row 15 makes the view start 16 bytes later.
void DebugWindow::setMiniLayout(bool on)
{
    mini = on;
    layout = on ? &miniDebugLayout : &fullDebugLayout;
    screen.setSize(layout->cols, layout->rows);
    listing.setHeight(layout->code.height);
    const int width = layout->cols * DebugScreen::cellWidth;
    const int height = layout->rows * DebugScreen::cellHeight;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    frame = CrtFrame();
    frame.width = width;
    frame.height = height;
    // Resizing the vector can move its storage, so the frame takes the pointer only after assign.
    frame.pixels = pixels.data();
    setDefaultWindowSize(width, height);
    // The mini dump shows two lines fewer: keep its cursor in view.
    for (int i = 0; i < 2 && dumpCursorRow() >= layout->dump.height; ++i)
        dumpView += 16;
}

uint64_t DebugWindow::clockCount() const
{
    return cpu ? cpu->clock / static_cast<uint64_t>(cpu->getClockDivider()) : 0;
}

void DebugWindow::copyOptions()
{
    debug8080MnemoUpperCase = theEmulation->isDebug8080MnemoUpperCase();
    debugZ80MnemoUpperCase = theEmulation->isDebugZ80MnemoUpperCase();
    debugForceZ80Mnemonics = theEmulation->isDebugForceZ80Mnemonics();
    debugSwapF5F9 = theEmulation->isDebugSwapF5F9();
    codePage = platform->getCodePage();
}

// Overwrites the snapshot at snapshotIndex and leaves the index itself alone, so the old values
// survive only if the index was switched beforehand.
void DebugWindow::fetchCpuState()
{
    if (cpu && addrSpace)
        snapshots[snapshotIndex].fetch(*cpu, cpuZ80, *addrSpace);
}

// --- Code -------------------------------------------------------------------

uint8_t DebugWindow::readMemory(uint16_t addr) const
{
    return addrSpace ? addrSpace->readByte(addr) : Cpu::noBusValue;
}

// Reads the longest possible instruction because its length is unknown until decoded. Addresses
// wrap: from 0xFFFE the bytes come from 0xFFFE, 0xFFFF, 0x0000 and 0x0001.
void DebugWindow::readCode(uint16_t addr, uint8_t* bytes)
{
    for (int i = 0; i < instructionBytes; ++i)
        bytes[i] = readMemory(static_cast<uint16_t>(addr + i));
}

std::string DebugWindow::getInstructionText(uint16_t addr)
{
    uint8_t bytes[instructionBytes];
    readCode(addr, bytes);
    std::string text;
    if (isZ80 || z80Mnemonics || debugForceZ80Mnemonics) {
        int length = 0;
        int kind = 0;
        text = disassembleZ80(addr, bytes, length, kind);
        // The options work in opposite directions: Z80 text is raised when its option is on, 8080
        // text lowered when its option is off. The lambda takes unsigned char because toupper is
        // undefined for negative values.
        if (debugZ80MnemoUpperCase)
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    } else {
        text = disassemble8080(bytes);
        if (!debug8080MnemoUpperCase)
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    }
    return text;
}

DebugWindow::Z80Decoding DebugWindow::decodeZ80(uint16_t addr, const uint8_t* bytes)
{
    Z80Decoding decoding;
    disassembleZ80(addr, bytes, decoding.length, decoding.kind);
    return decoding;
}

int DebugWindow::getInstructionLength(uint16_t addr)
{
    uint8_t bytes[instructionBytes];
    readCode(addr, bytes);
    if (isZ80 || z80Mnemonics)
        return decodeZ80(addr, bytes).length;
    return instructionLength8080(bytes);
}

// Judges by the instruction alone, not by the flags: a conditional call counts whether or not its
// condition holds.
bool DebugWindow::isCallInstruction(uint16_t addr)
{
    uint8_t bytes[instructionBytes];
    readCode(addr, bytes);
    if (isZ80 || z80Mnemonics)
        return decodeZ80(addr, bytes).kind == IK_CALL;
    const uint8_t op = bytes[0];
    return (op & callMask) == callOpcode || (op & conditionMask) == conditionalCallOpcode ||
           (op & conditionMask) == rstOpcode;
}

// --- Redraw -----------------------------------------------------------------

void DebugWindow::redraw()
{
    // A hidden debugger draws nothing: its listing and dump would read the
    // bus of a running machine every frame, and a device read can have side
    // effects on it.
    if (!isShown())
        return;
    // Options come first because the drawing uses the copies, and input is applied before drawing
    // so that its effect shows in this frame.
    copyOptions();
    applyInput();
    drawLayout();
    drawPanels();
    drawDeviceInfo();
    drawHelpLine();
    screen.rasterize(font, pixels.data());
    // Shown for frames 0 to 14 of each 30. The inversion is done on the pixels, which rasterize
    // rewrites every time, so it does not accumulate.
    if (inputCursorShown && blinkCounter < cursorVisibleFrames)
        screen.invertCursor(pixels.data(), inputCursorX, inputCursorY);
    blinkCounter = (blinkCounter + 1) % blinkPeriod;
    drawFrame(frame);
    endDraw();
}

void DebugWindow::putAt(int x, int y, int glyph)
{
    screen.moveTo(x, y);
    screen.putGlyph(glyph);
}

void DebugWindow::putLabel(const PanelRect& panel, int x, int y, const char* text)
{
    screen.putColoredStringAt(panel.x + x, panel.y + y, text, DC_LABEL, DC_SCREEN_BG);
}

void DebugWindow::drawLayout()
{
    // Clears the whole grid, so nothing of the previous frame survives; it has to run before any
    // panel is drawn.
    screen.fill(0, DC_CHANGED, DC_SCREEN_BG);
    drawFrameLines();
    drawLabels();
}

// Draws plain lines first and then puts junction glyphs over the cells where they meet, so the two
// steps cannot be swapped. Each separator lies in the column left of a panel or the row above it,
// which is why the positions are x - 1 and y - 1.
void DebugWindow::drawFrameLines()
{
    const DebugLayout& L = *layout;
    const int cols = L.cols;
    const int bottom = L.rows - 2; // the last row is the help line, outside the frame
    screen.setColors(DC_HEADER, DC_SCREEN_BG);

    screen.moveTo(1, 0);
    screen.putChars(FG_DOUBLE_HORIZONTAL, cols - 2, false);
    screen.moveTo(1, bottom);
    screen.putChars(FG_DOUBLE_HORIZONTAL, cols - 2, false);
    screen.moveTo(0, 1);
    screen.putChars(FG_DOUBLE_VERTICAL, L.rows - 2, true);
    screen.moveTo(cols - 1, 1);
    screen.putChars(FG_DOUBLE_VERTICAL, L.rows - 2, true);
    putAt(0, 0, FG_CORNER_TOP_LEFT);
    putAt(cols - 1, 0, FG_CORNER_TOP_RIGHT);
    putAt(0, bottom, FG_CORNER_BOTTOM_LEFT);
    putAt(cols - 1, bottom, FG_CORNER_BOTTOM_RIGHT);

    screen.moveTo(L.registers.x - 1, 1);
    // The three stacked panels plus the two separator rows between them: 9 + 8 + 9 + 2 = 28 rows
    // in the full layout, ending just above the dump's separator.
    screen.putChars(FG_VERTICAL, L.regBytes.height + L.registers.height + L.regChars.height + 2, true);
    screen.moveTo(L.flags.x - 1, 1);
    screen.putChars(FG_VERTICAL, L.flags.height, true);
    screen.moveTo(L.stack.x - 1, 1);
    screen.putChars(FG_VERTICAL, L.stack.height, true);
    screen.moveTo(L.breakpoints.x - 1, 1);
    screen.putChars(FG_VERTICAL, L.breakpoints.height, true);

    screen.moveTo(1, L.dump.y - 1);
    screen.putChars(FG_HORIZONTAL, L.dump.width, false);
    screen.moveTo(L.regBytes.x, L.regBytes.y - 1);
    screen.putChars(FG_HORIZONTAL, L.regBytes.width, false);
    screen.moveTo(L.regChars.x, L.regChars.y - 1);
    screen.putChars(FG_HORIZONTAL, L.regChars.width + (L.hasDeviceInfo() ? L.deviceInfo.width + 1 : 0), false);

    for (const PanelRect* top : {&L.registers, &L.flags, &L.stack, &L.breakpoints})
        putAt(top->x - 1, 0, FG_DOUBLE_T_DOWN);
    putAt(0, L.dump.y - 1, FG_DOUBLE_T_RIGHT);
    putAt(L.registers.x - 1, L.regBytes.y - 1, FG_T_RIGHT);
    putAt(L.registers.x - 1, L.regChars.y - 1, FG_T_RIGHT);
    putAt(cols - 1, L.regBytes.y - 1, FG_DOUBLE_T_LEFT);
    putAt(cols - 1, L.regChars.y - 1, FG_DOUBLE_T_LEFT);
    if (!L.hasDeviceInfo())
        putAt(cols - 1, L.dump.y - 1, FG_DOUBLE_T_LEFT);
    putAt(L.flags.x - 1, L.regBytes.y - 1, FG_T_UP);
    putAt(L.stack.x - 1, L.regBytes.y - 1, FG_T_UP);
    putAt(L.breakpoints.x - 1, L.regBytes.y - 1, FG_T_UP);
    putAt(L.registers.x - 1, L.dump.y - 1, FG_T_UP);

    if (L.hasDeviceInfo()) {
        const int x = L.deviceInfo.x - 1;
        screen.moveTo(x, L.deviceInfo.y);
        screen.putChars(FG_VERTICAL, L.deviceInfo.height, true);
        putAt(x, L.deviceInfo.y - 1, FG_T_DOWN);
        putAt(x, bottom, FG_DOUBLE_T_UP);
        putAt(x, L.dump.y - 1, FG_T_LEFT);
    }
}

// Writes the fixed texts; the value drawers repeat the same columns, so moving a label means
// moving its value too. Row 0 of the two memory panels is the header, hence row + 1.
void DebugWindow::drawLabels()
{
    const DebugLayout& L = *layout;
    for (int r = 0; r < 6; ++r)
        putLabel(L.registers, 1, r, registerLabels[r]);
    if (isZ80) {
        for (int r = 0; r < 6; ++r)
            putLabel(L.registers, 12, r, altRegisterLabels[r]);
        putLabel(L.registers, 1, 7, "I  = ");
        putLabel(L.registers, 12, 7, "IM  = ");
        for (int f = 0; f < SF_COUNT; ++f)
            putLabel(L.flags, z80FlagLabels[f].column, f, z80FlagLabels[f].text);
    } else {
        // The mini panel is narrower: labels start one column earlier and the shorter AC= keeps
        // the equals signs in line.
        for (int f = 0; f < 4; ++f)
            putLabel(L.flags, mini ? 1 : 2, f, i8080FlagLabels[f]);
        putLabel(L.flags, 1, SF_AC, mini ? "AC=" : "AC =");
    }
    if (!mini)
        putLabel(L.flags, 1, isZ80 ? 7 : 6, "IFF=");

    const int stackRows = mini ? 6 : CpuSnapshot::stackWords;
    for (int r = 0; r < stackRows; ++r)
        putLabel(L.stack, 1, r, stackLabels[r]);

    for (int row = SR_HL; row <= SR_WORD_AT_SP; ++row)
        putLabel(L.regBytes, 1, row + 1, memoryRowLabels[row]);
    const int charRows = mini ? SR_WORD_AT_HL : SR_WORD_AT_SP;
    for (int row = SR_HL; row <= charRows; ++row)
        putLabel(L.regChars, 1, row + 1, memoryRowLabels[row]);
    if (isZ80) {
        for (int row = SR_IX; row <= SR_IY; ++row) {
            putLabel(L.regBytes, 1, row + 1, memoryRowLabels[row]);
            putLabel(L.regChars, 1, row + 1, memoryRowLabels[row]);
        }
    } else if (!mini) {
        const std::string bytesBlank(52, ' ');
        const std::string charsBlank(39, ' ');
        for (int row = SR_IX; row <= SR_IY; ++row) {
            putLabel(L.regBytes, 1, row + 1, bytesBlank.c_str());
            putLabel(L.regChars, 1, row + 1, charsBlank.c_str());
        }
    }

    screen.putColoredStringAt(L.dump.x + 9, L.dump.y, dumpHeader, DC_HEADER, DC_SCREEN_BG);
    screen.putColoredStringAt(L.regBytes.x + 12, L.regBytes.y, mini ? regBytesHeaderMini : regBytesHeaderFull,
                              DC_HEADER, DC_SCREEN_BG);
    screen.putColoredStringAt(L.regChars.x + 11, L.regChars.y, regCharsHeader, DC_HEADER, DC_SCREEN_BG);
}

// --- Panels -----------------------------------------------------------------

void DebugWindow::drawPanels()
{
    drawStack();
    drawRegisterRows();
    drawRegisters();
    drawFlags();
    drawDump();
    drawCode();
    drawBreakpoints();
    // Goes last so that the input field covers whatever panel it is opened on.
    drawInputLine();
}

void DebugWindow::drawStack()
{
    const PanelRect& p = layout->stack;
    const int rows = mini ? 6 : CpuSnapshot::stackWords;
    for (int k = 0; k < rows; ++k)
        screen.drawHexWord(p.x + 10, p.y + k, current().stack[k], current().stack[k] != previous().stack[k]);
}

void DebugWindow::drawRegisterRows()
{
    const PanelRect& bytesPanel = layout->regBytes;
    const PanelRect& charsPanel = layout->regChars;
    // The snapshot row starts rowBefore bytes ahead of its address. In the full layout the first
    // byte shown is index 13 - 6 = 7 and offset 0 stands at column 12 + 3 x 6 = 30; in the mini
    // one these are 9 and 24.
    const int byteCount = mini ? 10 : 14;
    const int firstOffset = mini ? -4 : -6;
    const int zeroColumn = 12 + 3 * (-firstOffset);
    const int lastRow = isZ80 ? SR_IY : SR_WORD_AT_SP;
    for (int row = SR_HL; row <= lastRow; ++row) {
        const int y = row + 1;
        const uint16_t value = current().rowAddress(row);
        const bool changed = value != previous().rowAddress(row);
        const uint8_t* bytes = current().rows[row];
        const uint8_t* prevBytes = previous().rows[row];

        screen.drawHexWord(bytesPanel.x + 7, bytesPanel.y + y, value, changed);
        screen.drawHexBytes(bytesPanel.x + 12, bytesPanel.y + y, bytes + CpuSnapshot::rowBefore + firstOffset,
                            prevBytes + CpuSnapshot::rowBefore + firstOffset, byteCount);
        screen.setBackground(bytesPanel.x + zeroColumn, bytesPanel.y + y, 2, DC_SELECTION);

        // The mini layout has no room for the characters around [SP].
        if (mini && row == SR_WORD_AT_SP)
            continue;
        screen.drawHexWord(charsPanel.x + 7, charsPanel.y + y, value, changed);
        screen.drawChars(charsPanel.x + 12, charsPanel.y + y, bytes, prevBytes, CpuSnapshot::rowLength, codePage);
        screen.setBackground(charsPanel.x + 12 + CpuSnapshot::rowBefore, charsPanel.y + y, 1, DC_SELECTION);
    }
}

// Pairs are compared byte by byte, so a change of A does not mark the flags beside it; SP and PC
// are compared as words.
void DebugWindow::drawRegisters()
{
    const PanelRect& p = layout->registers;
    const CpuSnapshot& c = current();
    const CpuSnapshot& o = previous();
    const uint16_t pairs[4] = {c.af, c.bc, c.de, c.hl};
    const uint16_t prevPairs[4] = {o.af, o.bc, o.de, o.hl};
    for (int r = 0; r < 4; ++r) {
        screen.drawHexByte(p.x + 6, p.y + r, highByte(pairs[r]), highByte(pairs[r]) != highByte(prevPairs[r]));
        screen.drawHexByte(p.x + 8, p.y + r, lowByte(pairs[r]), lowByte(pairs[r]) != lowByte(prevPairs[r]));
    }
    screen.drawHexWord(p.x + 6, p.y + 4, c.sp, c.sp != o.sp);
    screen.drawHexWord(p.x + 6, p.y + 5, c.pc, c.pc != o.pc);
    if (isZ80) {
        const uint16_t alt[4] = {c.altAF, c.altBC, c.altDE, c.altHL};
        const uint16_t prevAlt[4] = {o.altAF, o.altBC, o.altDE, o.altHL};
        for (int r = 0; r < 4; ++r) {
            screen.drawHexByte(p.x + 18, p.y + r, highByte(alt[r]), highByte(alt[r]) != highByte(prevAlt[r]));
            screen.drawHexByte(p.x + 20, p.y + r, lowByte(alt[r]), lowByte(alt[r]) != lowByte(prevAlt[r]));
        }
        screen.drawHexWord(p.x + 18, p.y + 4, c.ix, c.ix != o.ix);
        screen.drawHexWord(p.x + 18, p.y + 5, c.iy, c.iy != o.iy);
        screen.drawHexByte(p.x + 6, p.y + 7, c.i, c.i != o.i);
        screen.drawHexByte(p.x + 18, p.y + 7, c.im, c.im != o.im);
    }
    // regCursor runs down the left column for 0 to 5 and the right from 6 on: 8 selects row 2 on
    // the right, DE'. Six cells cover the four digits and a blank on each side.
    if (section == DS_REGISTERS)
        screen.setBackground(p.x + (regCursor < 6 ? 5 : 17), p.y + regCursor % 6, 6, DC_SELECTION);
}

void DebugWindow::drawFlags()
{
    const PanelRect& p = layout->flags;
    const int column = mini ? 5 : 6;
    for (int f = 0; f <= lastFlag(); ++f)
        screen.drawDecimal(p.x + column, p.y + f, current().flags[f], current().flags[f] != previous().flags[f]);
    if (!mini)
        screen.drawDecimal(p.x + column, p.y + (isZ80 ? 7 : 6), current().inte, current().inte != previous().inte);
    if (section == DS_FLAGS)
        screen.setBackground(p.x + 5, p.y + flagCursor, 3, DC_SELECTION);
}

void DebugWindow::drawDump()
{
    const PanelRect& p = layout->dump;
    uint8_t bytes[16];
    // The first panel row holds the header, which leaves 15 lines in the full layout and 14 in the
    // mini one; addresses wrap past 0xFFFF.
    for (int i = 0; i < p.height - 1; ++i) {
        const uint16_t a = static_cast<uint16_t>(dumpView + 16 * i);
        screen.putColoredStringAt(p.x + 3, p.y + i + 1, hex(a, 4) + ":", DC_LABEL, DC_SCREEN_BG);
        for (int k = 0; k < 16; ++k)
            bytes[k] = readMemory(static_cast<uint16_t>(a + k));
        // Passing bytes as its own previous copy means no dump value is marked as changed.
        screen.drawHexBytes(p.x + 9, p.y + i + 1, bytes, bytes, 16);
        screen.drawChars(p.x + 59, p.y + i + 1, bytes, bytes, 16, codePage);
    }
    if (section == DS_DUMP) {
        // The 16-bit difference survives a wrap: with the view at 0xFFF0 and the cursor at 0x0005
        // it is 0x15, so byte 5 of its line is marked, starting at column 5 x 3 + 8 = 23. The four
        // cells are the two digits and the blanks around them.
        const uint16_t d = static_cast<uint16_t>(dumpCursor - dumpView);
        screen.setBackground(p.x + (d % 16) * 3 + 8, p.y + dumpCursorRow(), 4, DC_SELECTION);
    }
}

void DebugWindow::drawCode()
{
    const PanelRect& p = layout->code;
    const int h = listing.getHeight();
    const uint16_t pc = current().pc;
    for (int i = 0; i < h; ++i) {
        const uint16_t a = listing.line(i);
        int n = getInstructionLength(a);
        std::string text = getInstructionText(a);
        // The next line does not start where this instruction ends: the
        // backward decoding overshot, and this line is one byte of data.
        if (i < h - 1 && static_cast<uint16_t>(a + n) != listing.line(i + 1)) {
            // Only this byte is shown, so n becomes 1 before the bytes are printed. The last line
            // has no successor to check against.
            text = "DB " + hex(readMemory(a), 2) + "h";
            n = 1;
        }
        std::string line = hex(a, 4) + ": ";
        for (int k = 0; k < n; ++k)
            line += hex(readMemory(static_cast<uint16_t>(a + k)), 2) + " ";
        line.resize(std::max<size_t>(line.size(), codeBytesColumn), ' ');
        line += text;
        // A long mnemonic stops at the panel's edge rather than run into the frame.
        line.resize(std::min<size_t>(line.size(), p.width - 3));
        screen.putColoredStringAt(p.x + 3, p.y + i, std::string_view(line).substr(0, 5), DC_LABEL, DC_SCREEN_BG);
        if (line.size() > 5)
            screen.putColoredStringAt(p.x + 8, p.y + i, std::string_view(line).substr(5), DC_VALUE, DC_SCREEN_BG);
        if (a == pc) {
            screen.setColors(DC_VALUE, DC_SCREEN_BG);
            putAt(p.x + 2, p.y + i, FG_PC_MARK);
        }
        if (findBreakpoint(a) >= 0) {
            screen.setColors(DC_BREAKPOINT, DC_SCREEN_BG);
            putAt(p.x + 1, p.y + i, FG_BREAKPOINT_MARK);
        }
    }
    if (section == DS_CODE)
        screen.setBackground(p.x, p.y + listing.cursorLine, p.width, DC_SELECTION);
}

void DebugWindow::drawBreakpoints()
{
    const PanelRect& p = layout->breakpoints;
    if (breakpoints.empty()) {
        screen.putColoredStringAt(p.x + 1, p.y + 1, "Kadmi", DC_INPUT, DC_SCREEN_BG);
        screen.putColoredStringAt(p.x + 2, p.y + 2, "v.4", DC_INPUT, DC_SCREEN_BG);
        return;
    }
    for (int k = 0; k < static_cast<int>(breakpoints.size()); ++k) {
        screen.putColoredStringAt(p.x + 1, p.y + k, "x", DC_HEADER, DC_SCREEN_BG);
        screen.putColoredStringAt(p.x + 2, p.y + k, hex(breakpoints[k].address, 4), DC_BREAKPOINT, DC_SCREEN_BG);
    }
    if (section == DS_BREAKPOINTS)
        screen.setBackground(p.x, p.y + bpCursor, 7, DC_SELECTION);
}

void DebugWindow::drawInputLine()
{
    if (section != DS_INPUT)
        return;
    screen.setColors(DC_INPUT, DC_INPUT_BG);
    screen.moveTo(inputX, inputY);
    // Blanks the whole field first, since the text may be shorter than it; putChars does not move
    // the cursor or wrap.
    screen.putChars(0, inputLength, false);
    screen.putStringAt(inputX, inputY, inputText);
    // Only the place is recorded here, since the cursor is three pixel rows of a cell and can be
    // drawn only after rasterize.
    inputCursorShown = true;
    inputCursorX = inputX + editPos;
    inputCursorY = inputY;
}

void DebugWindow::drawDeviceInfo()
{
    if (!layout->hasDeviceInfo())
        return;
    const PanelRect& p = layout->deviceInfo;
    std::string text = "CPU:\n" + std::to_string(clockCount() - clockMark);
    if (markOnResume)
        text += " /0";
    text += "\n\n" + platform->getAllDebugInfo();

    // Wrapped at the panel's width and at every line break, cut after its last row.
    int x = 0, y = 0;
    // A full row and a line break share one test, so a break right after a 13-character row moves
    // down once, not twice. Cells are written directly because putString would wrap to column 0 of
    // the screen, outside the panel.
    for (char c : text) {
        if (c == '\n' || x >= p.width) {
            x = 0;
            if (++y >= p.height)
                break;
            if (c == '\n')
                continue;
        }
        TextCell& cell = screen.cell(p.x + x, p.y + y);
        cell.glyph = static_cast<uint8_t>(c);
        cell.fg = DC_LABEL;
        ++x;
    }
}

void DebugWindow::drawHelpLine()
{
    const std::string text = debugHelpText(section, debugSwapF5F9, !mini, isZ80);
    const int cols = layout->cols;
    // Centred: 70 characters in 96 columns start at 13. A text wider than the row starts at 0 and
    // loses its end, as there is no row below.
    const int start = (cols - static_cast<int>(text.size())) / 2;
    // Key names stand on colour 5, their descriptions (from the "-") on colour 1.
    screen.moveTo(start < 0 ? 0 : start, layout->helpLine.y);
    screen.setColors(DC_HEADER, DC_KEY_BG);
    for (char c : text) {
        // The dash takes the new colour because the switch comes before drawing; a space keeps the
        // old one because the switch follows it.
        if (c == '-')
            screen.setColors(DC_HEADER, DC_SCREEN_BG);
        screen.putGlyph(static_cast<uint8_t>(c));
        if (c == ' ')
            screen.setColors(DC_HEADER, DC_KEY_BG);
    }
}
