#include "devices/Crt8275.h"

#include <algorithm>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu.h"
#include "devices/Crt8275Raster.h"
#include "devices/Dma8257.h"

// The blanking and underline of each character attribute code, by code bits
// 5-2 (bit 1 blinks, bit 0 highlights every one of them).
const Crt8275::CharAttr Crt8275::charAttrTable[12] = {
    // blankAbove, blankBelow, litAtUnderline
    {true, false, false},  // 0xC0  top left corner
    {true, false, false},  // 0xC4  top right corner
    {false, true, false},  // 0xC8  bottom left corner
    {false, true, false},  // 0xCC  bottom right corner
    {true, false, true},   // 0xD0  top intersect
    {false, false, false}, // 0xD4  right intersect
    {false, false, false}, // 0xD8  left intersect
    {false, true, true},   // 0xDC  bottom intersect
    {true, true, true},    // 0xE0  horizontal line
    {false, false, false}, // 0xE4  vertical line
    {false, false, true},  // 0xE8  crossed lines
    {false, false, false}, // 0xEC  not recommended
};

Crt8275::Crt8275()
{
    // The DMA engine joined the scheduler in IActive's constructor, before the
    // raster does here: at a shared tick the fetch runs before the raster.
    raster = new Crt8275Raster(this);
    clock = IActive::parkedClock;
    paused = true;
}

Crt8275::~Crt8275()
{
    delete raster;
}

void Crt8275::setFrequency(int64_t hz)
{
    AddressableDevice::setFrequency(hz);
    raster->setClockDivider(clockDivider);
}

void Crt8275::init()
{
    Platform* owner = getPlatform();
    if (owner && owner->getCpu())
        cpuClockDivider = std::max(1, owner->getCpu()->getClockDivider());
}

void Crt8275::reset()
{
    charsPerRow = 1;
    rowsPerFrame = 1;
    linesPerRow = 1;
    vRetraceRows = 1;
    hRetraceChars = 2;
    underlineLine = 0;
    spacedRows = false;
    lineCounterMode = false;
    transparentAttrs = false;
    cursorBlink = true;
    cursorUnderline = false;
    burstCount = 1;
    burstSpaceChars = 0;
    cursorCol = 0;
    cursorRow = 0;
    intEnabled = false;
    status = 0;
    lastCommand = 0;
    paramMode = 0;
    paramIndex = 0;
    std::fill(std::begin(paramReadBack), std::end(paramReadBack), 0);
    dmaStopped = false;
    rasterRunning = false;
    park();
    raster->park();
}

bool Crt8275::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "dma") {
        int channel = 0;
        if (!parseIntInRange(values[1], 0, Dma8257::numChannels - 1, channel) || !borrowObject(values[0], dma))
            return false;
        dmaChannel = channel;
        return true;
    }
    if (propertyName == "core") {
        if (!borrowObject(values[0], core))
            return false;
        raster->setCore(core);
        return true;
    }
    return false;
}

// --- Registers --------------------------------------------------------------

void Crt8275::writeByte(int addr, uint8_t value)
{
    if (addr & 1)
        writeCommand(value);
    else
        writeParameter(value);
}

uint8_t Crt8275::readByte(int addr)
{
    return (addr & 1) ? readStatus() : readParameter();
}

