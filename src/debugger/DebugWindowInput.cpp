// DebugWindow: keys, the input line, editing of registers, flags and memory,
// and the mouse.
#include <cstdlib>

#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuZ80.h"
#include "debugger/DebugWindow.h"

namespace {

constexpr int pageLines = 16;    // Page Up / Page Down in the listing
// Eight dump lines of 16 bytes, so a page moves both view and cursor by whole lines.
constexpr int dumpPageBytes = 128;
constexpr int dumpLineBytes = 16;
// For example 0x1237 masks to 0x1230.
constexpr uint16_t dumpLineMask = 0xFFF0; // the address of a byte's dump line
constexpr int addressDigits = 4;
constexpr int byteDigits = 2;
constexpr int registerColumn = 6;      // where a register's value is typed, first and second column
constexpr int altRegisterColumn = 18;

// Keys that choose a section from any section (B only with breakpoints).
struct SectionKey {
    HostKey key;
    DebugSection section;
};
// processGlobalKey matches these before the section handlers run, so a handler never sees these
// keys. The input line is served earlier still, which is what lets C, D and F be typed there as
// digits.
constexpr SectionKey sectionKeys[] = {
    {HK_C, DS_CODE}, {HK_ESCAPE, DS_CODE}, {HK_D, DS_DUMP}, {HK_F, DS_FLAGS}, {HK_R, DS_REGISTERS},
};

// Tab goes round code, dump, registers, flags; from breakpoints back to code.
constexpr DebugSection nextSection[] = {
    DS_CODE,      // DS_NONE
    DS_DUMP,      // DS_CODE
    DS_REGISTERS, // DS_DUMP
    DS_FLAGS,     // DS_REGISTERS
    DS_CODE,      // DS_FLAGS
    DS_CODE,      // DS_BREAKPOINTS
    DS_INPUT,     // DS_INPUT (never reached: the input line takes every key)
};

// The hexadecimal digits of the input line: the letter keys and the digit row
// (the keypad digits type nothing).
struct DigitKey {
    HostKey key;
    char digit;
};
constexpr DigitKey digitKeys[] = {
    {HK_0, '0'}, {HK_1, '1'}, {HK_2, '2'}, {HK_3, '3'}, {HK_4, '4'}, {HK_5, '5'}, {HK_6, '6'}, {HK_7, '7'},
    {HK_8, '8'}, {HK_9, '9'}, {HK_A, 'A'}, {HK_B, 'B'}, {HK_C, 'C'}, {HK_D, 'D'}, {HK_E, 'E'}, {HK_F, 'F'},
};

// Passed to changeFlag as an int; its default branch handles FC_INVERT.
enum FlagChange { FC_CLEAR, FC_SET, FC_INVERT };

bool isEnter(HostKey key)
{
    return key == HK_RETURN || key == HK_KP_ENTER;
}

bool isEdit(HostKey key)
{
    return isEnter(key) || key == HK_F2;
}

// The right and bottom edges are exclusive: a panel at x 10 with width 5 covers columns 10 to 14.
bool inside(const PanelRect& p, int col, int row)
{
    return col >= p.x && col < p.x + p.width && row >= p.y && row < p.y + p.height;
}

} // namespace

// --- Keys -------------------------------------------------------------------

bool DebugWindow::runKeyIs(HostKey key) const
{
    // With debugSwapF5F9 set F5 runs and F9 toggles breakpoints; otherwise the two are exchanged.
    return key == (debugSwapF5F9 ? HK_F5 : HK_F9);
}

// Key presses go to the open input line first, then to the global keys, then to the current
// section. The order matters: the hexadecimal digits C, D and F are also section keys and B is the
// breakpoint key, so with the global keys first, typing an address would switch sections. Key
// releases are ignored.
void DebugWindow::processKey(HostKey key, bool pressed)
{
    if (!pressed)
        return;
    if (section == DS_INPUT) {
        processInputKey(key);
        return;
    }
    if (processGlobalKey(key))
        return;
    switch (section) {
    case DS_CODE: processCodeKey(key); break;
    case DS_DUMP: processDumpKey(key); break;
    case DS_REGISTERS: processRegistersKey(key); break;
    case DS_FLAGS: processFlagsKey(key); break;
    case DS_BREAKPOINTS: processBreakpointsKey(key); break;
    default: break;
    }
}

