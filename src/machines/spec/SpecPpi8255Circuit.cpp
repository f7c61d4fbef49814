/*
 * Translates between the 8255's port bytes and the keyboard, sound sources, tape and video RAM.
 * Writes to ports A and C each replace their own part of one twelve-bit column latch, which then
 * goes whole to the keyboard, while port B sets the row mask. Reads ask the keyboard again, so
 * their answer follows from the masks set before.
 */
#include "machines/spec/SpecPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "host/GeneralSoundSource.h"
#include "machines/spec/SpecKeyboard.h"
#include "machines/spec/SpecVideoRam.h"

namespace {
constexpr uint16_t portALines = 0x00FF;
constexpr uint16_t portCLoLines = 0x0F00;
constexpr int rowShift = 2; // row r on port B bit r + 2
} // namespace

bool SpecPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "specKeyboard") {
        return borrowObject(values[0], keyboard);
    }
    if (propertyName == "videoRam") {
        return borrowObject(values[0], videoRam);
    }
    if (propertyName == "tapeSoundSource") {
        return borrowObject(values[0], tapeSoundSource);
    }
    if (propertyName == "beepSoundSource") {
        return borrowObject(values[0], beepSoundSource);
    }
    return false;
}

void SpecPpi8255Circuit::driveColumns()
{
    if (keyboard)
        keyboard->setColumnMask(columnLatch);
}

uint16_t SpecPpi8255Circuit::heldInDrivenRows() const
{
    // All ones read as no key held, on port A and on the low half of port C alike.
    return keyboard ? keyboard->getRowData() : 0xFFFF;
}

void SpecPpi8255Circuit::setPortA(uint8_t value)
{
    // While the port is an input its lines stay at 1, undriven, whatever is written.
    columnLatch = static_cast<uint16_t>((columnLatch & ~portALines) | (portAInput ? portALines : value));
    driveColumns();
}

void SpecPpi8255Circuit::setPortB(uint8_t value)
{
    // Row 0 sits on bit 2: 0xFB becomes 0x3E, whose only 0 among the six rows drives row 0.
    if (keyboard)
        keyboard->setRowMask(portBInput ? SpecKeyboard::allRows : static_cast<uint8_t>(value >> rowShift));
}

void SpecPpi8255Circuit::setPortC(uint8_t value)
{
    const uint16_t columns = portCLoInput ? portCLoLines : static_cast<uint16_t>((value & 0x0F) << 8);
    columnLatch = static_cast<uint16_t>((columnLatch & ~portCLoLines) | columns);
    driveColumns();
    if (beepSoundSource)
        beepSoundSource->setValue(value & beeperBit);
    setTapeOutput(platform, tapeSoundSource, (value & tapeOutBit) != 0);
    if (videoRam)
        videoRam->setColor(value & colorBits);
}

uint8_t SpecPpi8255Circuit::getPortA()
{
    return static_cast<uint8_t>(heldInDrivenRows() & portALines);
}

uint8_t SpecPpi8255Circuit::getPortC()
{
    return static_cast<uint8_t>((heldInDrivenRows() & portCLoLines) >> 8);
}

uint8_t SpecPpi8255Circuit::getPortB()
{
    // The shift leaves bits 1-0 clear, to be filled in below by the NR key and the tape.
    uint8_t value = keyboard ? static_cast<uint8_t>(keyboard->getColumnData() << rowShift) : 0xFC;
    if (!keyboard || !keyboard->isNrKeyPressed())
        value |= nrKeyUpBit;
    if (!tapeInputLevel())
        value |= tapeInBit;
    return value;
}

void SpecPpi8255Circuit::setPortAMode(bool isInput)
{
    portAInput = isInput;
    // Only the latch changes here; the keyboard receives it with the next driveColumns, from a
    // write to port A or C.
    if (isInput)
        columnLatch |= portALines;
}

void SpecPpi8255Circuit::setPortBMode(bool isInput)
{
    portBInput = isInput;
    if (isInput && keyboard)
        keyboard->setRowMask(SpecKeyboard::allRows);
}

void SpecPpi8255Circuit::setPortCLoMode(bool isInput)
{
    portCLoInput = isInput;
    if (isInput)
        columnLatch |= portCLoLines;
}