void Crt8275::writeCommand(uint8_t value)
{
    status &= ~CRT_ST_IC;
    lastCommand = value;
    int command = value >> commandShift;
    switch (command) {
    case CRT_RESET:
        status = (status & ~CRT_ST_VE) | CRT_ST_IC;
        paramMode = 1;
        paramIndex = 0;
        displayEnabled = false;
        break;
    case CRT_START_DISPLAY: {
        int space = (value >> burstSpaceShift) & burstSpaceMask;
        burstSpaceChars = space > 0 ? 8 * space - 1 : 0;
        burstCount = 1 << (value & burstCountMask);
        status |= CRT_ST_IE | CRT_ST_VE;
        intEnabled = true;
        displayEnabled = true;
        break;
    }
    case CRT_STOP_DISPLAY:
        displayEnabled = false;
        status &= ~CRT_ST_VE;
        break;
    case CRT_READ_LIGHT_PEN:
        break;
    case CRT_LOAD_CURSOR:
        paramMode = 0;
        paramIndex = 0;
        status |= CRT_ST_IC;
        break;
    case CRT_ENABLE_INTERRUPT:
        intEnabled = true;
        status |= CRT_ST_IE;
        break;
    case CRT_DISABLE_INTERRUPT:
        intEnabled = false;
        status &= ~CRT_ST_IE;
        break;
    default: // CRT_PRESET_COUNTERS
        stopRaster();
        clearRowState();
        crtRow = 0;
        eosSeen = false;
        dmaStopped = false;
        return; // the raster waits for the next command of another kind
    }
    if (!rasterRunning)
        startRaster();
}

void Crt8275::writeParameter(uint8_t value)
{
    if (paramMode == 1) {
        writeResetParameter(value);
        return;
    }
    if (paramIndex == 0) {
        cursorCol = value & cursorColMask;
        paramIndex = 1;
        status |= CRT_ST_IC;
    } else {
        cursorRow = value & cursorRowMask;
        paramIndex = 0;
        status &= ~CRT_ST_IC;
    }
}

void Crt8275::writeResetParameter(uint8_t value)
{
    // The raster may be skipping over lines timed by the parameters of before.
    raster->beforeGeometryChange();
    paramReadBack[paramIndex] = value;
    switch (paramIndex) {
    case 0:
        spacedRows = value & spacedRowsBit;
        charsPerRow = (value & charsPerRowMask) + 1;
        status |= CRT_ST_IC;
        break;
    case 1:
        rowsPerFrame = (value & rowsPerFrameMask) + 1;
        vRetraceRows = (value >> vRetraceShift) + 1;
        break;
    case 2:
        linesPerRow = (value & linesPerRowMask) + 1;
        underlineLine = value >> underlineShift;
        break;
    default:
        lineCounterMode = value & lineCounterModeBit;
        transparentAttrs = !(value & nonTransparentBit);
        cursorBlink = !(value & nonBlinkingCursorBit);
        cursorUnderline = value & underlineCursorBit;
        hRetraceChars = (value & hRetraceMask) * 2 + 2;
        status &= ~CRT_ST_IC;
        paramIndex = 0; // a fifth byte starts over
        return;
    }
    ++paramIndex;
}

uint8_t Crt8275::readStatus()
{
    uint8_t value = status;
    status &= statusKeptOnRead;
    return value;
}

uint8_t Crt8275::readParameter()
{
    if (paramMode == 0) {
        if (paramIndex == 0) {
            paramIndex = 1;
            return static_cast<uint8_t>(cursorCol);
        }
        paramIndex = 0;
        status |= CRT_ST_IC; // a further read is improper
        return static_cast<uint8_t>(cursorRow);
    }
    uint8_t value = paramReadBack[paramIndex];
    if (++paramIndex == paramCount) {
        paramIndex = 0;
        status |= CRT_ST_IC;
    }
    return value;
}

double Crt8275::getFrameRate() const
{
    int64_t product = static_cast<int64_t>(rowsPerFrame + vRetraceRows) * linesPerRow * (charsPerRow + hRetraceChars);
    if (product == 0 || !theEmulation)
        return 0.0;
    int64_t charClock = theEmulation->getFrequency() / clockDivider;
    return static_cast<double>(charClock) / static_cast<double>(product);
}

// --- Raster and DMA engine control ------------------------------------------

void Crt8275::park()
{
    paused = true;
    clock = IActive::parkedClock;
}

void Crt8275::runFrom(uint64_t when)
{
    clock = when;
    paused = false;
}