bool DebugWindow::processGlobalKey(HostKey key)
{
    for (const SectionKey& s : sectionKeys)
        if (s.key == key) {
            section = s.section;
            return true;
        }
    switch (key) {
    case HK_B:
        // With no breakpoints the key is still consumed, but the section stays as it is.
        if (!breakpoints.empty())
            section = DS_BREAKPOINTS;
        return true;
    case HK_TAB:
        // The section value is the index, so nextSection must keep an entry for each section in
        // enum order.
        section = nextSection[section];
        return true;
    case HK_M:
        if (!isZ80)
            setMiniLayout(!mini);
        return true;
    default:
        break;
    }
    // Taking the run key here makes it work from all sections except the input line, and leaves
    // just its partner for processCodeKey.
    if (runKeyIs(key)) {
        section = DS_CODE;
        closeAndRun();
        return true;
    }
    return false;
}

void DebugWindow::processCodeKey(HostKey key)
{
    const uint16_t pc = current().pc;
    switch (key) {
    case HK_A: startCodeAddressInput(); return;
    case HK_U: skipInstruction(); return;
    case HK_Z: z80Mnemonics = !z80Mnemonics; return;
    case HK_F4: runToCursor(); return;
    case HK_F7: step(); return;
    case HK_F8: stepOver(); return;
    case HK_DOWN: listing.cursorDown(pc); return;
    case HK_UP: listing.cursorUp(pc); return;
    case HK_PAGEDOWN:
        for (int i = 0; i < pageLines; ++i)
            listing.cursorDown(pc);
        return;
    case HK_PAGEUP:
        for (int i = 0; i < pageLines; ++i)
            listing.cursorUp(pc);
        return;
    default:
        break;
    }
    // The run key's partner (F5 or F9) sets and clears breakpoints.
    if (key == HK_F5 || key == HK_F9)
        toggleBreakpoint();
}

void DebugWindow::processDumpKey(HostKey key)
{
    if (key == HK_A) {
        startDumpAddressInput();
        return;
    }
    if (isEdit(key)) {
        startDumpByteInput();
        return;
    }
    switch (key) {
    // The cursor is 16 bits wide and wraps: right from 0xFFFF goes to 0x0000, left from 0x0000 to
    // 0xFFFF.
    case HK_RIGHT: ++dumpCursor; break;
    case HK_LEFT: --dumpCursor; break;
    case HK_DOWN: dumpCursor += 16; break;
    case HK_UP: dumpCursor -= 16; break;
    case HK_PAGEDOWN:
        // Cursor and view move by the same amount, so the cursor keeps its row and column on the
        // screen.
        dumpCursor += dumpPageBytes;
        dumpView += dumpPageBytes;
        break;
    case HK_PAGEUP:
        dumpCursor -= dumpPageBytes;
        dumpView -= dumpPageBytes;
        break;
    default:
        return;
    }
    dumpFollowCursor();
}

void DebugWindow::processRegistersKey(HostKey key)
{
    if (isEdit(key)) {
        startRegisterInput();
        return;
    }
    switch (key) {
    case HK_DOWN:
        // Down runs on from the first column into the second on a Z80: after register 5 comes 6.
        // An 8080 stops at 5, which keeps regCursor off the Z80 registers.
        if (regCursor < lastRegister())
            ++regCursor;
        break;
    case HK_UP:
        if (regCursor > 0)
            --regCursor;
        break;
    case HK_PAGEUP: regCursor = 0; break;
    case HK_PAGEDOWN: regCursor = lastRegister(); break;
    case HK_RIGHT:
    case HK_LEFT:
        // Six entries make a column, so adding 6 modulo 12 switches columns on the same row, in
        // both directions: 2 becomes 8, and 8 becomes 2.
        if (isZ80)
            regCursor = (regCursor + 6) % 12;
        break;
    default:
        break;
    }
}

