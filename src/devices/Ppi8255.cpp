#include "devices/Ppi8255.h"

#include "core/PropertyParsers.h"
#include "devices/Ppi8255Circuit.h"

Ppi8255::Ppi8255() = default;

void Ppi8255::reset()
{
    // The chip's RESET pin: every port input, latches clear. The circuit is not
    // told; the program's first mode word tells it.
    latchA = latchB = latchC = 0;
    portAIsInput = portBIsInput = portCHiIsInput = portCLoIsInput = true;
}

bool Ppi8255::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // A PPI has no access tags or address mask of its own: straight to EmuObject.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "circuit") {
        return borrowObject(values[0], circuit);
    }
    return false;
}

void Ppi8255::writeByte(int addr, uint8_t value)
{
    switch (addr & regMask) {
    case portAReg:
        if (portAIsInput)
            return;
        latchA = value;
        if (circuit)
            circuit->setPortA(value);
        return;
    case portBReg:
        if (portBIsInput)
            return;
        latchB = value;
        if (circuit)
            circuit->setPortB(value);
        return;
    case portCReg:
        writePortC(value);
        return;
    default:
        writeControl(value);
        return;
    }
}

uint8_t Ppi8255::readByte(int addr)
{
    switch (addr & regMask) {
    case portAReg:
        if (portAIsInput)
            latchA = circuit ? circuit->getPortA() : 0;
        return latchA;
    case portBReg:
        if (portBIsInput)
            latchB = circuit ? circuit->getPortB() : 0;
        return latchB;
    case portCReg:
        return readPortC();
    default:
        return 0xFF;
    }
}

uint8_t Ppi8255::inputBitsOfC() const
{
    return (portCHiIsInput ? portCHiBits : 0) | (portCLoIsInput ? portCLoBits : 0);
}

void Ppi8255::writePortC(uint8_t value)
{
    uint8_t inputBits = inputBitsOfC();
    latchC = value & ~inputBits;
    if (inputBits != (portCHiBits | portCLoBits) && circuit)
        circuit->setPortC(latchC);
}

uint8_t Ppi8255::readPortC()
{
    uint8_t inputBits = inputBitsOfC();
    if (inputBits == 0)
        return latchC;
    uint8_t live = circuit ? circuit->getPortC() : 0;
    latchC = (live & inputBits) | (latchC & ~inputBits);
    return latchC;
}

void Ppi8255::writeControl(uint8_t value)
{
    if (value & modeWordFlag)
        writeModeWord(value);
    else
        writeBitSetReset(value);
}

void Ppi8255::writeModeWord(uint8_t value)
{
    latchA = latchB = latchC = 0;
    if (value & modeMode2)
        return;
    portAIsInput = value & modeAInput;
    portBIsInput = value & modeBInput;
    portCHiIsInput = value & modeCHiInput;
    portCLoIsInput = value & modeCLoInput;
    if (!circuit)
        return;
    // The real chip drives every output low on a mode word; the circuit hears
    // the zeros whichever way the ports now point.
    circuit->setPortAMode(portAIsInput);
    circuit->setPortA(0);
    circuit->setPortBMode(portBIsInput);
    circuit->setPortB(0);
    circuit->setPortCLoMode(portCLoIsInput);
    circuit->setPortCHiMode(portCHiIsInput);
    circuit->setPortC(0);
}

void Ppi8255::writeBitSetReset(uint8_t value)
{
    int bit = (value >> bitSetShift) & bitSetMask;
    uint8_t mask = static_cast<uint8_t>(1 << bit);
    if (mask & inputBitsOfC())
        return;
    if (value & bitSetValue)
        latchC |= mask;
    else
        latchC &= ~mask;
    // The whole latch goes out, input-half bits from the last read included:
    // circuits that watch one control bit of C see the others as they stand.
    if (circuit)
        circuit->setPortC(latchC);
}