void Crt8275::startRaster()
{
    raster->start();
    rasterRunning = true;
}

void Crt8275::stopRaster()
{
    rasterRunning = false;
    raster->stop();
}

void Crt8275::clearRowState()
{
    rowLength = 0;
    fifoIndex = 0;
    dmaCycle = 0;
    fifoNext = false;
}

void Crt8275::startFrame()
{
    frame.cursorRow = cursorRow;
    frame.cursorCol = cursorCol;
    frame.frameNo = ++frameCounter;
    frame.cursorBlink = cursorBlink;
    frame.cursorUnderline = cursorUnderline;
    fieldAttr = FieldAttr();
    screenBlank = false;
    crtRow = 0;
    eosSeen = false;
    dmaStopped = false;
    clearRowState();
}

void Crt8275::endRow(uint64_t t)
{
    if (!paused) {
        // The row was still being fetched when its display ended.
        status |= CRT_ST_DU;
        dmaStopped = true;
        park();
    }
    decodeRow();
    clearRowState();
    skipNext = false;
    crtRow = raster->getRow();
    if (crtRow >= rowsPerFrame || eosSeen || dmaStopped)
        return;
    // The next row is fetched from the last horizontal retrace of this one.
    runFrom(t);
}

// --- DMA engine --------------------------------------------------------------

void Crt8275::runStep()
{
    // A row is hundreds of cycles: they run here one after another for as long
    // as the engine stays the device the scheduler would pick next and a cycle
    // touches nothing but plain memory and the processor's charge, so that
    // every cycle still happens at its own tick with the same effects. Then the
    // only other clock that moves is the charged processor's: its limit is
    // followed at every cycle, the other devices' is taken once.
    Emulation* const emulation = theEmulation;
    const uint64_t target = emulation->getRunTarget();
    const IActive* charged = dma ? dma->getCpu() : nullptr;
    const uint64_t othersEnd = clock < target ? std::min(emulation->runAheadLimit(this, charged), target) : 0;
    const bool followCharged = charged && !charged->paused && charged->clock != parkedClock;
    const uint64_t chargedTie = followCharged && registeredBeforeCharged(emulation, charged) ? 1 : 0;
    for (;;) {
        if (!runCycle() || paused)
            return;
        if (clock >= (followCharged ? std::min(othersEnd, charged->clock + chargedTie) : othersEnd))
            return;
        // A run that ends its burst may leave the engine past the processor:
        // the limit is the same as after a cycle.
        if (dmaCycle != 0 && takeOrdinaryRun(othersEnd, followCharged) &&
            clock >= (followCharged ? std::min(othersEnd, charged->clock + chargedTie) : othersEnd))
            return;
        emulation->advanceCurClock(clock);
    }
}

bool Crt8275::registeredBeforeCharged(Emulation* emulation, const IActive* charged)
{
    // Registration keeps the order of the devices it holds, so the answer
    // stays what it was for as long as the processor is the same.
    if (charged != tieAskedFor) {
        tieAskedFor = charged;
        engineFirst = emulation->registeredBefore(this, charged);
    }
    return engineFirst;
}