void DebugWindow::processFlagsKey(HostKey key)
{
    switch (key) {
    case HK_1: changeFlag(FC_SET); break;
    case HK_0: changeFlag(FC_CLEAR); break;
    case HK_SPACE: changeFlag(FC_INVERT); break;
    case HK_DOWN:
        if (flagCursor < lastFlag())
            ++flagCursor;
        break;
    case HK_UP:
        if (flagCursor > 0)
            --flagCursor;
        break;
    case HK_PAGEUP:
    case HK_LEFT:
        flagCursor = 0;
        break;
    case HK_PAGEDOWN:
    case HK_RIGHT:
        flagCursor = lastFlag();
        break;
    default:
        break;
    }
}

void DebugWindow::processBreakpointsKey(HostKey key)
{
    // An empty list gives -1: Down then does nothing, and Page Down has to clamp to 0 to keep the
    // cursor from going negative.
    const int last = static_cast<int>(breakpoints.size()) - 1;
    if (isEnter(key)) {
        goToBreakpoint();
        return;
    }
    switch (key) {
    case HK_DOWN:
        if (bpCursor < last)
            ++bpCursor;
        break;
    case HK_UP:
        if (bpCursor > 0)
            --bpCursor;
        break;
    case HK_PAGEUP: bpCursor = 0; break;
    case HK_PAGEDOWN: bpCursor = last < 0 ? 0 : last; break;
    default: break;
    }
}

void DebugWindow::goToBreakpoint()
{
    // bpCursor is 0 even when the list is empty, so the index is checked before use.
    if (bpCursor < 0 || bpCursor >= static_cast<int>(breakpoints.size()))
        return;
    // Puts the breakpoint's address on the line the listing cursor is already on, then has the
    // listing filled from that line; the cursor itself does not move.
    listing.setLine(listing.cursorLine, breakpoints[bpCursor].address);
    listing.fill(listing.cursorLine);
    section = DS_CODE;
}

// Builds a whole new AF from the snapshot with one bit altered and writes it back, so the
// accumulator and the other flags keep their snapshot values. For bit 6 and AF 0x1244, clearing or
// inverting gives 0x1204 and setting leaves 0x1244.
void DebugWindow::changeFlag(int how)
{
    if (!cpu)
        return;
    const uint16_t bit = static_cast<uint16_t>(1u << flagBits[flagCursor]);
    uint16_t af = current().af;
    switch (how) {
    case FC_SET: af |= bit; break;
    case FC_CLEAR: af &= static_cast<uint16_t>(~bit); break;
    default: af ^= bit; break;
    }
    cpu->setAF(af);
    // The next change starts from the snapshot again, so it must be fetched anew after the write;
    // otherwise a second change would be built on the old flags.
    fetchCpuState();
}

// --- Input line ---------------------------------------------------------------

void DebugWindow::startInput(DebugSection from, int x, int y, int length, bool withValue, int value)
{
    returnSection = from;
    section = DS_INPUT;
    inputX = x;
    inputY = y;
    inputLength = length;
    inputText.clear();
    // Writes the value as exactly length hexadecimal digits, highest first and with leading zeros:
    // 0x2F with length 4 shifts by 12, 8, 4 and 0 and gives "002F".
    if (withValue) {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int i = length - 1; i >= 0; --i)
            inputText += digits[(value >> (4 * i)) & 0xF];
    }
    // Starting on the first digit makes typing overwrite the old value from the left.
    editPos = 0;
}

void DebugWindow::startCodeAddressInput()
{
    const PanelRect& p = layout->code;
    // The field starts 3 columns into the panel, inside the columns 3 to 7 where clickCode accepts
    // a double click for the address.
    startInput(DS_CODE, p.x + 3, p.y + listing.cursorLine, addressDigits, true, listing.line(listing.cursorLine));
}

void DebugWindow::startDumpAddressInput()
{
    // Address and byte input both return to DS_DUMP; this flag is what tells applyDumpInput which
    // of them was open.
    editingAddress = true;
    startInput(DS_DUMP, layout->dump.x + 3, layout->dump.y + dumpCursorRow(), addressDigits, true,
               dumpCursor & dumpLineMask);
}

void DebugWindow::startDumpByteInput()
{
    editingAddress = false;
    // The subtraction is cut to 16 bits so that a view running past 0xFFFF still gives the right
    // column: view 0xFFF8 and cursor 0x0002 are 10 bytes apart. A byte takes 3 cells from column 9
    // on, so column 5 starts at cell 24.
    const int column = static_cast<uint16_t>(dumpCursor - dumpView) % dumpLineBytes;
    const uint8_t value = readMemory(dumpCursor);
    startInput(DS_DUMP, layout->dump.x + 9 + 3 * column, layout->dump.y + dumpCursorRow(), byteDigits, true, value);
}

void DebugWindow::startRegisterInput()
{
    const PanelRect& p = layout->registers;
    // Registers 0 to 5 fill the first column and 6 to 11 the second, so register 8 is edited in
    // the second column on row 2.
    startInput(DS_REGISTERS, p.x + (regCursor < 6 ? registerColumn : altRegisterColumn), p.y + regCursor % 6,
               addressDigits, true, getRegisterValue());
}

// Edits the text and ends the input, but applies nothing itself. Enter stores the value and leaves
// returnSection set, which is how applyInput knows that a value is waiting; Escape resets it to
// DS_NONE, so applyInput then finds nothing to do.
void DebugWindow::processInputKey(HostKey key)
{
    for (const DigitKey& d : digitKeys)
        if (d.key == key) {
            inputChar(d.digit);
            return;
        }
    const int length = static_cast<int>(inputText.size());
    switch (key) {
    case HK_BACKSPACE:
        if (editPos > 0) {
            --editPos;
            inputText.erase(editPos, 1);
        }
        break;
    case HK_DELETE:
        if (editPos < length)
            inputText.erase(editPos, 1);
        break;
    case HK_RIGHT:
        // The cursor may stand just behind a shortened text, where a digit is appended, but not
        // beyond the last cell of the field.
        if (editPos < length && editPos < inputLength - 1)
            ++editPos;
        break;
    case HK_LEFT:
        if (editPos > 0)
            --editPos;
        break;
    case HK_RETURN:
    case HK_KP_ENTER:
        inputCursorShown = false;
        section = returnSection;
        // An empty field counts as 0. Four hexadecimal digits at most keep the value within
        // 0xFFFF.
        inputValue = static_cast<int>(std::strtol(inputText.empty() ? "0" : inputText.c_str(), nullptr, 16));
        break;
    case HK_ESCAPE:
        inputCursorShown = false;
        section = returnSection;
        returnSection = DS_NONE;
        break;
    default:
        break;
    }
}

// Overwrites the digit under the cursor, or appends while the text is shorter than the field. On
// the last cell the cursor stays put, so further digits replace the last one: typing 12345 into a
// four-digit field leaves 1235.
void DebugWindow::inputChar(char c)
{
    if (editPos < static_cast<int>(inputText.size()))
        inputText[editPos] = c;
    else if (static_cast<int>(inputText.size()) < inputLength)
        inputText += c;
    if (editPos < inputLength - 1)
        ++editPos;
}

// Carries out a finished input for the section it was started from. While the line is still open,
// or after Escape, it changes nothing.
void DebugWindow::applyInput()
{
    if (section == DS_INPUT)
        return;
    // Cleared before applying: the dump's byte input opens the next byte's
    // input at once, which sets returnSection again.
    const DebugSection from = returnSection;
    returnSection = DS_NONE;
    switch (from) {
    case DS_CODE:
        listing.setLine(listing.cursorLine, static_cast<uint16_t>(inputValue));
        listing.fill(listing.cursorLine);
        break;
    case DS_DUMP:
        applyDumpInput();
        break;
    case DS_REGISTERS:
        setRegisterValue(static_cast<uint16_t>(inputValue));
        break;
    default:
        break;
    }
}