bool Crt8275::takeOrdinaryRun(uint64_t othersEnd, bool followsCharged)
{
    // Further cycles of a burst that fetch ordinary characters from plain
    // memory do nothing but store the byte and move both clocks on, so a run of
    // them is taken at once: the same bytes, clocks and charges as one by one,
    // the burst's end on a character clock boundary included. The row's last
    // byte is left to runCycle. A processor charged at least as much as the
    // engine advances stays ahead of it for the whole run, once it is ahead at
    // its start.
    const uint64_t cycleTicks = static_cast<uint64_t>(furtherCycleClocks) * cpuClockDivider;
    if (skipNext || fifoNext || !dma || (followsCharged && static_cast<uint64_t>(dma->cycleCharge()) < cycleTicks))
        return false;
    int n = std::min({burstCount - dmaCycle, charsPerRow - 1 - rowLength, rowBufferSize - rowLength});
    if (n <= 0)
        return false;
    // Only cycles that start before another device is due (the division only
    // when another is due within the run).
    if (othersEnd - clock <= static_cast<uint64_t>(n - 1) * cycleTicks)
        n = static_cast<int>((othersEnd - clock + cycleTicks - 1) / cycleTicks);
    const uint8_t* bytes = nullptr;
    n = std::min(n, dma->plainRun(dmaChannel, bytes));
    int ordinary = 0;
    while (ordinary < n && bytes[ordinary] < fieldAttrCode)
        ++ordinary;
    if (ordinary == 0)
        return false;
    std::copy(bytes, bytes + ordinary, rowBuffer + rowLength);
    dma->takePlainRun(dmaChannel, ordinary);
    rowLength += ordinary;
    dmaCycle += ordinary;
    clock += cycleTicks * static_cast<uint64_t>(ordinary);
    if (dmaCycle == burstCount)
        endBurst();
    return true;
}

void Crt8275::endBurst()
{
    roundUpToCharClock();
    dmaCycle = 0;
    if (burstSpaceChars != 0)
        burstSpacePending = true;
}

void Crt8275::roundUpToCharClock()
{
    uint64_t rest = clock % static_cast<uint64_t>(clockDivider);
    if (rest != 0)
        clock += clockDivider - rest;
}

inline bool Crt8275::runCycle()
{
    if (burstSpacePending) {
        burstSpacePending = false;
        clock += static_cast<uint64_t>(burstSpaceChars) * clockDivider;
        return true;
    }
    firstOfBurst = dmaCycle == 0;
    uint8_t b = 0;
    if (!dma || !dma->dmaRequestInline(dmaChannel, b, firstOfBurst ? clock : 0)) {
        status |= CRT_ST_DU;
        dmaStopped = true;
        park();
        return false;
    }
    putRowByte(b);
    if (!paused) {
        // 8 processor clocks for the first cycle of a burst, 4 for each further
        // one; a burst ends on a character clock boundary.
        clock += static_cast<uint64_t>(firstOfBurst ? firstCycleClocks : furtherCycleClocks) * cpuClockDivider;
        if (dmaCycle == burstCount - 1)
            roundUpToCharClock();
    }
    dmaCycle = dmaCycle + 1 == burstCount ? 0 : dmaCycle + 1;
    if (dmaCycle == 0 && burstSpaceChars != 0)
        burstSpacePending = true;
    return dma->lastTransferWasPlain();
}

void Crt8275::putRowByte(uint8_t b)
{
    if (skipNext) {
        skipNext = false;
        park();
        return;
    }
    if (fifoNext) {
        attrFifo[fifoIndex] = b & charCodeMask;
        fifoIndex = (fifoIndex + 1) % fifoSize;
        if (fifoIndex == 0)
            status |= CRT_ST_FO;
        fifoNext = false;
        if (rowLength == charsPerRow)
            park();
        return;
    }
    if (rowLength >= charsPerRow) {
        park();
        return;
    }
    // Positions past the 80 the buffer holds still count for the timing.
    if (rowLength < rowBufferSize)
        rowBuffer[rowLength] = b;
    ++rowLength;

    if ((b & stopDmaMask) == stopDmaMask) {
        if (b & endOfScreenBit)
            eosSeen = true;
        // The 8275 stops its requests only after the cycle in flight: one more
        // byte is fetched and dropped unless the burst or row ends here anyway.
        if (rowLength == charsPerRow || dmaCycle == burstCount - 1)
            park();
        else
            skipNext = true;
    } else if (transparentAttrs && (b & specialCodeMask) == fieldAttrCode) {
        fifoNext = true;
    } else if (rowLength == charsPerRow) {
        park();
    }
}