void DebugWindow::applyDumpInput()
{
    if (editingAddress) {
        const uint16_t oldCursor = dumpCursor;
        dumpCursor = static_cast<uint16_t>(inputValue);
        // The view moves by whole lines with the cursor, which keeps its row.
        dumpView = static_cast<uint16_t>(dumpView + (dumpCursor & dumpLineMask) - (oldCursor & dumpLineMask));
        return;
    }
    if (addrSpace)
        addrSpace->writeByte(dumpCursor, static_cast<uint8_t>(inputValue));
    // Bytes can be entered in a run: the cursor advances, the view follows, and the next byte's
    // input opens at its new place, so the view must be moved first. Escape ends the run. Without
    // an address space nothing is written, but the cursor advances all the same.
    ++dumpCursor;
    dumpFollowCursor();
    startDumpByteInput();
}

int DebugWindow::dumpCursorRow() const
{
    // The added 1 skips the panel's top row, which holds no bytes.
    return static_cast<uint16_t>(dumpCursor - dumpView) / 16 + 1;
}

// Scrolls the view by at most one line in either direction, which is enough for the arrow keys,
// whose largest step is 16 bytes. Longer moves must shift the view themselves, as the page keys
// and the address input do.
void DebugWindow::dumpFollowCursor()
{
    uint16_t d = static_cast<uint16_t>(dumpCursor - dumpView);
    // Read as signed, the distance is negative when the cursor lies before the view, even across
    // address 0. View 0x0100 and cursor 0x00F8 give 0xFFF8, that is -8; the view moves to 0x00F0
    // and the distance becomes 8.
    if (static_cast<int16_t>(d) < 0) {
        dumpView -= 16;
        d = static_cast<uint16_t>(dumpCursor - dumpView);
    }
    // One row of the panel's height is not for bytes, hence height - 1 lines of 16.
    if (d >= (layout->dump.height - 1) * 16)
        dumpView += 16;
}

// --- Registers ----------------------------------------------------------------

uint16_t DebugWindow::getRegisterValue() const
{
    const CpuSnapshot& c = current();
    // The order defines what regCursor means and must match the cases of setRegisterValue and the
    // two columns of six used for input and clicks.
    const uint16_t values[12] = {c.af, c.bc, c.de, c.hl, c.sp, c.pc, c.altAF, c.altBC, c.altDE, c.altHL, c.ix, c.iy};
    return values[regCursor];
}

void DebugWindow::setRegisterValue(uint16_t v)
{
    if (!cpu)
        return;
    switch (regCursor) {
    case 0: cpu->setAF(v); break;
    case 1: cpu->setBC(v); break;
    case 2: cpu->setDE(v); break;
    case 3: cpu->setHL(v); break;
    case 4: cpu->setSP(v); break;
    case 5: cpu->setPC(v); break;
    default:
        // The remaining registers exist on a Z80 alone; without one the value is dropped.
        if (!cpuZ80)
            break;
        switch (regCursor) {
        case 6: cpuZ80->setAltAF(v); break;
        case 7: cpuZ80->setAltBC(v); break;
        case 8: cpuZ80->setAltDE(v); break;
        case 9: cpuZ80->setAltHL(v); break;
        case 10: cpuZ80->setIX(v); break;
        default: cpuZ80->setIY(v); break;
        }
    }
    fetchCpuState();
}

// --- Mouse ----------------------------------------------------------------------

void DebugWindow::mouseClick(int x, int y, int kind)
{
    if (!translateCoords(x, y))
        return;
    // Clicks and the wheel are ignored while the input line is open, since choosing a panel would
    // change the section and abandon the input midway.
    if (section == DS_INPUT)
        return;
    const int col = x / DebugScreen::cellWidth;
    const int row = y / DebugScreen::cellHeight;
    if (kind == MOUSE_WHEEL_UP || kind == MOUSE_WHEEL_DOWN) {
        wheel(kind == MOUSE_WHEEL_UP, col, row);
        return;
    }
    const DebugLayout& L = *layout;
    // The first panel that contains the cell takes the click and ends the search. The breakpoint
    // panel comes last and reacts only while there are breakpoints, as with the B key.
    if (clickPanel(L.code, DS_CODE, col, row, kind) || clickPanel(L.dump, DS_DUMP, col, row, kind) ||
        clickPanel(L.registers, DS_REGISTERS, col, row, kind) || clickPanel(L.flags, DS_FLAGS, col, row, kind))
        return;
    if (!breakpoints.empty())
        clickPanel(L.breakpoints, DS_BREAKPOINTS, col, row, kind);
}