// --- Row decoding ------------------------------------------------------------

int Crt8275::storedColumns() const
{
    return std::min(charsPerRow, rowBufferSize);
}

void Crt8275::loadFieldAttr(uint8_t code)
{
    fieldAttr.underline = code & fieldUnderline;
    fieldAttr.reverse = code & fieldReverse;
    fieldAttr.gpa1 = code & fieldGpa1;
    fieldAttr.gpa0 = code & fieldGpa0;
    fieldAttr.blink = code & fieldBlink;
    fieldAttr.highlight = code & fieldHighlight;
}

void Crt8275::decodeRow()
{
    frame.rows = rowsPerFrame;
    frame.charsPerRow = storedColumns();
    frame.linesPerRow = linesPerRow;
    frame.lineCounterMode = lineCounterMode;
    if (crtRow >= Crt8275Frame::maxRows)
        return;

    const bool blinkOff = frameCounter & blinkOffFrameBit;
    const bool cursorOn = frameCounter & cursorOnFrameBit;
    RowInputs in;
    takeRowInputs(in, blinkOff, cursorOn);
    DecodedRow& last = decodedRows[crtRow];
    // A row without blinking cells decodes alike in both blink phases.
    if (last.valid && !last.readsBlink)
        in.blinkOff = last.inputs.blinkOff;
    if (last.valid && last.inputs == in) {
        fieldAttr = last.fieldAttrAfter;
        screenBlank = last.screenBlankAfter;
        return;
    }
    last.readsBlink = decodeRowCells(blinkOff, cursorOn);
    last.valid = true;
    last.inputs = in;
    last.inputs.blinkOff = blinkOff;
    last.fieldAttrAfter = fieldAttr;
    last.screenBlankAfter = screenBlank;
    frame.rowVersions[crtRow] = ++lastRowVersion;
}

void Crt8275::takeRowInputs(RowInputs& in, bool blinkOff, bool cursorOn) const
{
    std::copy(std::begin(rowBuffer), std::end(rowBuffer), in.codes);
    std::copy(std::begin(attrFifo), std::end(attrFifo), in.fifo);
    in.fieldAttr = fieldAttr;
    in.columns = storedColumns();
    in.linesPerRow = linesPerRow;
    in.underlineLine = underlineLine;
    const bool cursorHere = displayEnabled && crtRow == cursorRow && cursorCol < Crt8275Frame::maxColumns;
    in.cursorCol = cursorHere ? cursorCol : -1;
    in.cursorOn = cursorHere && cursorOn; // the cursor's phase matters to its row alone
    in.screenBlank = screenBlank;
    in.dmaStopped = dmaStopped;
    in.displayEnabled = displayEnabled;
    in.transparentAttrs = transparentAttrs;
    in.blinkOff = blinkOff;
    in.cursorUnderline = cursorUnderline;
    in.cursorBlink = cursorBlink;
}

// Answers whether a cell's look depended on the blink phase.
bool Crt8275::decodeRowCells(bool blinkOff, bool cursorOn)
{
    bool readsBlink = false;
    bool blankRest = false;
    int fifoRead = 0;
    Crt8275Symbol* row = frame.symbols[crtRow];
    int columns = storedColumns();
    for (int i = 0; i < columns; ++i) {
        Crt8275Symbol& s = row[i];
        uint8_t code = rowBuffer[i];
        if (transparentAttrs && (code & specialCodeMask) == fieldAttrCode) {
            loadFieldAttr(code);
            code = attrFifo[fifoRead];
            fifoRead = (fifoRead + 1) % fifoSize;
        }
        if (dmaStopped)
            code = 0;
        s.chr = code & charCodeMask;

        if (blankRest || screenBlank || dmaStopped || !displayEnabled)
            decodeBlankCell(s);
        else if (code < fieldAttrCode) {
            readsBlink |= fieldAttr.blink;
            decodeCharacter(s, blinkOff);
        } else if ((code & specialCodeMask) == fieldAttrCode) {
            loadFieldAttr(code);
            decodeFieldAttrCell(s);
        } else if (code < endCodes) {
            readsBlink |= (code & attrBlinkBit) != 0;
            decodeCharAttr(s, code, blinkOff);
        } else {
            decodeEndCode(s, code, blankRest);
        }
    }
    decodeCursor(cursorOn);
    return readsBlink;
}

void Crt8275::decodeBlankCell(Crt8275Symbol& s) const
{
    s.reverse = s.highlight = s.gpa0 = s.gpa1 = false;
    for (int k = 0; k < linesPerRow; ++k)
        s.lines[k] = {true, false};
}

void Crt8275::decodeCharacter(Crt8275Symbol& s, bool blinkOff) const
{
    s.reverse = fieldAttr.reverse;
    s.highlight = fieldAttr.highlight;
    s.gpa0 = fieldAttr.gpa0;
    s.gpa1 = fieldAttr.gpa1;
    bool blank = fieldAttr.blink && blinkOff;
    for (int k = 0; k < linesPerRow; ++k)
        s.lines[k] = {blank, false};
    // An underline below line 7 would run into the next row's top: the chip
    // blanks the first and last lines then.
    if (underlineLine > 7) {
        s.lines[0].blank = true;
        s.lines[linesPerRow - 1].blank = true;
    }
    if (fieldAttr.underline)
        s.lines[underlineLine].lit = fieldAttr.blink ? !blinkOff : true;
}

void Crt8275::decodeFieldAttrCell(Crt8275Symbol& s) const
{
    s.reverse = false;
    s.highlight = fieldAttr.highlight;
    s.gpa0 = fieldAttr.gpa0;
    s.gpa1 = fieldAttr.gpa1;
    for (int k = 0; k < linesPerRow; ++k)
        s.lines[k] = {true, false};
}

void Crt8275::decodeCharAttr(Crt8275Symbol& s, uint8_t code, bool blinkOff) const
{
    const CharAttr& attr = charAttrTable[(code >> charAttrShift) & charAttrMask];
    bool blinkBlank = (code & attrBlinkBit) && blinkOff;
    for (int k = 0; k < linesPerRow; ++k) {
        if (k < underlineLine)
            s.lines[k] = {attr.blankAbove || blinkBlank, false};
        else if (k > underlineLine)
            s.lines[k] = {attr.blankBelow || blinkBlank, false};
        else if (blinkBlank)
            s.lines[k] = {true, false};
        else
            s.lines[k] = {false, attr.litAtUnderline};
    }
    s.highlight = code & attrHighlightBit;
    s.reverse = fieldAttr.reverse;
    s.gpa0 = fieldAttr.gpa0;
    s.gpa1 = fieldAttr.gpa1;
}

void Crt8275::decodeEndCode(Crt8275Symbol& s, uint8_t code, bool& blankRest)
{
    if (code & endOfScreenBit)
        screenBlank = true;
    else
        blankRest = true;
    s.reverse = fieldAttr.reverse;
    s.highlight = fieldAttr.highlight;
    s.gpa0 = fieldAttr.gpa0;
    s.gpa1 = fieldAttr.gpa1;
    for (int k = 0; k < linesPerRow; ++k)
        s.lines[k] = {true, false};
    if (fieldAttr.underline)
        s.lines[underlineLine].lit = true;
}

void Crt8275::decodeCursor(bool cursorOn)
{
    if (!displayEnabled || crtRow != cursorRow || cursorCol >= Crt8275Frame::maxColumns)
        return;
    Crt8275Symbol& s = frame.symbols[crtRow][cursorCol];
    if (cursorUnderline)
        s.lines[underlineLine].lit = cursorBlink ? cursorOn : true;
    else if (!cursorBlink || cursorOn)
        s.reverse = !s.reverse;
}