// The wheel acts as Up or Down on the current section, wherever the pointer
// is; the registers, flags and breakpoints take it only with the pointer on
// the screen rows that hold their entries.
void DebugWindow::wheel(bool up, int col, int row)
{
    const HostKey key = up ? HK_UP : HK_DOWN;
    switch (section) {
    case DS_CODE:
    case DS_DUMP:
        break;
    case DS_REGISTERS:
        if (row > 5)
            return;
        break;
    case DS_FLAGS:
        if (row > (isZ80 ? 5 : 4))
            return;
        break;
    case DS_BREAKPOINTS:
        if (row >= static_cast<int>(breakpoints.size()))
            return;
        break;
    default:
        return;
    }
    processKey(key, true);
}

bool DebugWindow::clickPanel(const PanelRect& panel, DebugSection panelSection, int col, int row, int kind)
{
    if (!inside(panel, col, row))
        return false;
    // Set before the handler runs, because a handler may change it again: a double click can open
    // the input line or jump from a breakpoint to the listing, and setting it afterwards would
    // undo that.
    section = panelSection;
    col -= panel.x;
    row -= panel.y;
    switch (panelSection) {
    case DS_CODE: clickCode(col, row, kind); break;
    case DS_DUMP: clickDump(col, row, kind); break;
    case DS_REGISTERS: clickRegisters(col, row, kind); break;
    case DS_FLAGS: clickFlags(col, row, kind); break;
    default: clickBreakpoints(col, row, kind); break;
    }
    return true;
}

// A double click arrives after the click of its first press, which has
// already moved the cursor; each handler moves it again so that a double
// click alone acts on the line under the pointer too.
void DebugWindow::clickCode(int col, int row, int kind)
{
    listing.cursorLine = row;
    if (kind != MOUSE_DOUBLE_CLICK)
        return;
    if (col < 3)
        toggleBreakpoint();
    else if (col <= 7)
        startCodeAddressInput();
}

void DebugWindow::clickDump(int col, int row, int kind)
{
    if (row <= 0)
        return;
    const uint16_t a = static_cast<uint16_t>(dumpView + 16 * (row - 1));
    // Three cells belong to a byte, its leading gap included: with view 0x0100, row 3 and column
    // 24 give 0x0120 + (24 - 8) / 3 = 0x0125. A click left or right of the bytes selects the start
    // of the line.
    dumpCursor = (col < 8 || col > 56) ? a : static_cast<uint16_t>(a + (col - 8) / 3);
    dumpFollowCursor();
    if (kind != MOUSE_DOUBLE_CLICK)
        return;
    if (col >= 8 && col <= 56)
        startDumpByteInput();
    else if (col >= 3 && col <= 6)
        startDumpAddressInput();
}

void DebugWindow::clickRegisters(int col, int row, int kind)
{
    if (row > 5)
        return;
    if (col >= 5 && col <= 10)
        regCursor = row;
    else if (isZ80 && col >= 17 && col <= 22)
        regCursor = row + 6;
    if (kind == MOUSE_DOUBLE_CLICK)
        startRegisterInput();
}

void DebugWindow::clickFlags(int col, int row, int kind)
{
    // The row serves directly as flagCursor, which indexes flagBits, so rows below the last flag
    // of this processor are refused.
    if (row > lastFlag())
        return;
    if (col >= 5 && col <= 7)
        flagCursor = row;
    if (kind == MOUSE_DOUBLE_CLICK)
        changeFlag(FC_INVERT);
}

void DebugWindow::clickBreakpoints(int col, int row, int kind)
{
    if (row >= static_cast<int>(breakpoints.size()))
        return;
    bpCursor = row;
    if (kind == MOUSE_DOUBLE_CLICK)
        goToBreakpoint();
}
